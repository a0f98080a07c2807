#pragma once
// The editor window's shared vocabulary and its table of controls.
//
// Panels: every control made on a panel takes the panel's id, which is also the skin colour
// slot the panel is filled with. Page mask: the graphics shows a control only while its page
// mask meets the graphics' page mask; the block selector, the conditions toggle and the
// automation buttons change the graphics' bits. Mode mask: bit 1 << (mode - 1) of the operation
// mode, met against the bit of the current instance's mode. Block masks (the block selector's
// choice), button actions and the callback roles are those the controls define.
//
// EditorControls holds a plain pointer to every control other code reaches. The graphics owns
// the registered controls; the rows of value boxes and the step lanes are not registered, and
// whoever builds the table owns those.

#include "controls/IKorvBGPanel.h"       // kPanelWindow
#include "controls/IKorvBlockSelector.h" // BlockMask, kBlockArpMain, kBlockSettings, kBlockHwOnly
#include "controls/IKorvButton.h"        // ButtonAction
#include "controls/PageBits.h"           // PageBit
#include "controls/SkinSlots.h"          // SkinSlot
#include "model/InstanceModel.h"         // OperationMode_t

class IKorvArrow;
class IKorvAutomationList;
class IKorvBlockLabel;
class IKorvCheckBox;
class IKorvCircle;
class IKorvDragBoxBar;
class IKorvDragBoxBt;
class IKorvDragBoxBtPort;
class IKorvDragBoxLine;
class IKorvDragBoxMark;
class IKorvEdit;
class IKorvLED;
class IKorvLEDBar;
class IKorvLEDButtonBar;
class IKorvLabel;
class IKorvMainMenuButton;
class IKorvMatrixEditor;
class IKorvPanel;
class IKorvSyncMenuReceiveBtn;
class IKorvSyncMenuSendBtn;

// ---- Panels (kPanelWindow is the window background's)

inline constexpr int kPanelHeader = kGuiTopPanelColor;    // logo and program header
inline constexpr int kPanelBlocks = kGuiLeftPanelColor;   // the program and settings blocks
inline constexpr int kPanelSteps = kGuiMainPanelColor;    // the step editor
inline constexpr int kPanelChains = kGuiChainsPanelColor; // chain view, program sequence and conditions
inline constexpr int kPanelInfo = kGuiInfoPanelColor;     // the info panel
inline constexpr int kPanelAuthor = kGuiAuthorPanelColor; // the author panel
// MIDI ports, link indicators, meta-chain and instances.
inline constexpr int kPanelTopStrip = kGuiMChainPanelColor;

// ---- Page-mask bits (PageBit)

// The bits of the chain panel's views.
inline constexpr int kChainPageBits = kPageChain | kPageProgSeq | kPageConditions;
// The graphics' page mask when the editor is built.
inline constexpr int kStartPageMask =
    kPageAlways | kPageArpMain | kPageChain | kPageProgSeq | kPageStepEditor;

// ---- Mode-mask bits

inline constexpr int kModeBitArp = 1;         // arpeggiator
inline constexpr int kModeBitFixedKeys = 2;   // arpeggiator with fixed input keys
inline constexpr int kModeBitDrumLane = 4;    // drum sequencer
inline constexpr int kModeBitGuitarStrum = 8; // guitar strum
inline constexpr int kModeBitsAll = kModeBitArp | kModeBitFixedKeys | kModeBitDrumLane | kModeBitGuitarStrum;
inline constexpr int kModeBitsAny = 255; // the controls' default: shown whatever the mode bit

// The mode bit of an operation mode; a mode outside 1..4 is shown as the arpeggiator.
constexpr int ModeMaskOf(int mode) {
    return mode >= kModeArpeggiator && mode <= kModeGuitarStrum ? 1 << (mode - kModeArpeggiator)
                                                                : kModeBitArp;
}

// ---- The table of controls, in the main object's order

struct EditorControls {
    // Top strip.
    IKorvPanel* mTopStripPanel = nullptr;
    IKorvDragBoxBtPort* mMidiInPortBox = nullptr;
    IKorvDragBoxBtPort* mMidiOutPortBox = nullptr;
    IKorvLED* mLinkLeds[3] = {}; // receive activity, send activity, link
    IKorvLabel* mRxLabel = nullptr;
    IKorvLabel* mTxLabel = nullptr;
    IKorvLabel* mSyncLabel = nullptr;
    IKorvLabel* mSysexSyncLabel = nullptr;
    IKorvSyncMenuSendBtn* mSendButton = nullptr;
    IKorvSyncMenuReceiveBtn* mReceiveButton = nullptr;
    IKorvButton* mPlayButton = nullptr;
    IKorvDragBoxBt* mMetaChainBox = nullptr;
    IKorvEdit* mMetaChainNameEdit = nullptr;
    IKorvLabel* mMetaChainHintLabel = nullptr;
    IKorvDragBoxLine* mMetaChainRow = nullptr;
    IKorvLEDButtonBar* mInstanceBar = nullptr;
    IKorvDragBoxBt* mInstanceBox = nullptr;
    IKorvEdit* mInstanceNameEdit = nullptr;

    // Block "ROUTING".
    IKorvBlockLabel* mRoutingTitle = nullptr;
    IKorvLabel* mRoutingInputLabel = nullptr;
    IKorvLabel* mRoutingInChanLabel = nullptr;
    IKorvLabel* mRoutingOutputLabel = nullptr;
    IKorvLabel* mRoutingOutChanLabel = nullptr;
    IKorvLabel* mRoutingInstanceLabels[8] = {}; // "i1" .. "i8"
    IKorvDragBoxLine* mRoutingInPortRow = nullptr;
    IKorvDragBoxLine* mRoutingInChanRow = nullptr;
    IKorvDragBoxLine* mRoutingOutPortRow = nullptr;
    IKorvDragBoxLine* mRoutingOutChanRow = nullptr;

    // Block "CLOCK".
    IKorvBlockLabel* mClockTitle = nullptr;
    IKorvDragBoxBt* mTempoBox = nullptr;
    IKorvDragBoxBt* mClockSourceBox = nullptr;
    IKorvDragBoxBt* mClockFollowBox = nullptr;
    IKorvDragBoxBt* mClockShiftBox = nullptr;
    IKorvDragBoxLine* mClockDinRow = nullptr;
    IKorvDragBoxLine* mClockDevRow = nullptr;
    IKorvDragBoxLine* mClockPcRow = nullptr;
    IKorvLabel* mClockOutputLabel = nullptr;
    IKorvLabel* mClockColumnLabels[4] = {}; // "A" .. "D"
    IKorvLabel* mClockDinLabel = nullptr;
    IKorvLabel* mClockDevLabel = nullptr;
    IKorvLabel* mClockPcLabel = nullptr;

    // Blocks "SYSTEM" and "OTHER".
    IKorvBlockLabel* mSystemTitle = nullptr;
    IKorvBlockLabel* mOtherTitle = nullptr;
    IKorvDragBoxBt* mAutoLoadBox = nullptr;
    IKorvDragBoxBt* mProgramsInBankBox = nullptr;
    IKorvButton* mEditAutomationButton = nullptr;

    // Automation view.
    IKorvAutomationList* mAutomationList = nullptr;
    IKorvButton* mCloseAutomationButton = nullptr;

    // Panels.
    IKorvBGPanel* mBackgroundPanel = nullptr;
    IKorvPanel* mHeaderPanel = nullptr;
    IKorvPanel* mBlockPanel = nullptr;
    IKorvPanel* mStepPanel = nullptr;
    IKorvPanel* mChainPanel = nullptr;
    IKorvPanel* mInfoPanel = nullptr;
    IKorvPanel* mAuthorPanel = nullptr;

    // Program header.
    IKorvDragBoxBt* mOperationModeBox = nullptr;
    IKorvDragBoxBt* mStateBox = nullptr;
    IKorvButton* mProgramPrevButton = nullptr;
    IKorvButton* mProgramChooserButton = nullptr;
    IKorvButton* mProgramNextButton = nullptr;
    IKorvLabel* mProgramNumberLabel = nullptr;
    IKorvEdit* mProgramNameEdit = nullptr;
    IKorvBlockSelector* mBlockSelector = nullptr;

    // Block "INPUT FILTER".
    IKorvBlockLabel* mInputFilterTitle = nullptr;
    IKorvDragBoxBt* mInputRangeLowBox = nullptr;
    IKorvDragBoxBt* mInputRangeHighBox = nullptr;
    IKorvDragBoxBt* mOutOfRangeKeysBox = nullptr;
    IKorvDragBoxBt* mOrderAlgorithmBox = nullptr;
    IKorvDragBoxBt* mInputWrapLowBox = nullptr;
    IKorvDragBoxBt* mInputWrapHighBox = nullptr;
    IKorvDragBoxBt* mMissingKeySubstBox = nullptr;
    IKorvDragBoxBt* mMissingKeyTransposeBox = nullptr;
    IKorvDragBoxBt* mInQuantizeBox = nullptr;
    IKorvDragBoxBt* mQuantizeToleranceBox = nullptr;
    IKorvDragBoxBt* mLatchBox = nullptr;
    IKorvButton* mNotesOffButton = nullptr;
    IKorvDragBoxBt* mFixedInputKeyBoxes[5] = {}; // "key 1" .. "key 5"

    // Block "ARP ENGINE".
    IKorvBlockLabel* mArpEngineTitle = nullptr;
    IKorvDragBoxBt* mStepsBox = nullptr;
    IKorvDragBoxBt* mSyncBox = nullptr;
    IKorvDragBoxBt* mScaleRootBox = nullptr;
    IKorvDragBoxBt* mGateTimeBox = nullptr;
    IKorvDragBoxBt* mSwingBox = nullptr;
    IKorvDragBoxBt* mScaleBox = nullptr;
    IKorvDragBoxBt* mRestartOnBox = nullptr;
    IKorvDragBoxBt* mFixedKeyBox = nullptr;
    IKorvDragBoxBt* mScaleModeBox = nullptr;
    IKorvDragBoxBt* mOutputVelocityBox = nullptr;

    // Block "DRUM LANE".
    IKorvBlockLabel* mDrumLaneTitle = nullptr;
    IKorvDragBoxBt* mDrumLaneBox = nullptr;
    IKorvCheckBox* mDrumActiveCheck = nullptr;
    IKorvCheckBox* mDrumVeloAmpCheck = nullptr;
    IKorvCheckBox* mDrumSoloCheck = nullptr;
    IKorvDragBoxBt* mDrumRandVeloBox = nullptr;
    IKorvDragBoxBt* mDrumRandStartBox = nullptr;
    IKorvDragBoxBt* mDrumVeloAmpBox = nullptr;
    IKorvDragBoxBt* mDrumBaseVeloBox = nullptr;
    IKorvLabel* mDrumNotesLabel = nullptr;
    IKorvDragBoxLine* mDrumNotesRow = nullptr;
    IKorvDragBoxMark* mDrumNotesMark = nullptr;
    IKorvDragBoxBt* mDrumChanceBox = nullptr;
    IKorvDragBoxBt* mDrumRollBox = nullptr;
    IKorvArrow* mDrumArrow = nullptr;

    // Block "GUITAR STRUM".
    IKorvBlockLabel* mStrumTitle = nullptr;
    IKorvDragBoxBt* mChordVoicingBox = nullptr;
    IKorvDragBoxBt* mPalmMuteBox = nullptr;
    IKorvDragBoxBt* mPalmMuteChannelBox = nullptr;
    IKorvDragBoxBt* mChuckModeBox = nullptr;
    IKorvDragBoxBt* mChuckValueBox = nullptr;
    IKorvDragBoxBt* mStrumSpeedBox = nullptr;
    IKorvDragBoxBt* mStrumSpeedRandBox = nullptr;
    IKorvDragBoxBt* mVeloSpreadBox = nullptr;
    IKorvDragBoxBt* mVeloSpreadRandBox = nullptr;
    IKorvDragBoxBt* mStringsHitRandBox = nullptr;
    IKorvDragBoxBt* mCapoBox = nullptr;
    IKorvDragBoxBt* mStrumVeloAmpBox = nullptr;
    IKorvDragBoxBt* mStrumBaseVeloBox = nullptr;

    // Block "OUTPUT FILTER".
    IKorvBlockLabel* mOutputFilterTitle = nullptr;
    IKorvDragBoxBt* mTransposeOctBox = nullptr;
    IKorvDragBoxBt* mTransposeBox = nullptr;
    IKorvDragBoxBt* mOutputWrapLowBox = nullptr;
    IKorvDragBoxBt* mOutputWrapHighBox = nullptr;
    IKorvDragBoxBt* mRandVelocityBox = nullptr;
    IKorvDragBoxBt* mRandGateBox = nullptr;
    IKorvDragBoxBt* mRandStartBox = nullptr;

    // Block "CHAINS".
    IKorvBlockLabel* mChainsTitle = nullptr;
    IKorvDragBoxBt* mNumChainsBox = nullptr;
    IKorvDragBoxBt* mSendBankMsgBox = nullptr;
    IKorvDragBoxBt* mChainQuantizeBox = nullptr;
    IKorvCheckBox* mChainRestartCheck = nullptr;

    // Blocks "MIDI ROUTING", "MIDI FILTERS", "TIMING / CLOCK" and "GUI".
    IKorvBlockLabel* mMidiRoutingTitle = nullptr;
    IKorvDragBoxBt* mMidiInChannelBox = nullptr;
    IKorvDragBoxBt* mMidiOutChannelBox = nullptr;
    IKorvDragBoxBt* mMidiThruBox = nullptr;
    IKorvBlockLabel* mMidiFiltersTitle = nullptr;
    IKorvDragBoxBt* mProgChangeFilterBox = nullptr;
    IKorvDragBoxBt* mPitchBendFilterBox = nullptr;
    IKorvDragBoxBt* mModWheelFilterBox = nullptr;
    IKorvDragBoxBt* mAftertouchFilterBox = nullptr;
    IKorvDragBoxBt* mSustainFilterBox = nullptr;
    IKorvDragBoxBt* mSustainPolarityBox = nullptr;
    IKorvDragBoxBt* mOtherCcFilterBox = nullptr;
    IKorvBlockLabel* mTimingTitle = nullptr;
    IKorvDragBoxBt* mSampleAccurateBox = nullptr;
    IKorvDragBoxBt* mClockOffsetBox = nullptr;
    IKorvBlockLabel* mGuiTitle = nullptr;
    IKorvDragBoxBt* mColorSchemeBox = nullptr;
    IKorvDragBoxBt* mGuiScaleBox = nullptr;
    IKorvDragBoxBt* mOctaveNumberingBox = nullptr;
    IKorvDragBoxBt* mMatrixRangeBox = nullptr;

    // Step editor.
    IKorvDragBoxBar* mLaneBars[6] = {}; // lane L at [L]
    IKorvLEDBar* mStepLedBar = nullptr;
    IKorvLEDBar* mPageLedBar = nullptr;
    IKorvLEDBar* mPlayingPageLedBar = nullptr;
    IKorvMatrixEditor* mMatrixEditor = nullptr;
    IKorvMainMenuButton* mMenuButton = nullptr;
    IKorvLabel* mMainLabel = nullptr;
    IKorvDragBoxBt* mPatternPageBox = nullptr;
    IKorvLabel* mPageLabels[4] = {}; // "1" .. "4"
    IKorvCheckBox* mAutoScrollCheck = nullptr;
    IKorvCheckBox* mPageLockCheck = nullptr;
    IKorvButton* mShiftLeftButton = nullptr;
    IKorvButton* mShiftRightButton = nullptr;
    IKorvLabel* mPatternShiftLabel = nullptr;

    // Chain view and program sequence.
    IKorvDragBoxBt* mCurrentChainBox = nullptr;
    IKorvDragBoxBt* mNextChainBox = nullptr;
    IKorvDragBoxBt* mVariationBox = nullptr;
    IKorvArrow* mChainArrows[5] = {};
    IKorvCircle* mVariationDots[3] = {};
    IKorvLabel* mVariationLabels[3] = {}; // "1" .. "3"
    IKorvButton* mConditionsButton = nullptr;
    IKorvDragBoxLine* mProgSeqRow = nullptr;
    IKorvLabel* mProgSeqTitle = nullptr;
    IKorvEdit* mChainNameEdit = nullptr;
    IKorvLabel* mConditionLabel1 = nullptr;
    IKorvLabel* mConditionLabel2 = nullptr;
    IKorvDragBoxBt* mSendVolumeBox = nullptr;
    IKorvDragBoxBt* mSendBankBox = nullptr;
    IKorvDragBoxBt* mSendPatchBox = nullptr;

    // Conditions: [k][c] is field k (0 input, 1 operator, 2..4 values 1..3) of condition c.
    IKorvDragBoxBt* mConditionBoxes[5][2] = {};

    // Info and author panels.
    IKorvLabel* mInfoLabels[15] = {};
    IKorvLabel* mAuthorNameLabel = nullptr;
    IKorvLabel* mAuthorLinkLabel = nullptr;
    IKorvLabel* mAuthorNoteLabel = nullptr;
};
