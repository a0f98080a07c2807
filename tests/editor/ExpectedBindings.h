#pragma once
// What the editor builder must make, written out by hand control by control: every control
// BuildEditorControls makes, in the order it makes them, with its class, its parameter
// binding, sub-index, page and mode masks and the PanelId it keeps; then the parameters of
// the boxes of every row of value boxes and every step lane.
//
// Sections:
//   1. Column types
//   2. kExpectedBindings: one row per control the builder makes
//   3. kExpectedBoxRows: the boxes of the rows and lanes
//   4. The counts

#include "controls/SkinSlots.h"

#include <cstddef>

// ---- 1. Column types ------------------------------------------------------------------------

// The class a control is made as.
enum class ExpectedClass {
    IKorvArrow,
    IKorvAutomationList,
    IKorvBGPanel,
    IKorvBlockLabel,
    IKorvBlockSelector,
    IKorvButton,
    IKorvCheckBox,
    IKorvCircle,
    IKorvDragBoxBar,
    IKorvDragBoxBt,
    IKorvDragBoxBtPort,
    IKorvDragBoxLine,
    IKorvDragBoxMark,
    IKorvEdit,
    IKorvLED,
    IKorvLEDBar,
    IKorvLEDButtonBar,
    IKorvLabel,
    IKorvMainMenuButton,
    IKorvMatrixEditor,
    IKorvPanel,
    IKorvSyncMenuReceiveBtn,
    IKorvSyncMenuSendBtn,
};

// The PanelId column of a class that keeps no PanelId (block titles, LEDs, LED bars, the
// instance bar, the block selector, the matrix editor, the automation list, rows and lanes).
inline constexpr int kNoPanel = 0;

struct ExpectedBinding {
    const char* entry; // the EditorControls entry, with its index for arrays
    ExpectedClass cls; // the class it is made as
    int param;         // ParamBinding index, -1 for none
    int count;         // ParamBinding count
    int stride;        // ParamBinding stride
    int subIndex;      // -1: the current instance
    int pageMask;      // the page bits it is shown on
    int modeMask;      // the operation-mode bits it is shown in
    int panelId;       // the PanelId it keeps, kNoPanel for none
    bool registered;   // attached by the builder itself; rows and lanes attach only their parts
};

// ---- 2. One row per control the builder makes, in the order of construction ----------------

using EC = ExpectedClass;

// clang-format off
inline constexpr ExpectedBinding kExpectedBindings[] = {
    // Window background and top strip
    {"mBackgroundPanel",        EC::IKorvBGPanel,            -1, 1, 0, -1,   1, 255, kGuiBackColor, true},
    {"mTopStripPanel",          EC::IKorvPanel,              -1, 1, 0, -1,   1,  15, kGuiMChainPanelColor, true},
    {"mMidiInPortBox",          EC::IKorvDragBoxBtPort,      -1, 1, 0, -1,   1, 255, kGuiMChainPanelColor, true},
    {"mMidiOutPortBox",         EC::IKorvDragBoxBtPort,      -1, 1, 0, -1,   1, 255, kGuiMChainPanelColor, true},
    {"mLinkLeds[0]",            EC::IKorvLED,                -1, 1, 0, -1,   1, 255, kNoPanel, true},
    {"mLinkLeds[1]",            EC::IKorvLED,                -1, 1, 0, -1,   1, 255, kNoPanel, true},
    {"mLinkLeds[2]",            EC::IKorvLED,                -1, 1, 0, -1,   1, 255, kNoPanel, true},
    {"mRxLabel",                EC::IKorvLabel,              -1, 1, 0, -1,   1,  15, kGuiMChainPanelColor, true},
    {"mSyncLabel",              EC::IKorvLabel,              -1, 1, 0, -1,   1,  15, kGuiMChainPanelColor, true},
    {"mTxLabel",                EC::IKorvLabel,              -1, 1, 0, -1,   1,  15, kGuiMChainPanelColor, true},
    {"mSysexSyncLabel",         EC::IKorvLabel,              -1, 1, 0, -1,   1,  15, kGuiMChainPanelColor, true},
    {"mReceiveButton",          EC::IKorvSyncMenuReceiveBtn, -1, 1, 0, -1,   1,  15, kGuiMChainPanelColor, true},
    {"mSendButton",             EC::IKorvSyncMenuSendBtn,    -1, 1, 0, -1,   1,  15, kGuiMChainPanelColor, true},
    {"mPlayButton",             EC::IKorvButton,             -1, 1, 0, -1,   1,  15, kGuiMChainPanelColor, true},
    {"mMetaChainBox",           EC::IKorvDragBoxBt,         185, 1, 0, -1,   1,  15, kGuiMChainPanelColor, true}, // Cur_MetaChain
    {"mMetaChainNameEdit",      EC::IKorvEdit,               -1, 1, 0, -1,   1, 255, kGuiMChainPanelColor, true},
    {"mMetaChainHintLabel",     EC::IKorvLabel,              -1, 1, 0, -1,   1,  15, kGuiMChainPanelColor, true},
    {"mMetaChainRow",           EC::IKorvDragBoxLine,        -1, 1, 0, -1,   1,  15, kNoPanel, false},
    {"mInstanceBar",            EC::IKorvLEDButtonBar,       -1, 1, 0, -1,   1, 255, kNoPanel, true},
    {"mInstanceBox",            EC::IKorvDragBoxBt,         700, 1, 0, -1,   1,  15, kGuiMChainPanelColor, true}, // Instance
    {"mInstanceNameEdit",       EC::IKorvEdit,               -1, 1, 0, -1,   1, 255, kGuiMChainPanelColor, true},

    // The six further panels
    {"mHeaderPanel",            EC::IKorvPanel,              -1, 1, 0, -1,   1,  15, kGuiTopPanelColor, true},
    {"mBlockPanel",             EC::IKorvPanel,              -1, 1, 0, -1,   1,  15, kGuiLeftPanelColor, true},
    {"mStepPanel",              EC::IKorvPanel,              -1, 1, 0, -1,   1,  15, kGuiMainPanelColor, true},
    {"mChainPanel",             EC::IKorvPanel,              -1, 1, 0, -1,   1,  15, kGuiChainsPanelColor, true},
    {"mInfoPanel",              EC::IKorvPanel,              -1, 1, 0, -1,   1,  15, kGuiInfoPanelColor, true},
    {"mAuthorPanel",            EC::IKorvPanel,              -1, 1, 0, -1,   1,  15, kGuiAuthorPanelColor, true},

    // Automation view
    {"mAutomationList",         EC::IKorvAutomationList,     -1, 1, 0, -1, 512,  15, kNoPanel, true},
    {"mCloseAutomationButton",  EC::IKorvButton,             -1, 1, 0, -1, 512,  15, kGuiTopPanelColor, true},

    // Program header
    {"mStateBox",               EC::IKorvDragBoxBt,           5, 1, 0, -1,   1,  15, kGuiTopPanelColor, true}, // ARP State
    {"mOperationModeBox",       EC::IKorvDragBoxBt,           6, 1, 0, -1,   1,  15, kGuiTopPanelColor, true}, // Operation Mode
    {"mProgramPrevButton",      EC::IKorvButton,             -1, 1, 0, -1,   1,  15, kGuiTopPanelColor, true},
    {"mProgramChooserButton",   EC::IKorvButton,             -1, 1, 0, -1,   1,  15, kGuiTopPanelColor, true},
    {"mProgramNumberLabel",     EC::IKorvLabel,               8, 1, 0, -1,   1,  15, kGuiTopPanelColor, true}, // Current program
    {"mProgramNextButton",      EC::IKorvButton,             -1, 1, 0, -1,   1,  15, kGuiTopPanelColor, true},
    {"mProgramNameEdit",        EC::IKorvEdit,               -1, 1, 0, -1,   1, 255, kGuiTopPanelColor, true},
    {"mBlockSelector",          EC::IKorvBlockSelector,      -1, 1, 0, -1,   1, 255, kNoPanel, true},

    // Block "INPUT FILTER"
    {"mInputFilterTitle",       EC::IKorvBlockLabel,         -1, 1, 0, -1,   2,  15, kNoPanel, true},
    {"mInputRangeLowBox",       EC::IKorvDragBoxBt,          45, 1, 0, -1,   2,  15, kGuiLeftPanelColor, true}, // Input range (low)
    {"mInputRangeHighBox",      EC::IKorvDragBoxBt,          46, 1, 0, -1,   2,  15, kGuiLeftPanelColor, true}, // Input range (high)
    {"mOutOfRangeKeysBox",      EC::IKorvDragBoxBt,          16, 1, 0, -1,   2,   1, kGuiLeftPanelColor, true}, // Out of range keys
    {"mOrderAlgorithmBox",      EC::IKorvDragBoxBt,          49, 1, 0, -1,   2,   5, kGuiLeftPanelColor, true}, // Order algorithm
    {"mInputWrapLowBox",        EC::IKorvDragBoxBt,          63, 1, 0, -1,   2,   9, kGuiLeftPanelColor, true}, // Input rng wrap (low)
    {"mInputWrapHighBox",       EC::IKorvDragBoxBt,          64, 1, 0, -1,   2,   9, kGuiLeftPanelColor, true}, // Input rng wrap (high)
    {"mMissingKeySubstBox",     EC::IKorvDragBoxBt,          44, 1, 0, -1,   2,   5, kGuiLeftPanelColor, true}, // Missing key subst.
    {"mMissingKeyTransposeBox", EC::IKorvDragBoxBt,          67, 1, 0, -1,   2,   1, kGuiLeftPanelColor, true}, // Missing key transpose
    {"mInQuantizeBox",          EC::IKorvDragBoxBt,          52, 1, 0, -1,   2,  15, kGuiLeftPanelColor, true}, // Input quantize
    {"mQuantizeToleranceBox",   EC::IKorvDragBoxBt,          81, 1, 0, -1,   2,  15, kGuiLeftPanelColor, true}, // In quant. tolerance
    {"mLatchBox",               EC::IKorvDragBoxBt,          43, 1, 0, -1,   2,  15, kGuiLeftPanelColor, true}, // Latch
    {"mNotesOffButton",         EC::IKorvButton,             -1, 1, 0, -1,   2,  15, kGuiTopPanelColor, true},
    {"mFixedInputKeyBoxes[0]",  EC::IKorvDragBoxBt,          86, 1, 0, -1,   2,   2, kGuiLeftPanelColor, true}, // Fixed input key 1
    {"mFixedInputKeyBoxes[1]",  EC::IKorvDragBoxBt,          87, 1, 0, -1,   2,   2, kGuiLeftPanelColor, true}, // Fixed input key 2
    {"mFixedInputKeyBoxes[2]",  EC::IKorvDragBoxBt,          88, 1, 0, -1,   2,   2, kGuiLeftPanelColor, true}, // Fixed input key 3
    {"mFixedInputKeyBoxes[3]",  EC::IKorvDragBoxBt,          89, 1, 0, -1,   2,   2, kGuiLeftPanelColor, true}, // Fixed input key 4
    {"mFixedInputKeyBoxes[4]",  EC::IKorvDragBoxBt,          90, 1, 0, -1,   2,   2, kGuiLeftPanelColor, true}, // Fixed input key 5

    // Block "ARP ENGINE"
    {"mArpEngineTitle",         EC::IKorvBlockLabel,         -1, 1, 0, -1,   2,  15, kNoPanel, true},
    {"mStepsBox",               EC::IKorvDragBoxBt,          40, 1, 0, -1,   2,  15, kGuiLeftPanelColor, true}, // Steps
    {"mSyncBox",                EC::IKorvDragBoxBt,          42, 1, 0, -1,   2,  15, kGuiLeftPanelColor, true}, // Sync
    {"mScaleRootBox",           EC::IKorvDragBoxBt,          57, 1, 0, -1,   2,   3, kGuiLeftPanelColor, true}, // Force scale: key
    {"mGateTimeBox",            EC::IKorvDragBoxBt,          41, 1, 0, -1,   2,   7, kGuiLeftPanelColor, true}, // Gate
    {"mSwingBox",               EC::IKorvDragBoxBt,          55, 1, 0, -1,   2,  15, kGuiLeftPanelColor, true}, // Swing
    {"mScaleBox",               EC::IKorvDragBoxBt,          58, 1, 0, -1,   2,   3, kGuiLeftPanelColor, true}, // Force scale: scale
    {"mRestartOnBox",           EC::IKorvDragBoxBt,          56, 1, 0, -1,   2,  15, kGuiLeftPanelColor, true}, // Restart On
    {"mFixedKeyBox",            EC::IKorvDragBoxBt,          50, 1, 0, -1,   2,   3, kGuiLeftPanelColor, true}, // Fixed key
    {"mScaleModeBox",           EC::IKorvDragBoxBt,          59, 1, 0, -1,   2,   3, kGuiLeftPanelColor, true}, // Force scale: mode
    {"mOutputVelocityBox",      EC::IKorvDragBoxBt,          17, 1, 0, -1,   2,   1, kGuiLeftPanelColor, true}, // Output velo mode

    // Block "DRUM LANE" (made in operation mode 3); (p, 6, 13) stands for p of all six drum lanes
    {"mDrumLaneTitle",          EC::IKorvBlockLabel,         -1, 1, 0, -1,   2,   4, kNoPanel, true},
    {"mDrumLaneBox",            EC::IKorvDragBoxBt,          86, 1, 0, -1,   2,   4, kGuiLeftPanelColor, true}, // Drum lane (selected)
    {"mDrumActiveCheck",        EC::IKorvCheckBox,           99, 6, 13, -1,  2,   4, kGuiLeftPanelColor, true}, // Drum1: Active
    {"mDrumVeloAmpCheck",       EC::IKorvCheckBox,          103, 6, 13, -1,  2,   4, kGuiLeftPanelColor, true}, // Drum1: Dynamics On
    {"mDrumSoloCheck",          EC::IKorvCheckBox,           91, 6, 13, -1,  2,   4, kGuiLeftPanelColor, true}, // Drum lane solo
    {"mDrumRandVeloBox",        EC::IKorvDragBoxBt,         101, 6, 13, -1,  2,   4, kGuiLeftPanelColor, true}, // Drum1: Randomize velocity
    {"mDrumRandStartBox",       EC::IKorvDragBoxBt,         102, 6, 13, -1,  2,   4, kGuiLeftPanelColor, true}, // Drum1: Randomize start
    {"mDrumVeloAmpBox",         EC::IKorvDragBoxBt,          87, 1, 0, -1,   2,   4, kGuiLeftPanelColor, true}, // Velo amp: value
    {"mDrumBaseVeloBox",        EC::IKorvDragBoxBt,          88, 1, 0, -1,   2,   4, kGuiLeftPanelColor, true}, // Velo amp: base velocity
    {"mDrumNotesLabel",         EC::IKorvLabel,              -1, 1, 0, -1,   2,   4, kGuiLeftPanelColor, true},
    {"mDrumNotesRow",           EC::IKorvDragBoxLine,        -1, 1, 0, -1,   2,   4, kNoPanel, false},
    {"mDrumNotesMark",          EC::IKorvDragBoxMark,        -1, 1, 0, -1,   2,   4, kGuiLeftPanelColor, true}, // made with PanelId 0
    {"mDrumChanceBox",          EC::IKorvDragBoxBt,         100, 6, 13, -1,  2,   4, kGuiLeftPanelColor, true}, // Drum1: Trigger chance
    {"mDrumRollBox",            EC::IKorvDragBoxBt,         104, 6, 13, -1,  2,   4, kGuiLeftPanelColor, true}, // Drum1: Roll
    {"mDrumArrow",              EC::IKorvArrow,              -1, 1, 0, -1,   2,   4, kGuiLeftPanelColor, true},

    // Block "GUITAR STRUM" (made in operation mode 4)
    {"mStrumTitle",             EC::IKorvBlockLabel,         -1, 1, 0, -1,   2,   8, kNoPanel, true},
    {"mChordVoicingBox",        EC::IKorvDragBoxBt,          86, 1, 0, -1,   2,   8, kGuiLeftPanelColor, true}, // Gtr chord voicing
    {"mPalmMuteBox",            EC::IKorvDragBoxBt,          87, 1, 0, -1,   2,   8, kGuiLeftPanelColor, true}, // Palm mute: note
    {"mPalmMuteChannelBox",     EC::IKorvDragBoxBt,          88, 1, 0, -1,   2,   8, kGuiLeftPanelColor, true}, // Palm mute: channel
    {"mChuckModeBox",           EC::IKorvDragBoxBt,          89, 1, 0, -1,   2,   8, kGuiLeftPanelColor, true}, // Chuck strum mode
    {"mChuckValueBox",          EC::IKorvDragBoxBt,          90, 1, 0, -1,   2,   8, kGuiLeftPanelColor, true}, // Chuck strum value
    {"mStrumSpeedBox",          EC::IKorvDragBoxBt,          93, 1, 0, -1,   2,   8, kGuiLeftPanelColor, true}, // Strumming speed
    {"mStrumSpeedRandBox",      EC::IKorvDragBoxBt,          94, 1, 0, -1,   2,   8, kGuiLeftPanelColor, true}, // Strum. speed rand.
    {"mVeloSpreadBox",          EC::IKorvDragBoxBt,          95, 1, 0, -1,   2,   8, kGuiLeftPanelColor, true}, // Velocity spread
    {"mVeloSpreadRandBox",      EC::IKorvDragBoxBt,          96, 1, 0, -1,   2,   8, kGuiLeftPanelColor, true}, // Velo spread rand.
    {"mStringsHitRandBox",      EC::IKorvDragBoxBt,          97, 1, 0, -1,   2,   8, kGuiLeftPanelColor, true}, // Strings hit rand.
    {"mCapoBox",                EC::IKorvDragBoxBt,          98, 1, 0, -1,   2,   8, kGuiLeftPanelColor, true}, // Guitar capo
    {"mStrumVeloAmpBox",        EC::IKorvDragBoxBt,          99, 1, 0, -1,   2,   8, kGuiLeftPanelColor, true}, // Velo amp: value
    {"mStrumBaseVeloBox",       EC::IKorvDragBoxBt,         100, 1, 0, -1,   2,   8, kGuiLeftPanelColor, true}, // Velo amp: base velocity

    // Block "OUTPUT FILTER"
    {"mOutputFilterTitle",      EC::IKorvBlockLabel,         -1, 1, 0, -1,   2,  15, kNoPanel, true},
    {"mTransposeOctBox",        EC::IKorvDragBoxBt,          51, 1, 0, -1,   2,  15, kGuiLeftPanelColor, true}, // Master transp. oct.
    {"mTransposeBox",           EC::IKorvDragBoxBt,          53, 1, 0, -1,   2,  15, kGuiLeftPanelColor, true}, // Master transp. semi
    {"mOutputWrapLowBox",       EC::IKorvDragBoxBt,          47, 1, 0, -1,   2,   7, kGuiLeftPanelColor, true}, // Output rng wrap (low)
    {"mOutputWrapHighBox",      EC::IKorvDragBoxBt,          48, 1, 0, -1,   2,   7, kGuiLeftPanelColor, true}, // Output rng wrap (high)
    {"mRandVelocityBox",        EC::IKorvDragBoxBt,          70, 1, 0, -1,   2,  11, kGuiLeftPanelColor, true}, // Randomize velocity
    {"mRandGateBox",            EC::IKorvDragBoxBt,          71, 1, 0, -1,   2,   3, kGuiLeftPanelColor, true}, // Randomize gate/step
    {"mRandStartBox",           EC::IKorvDragBoxBt,          72, 1, 0, -1,   2,  11, kGuiLeftPanelColor, true}, // Randomize start time

    // Block "CHAINS"
    {"mChainsTitle",            EC::IKorvBlockLabel,         -1, 1, 0, -1,   2,  15, kNoPanel, true},
    {"mNumChainsBox",           EC::IKorvDragBoxBt,          10, 1, 0, -1,   2,  15, kGuiLeftPanelColor, true}, // Num. chains
    {"mSendBankMsgBox",         EC::IKorvDragBoxBt,          18, 1, 0, -1,   2,  15, kGuiLeftPanelColor, true}, // Send bank msg format
    {"mChainQuantizeBox",       EC::IKorvDragBoxBt,          12, 1, 0, -1,   2,  15, kGuiLeftPanelColor, true}, // Chain quantize
    {"mChainRestartCheck",      EC::IKorvCheckBox,           19, 1, 0, -1,   2,  15, kGuiLeftPanelColor, true}, // Chain restart on sw.

    // Blocks "MIDI ROUTING", "MIDI FILTERS", "TIMING / CLOCK", "GUI"
    {"mMidiRoutingTitle",       EC::IKorvBlockLabel,         -1, 1, 0, -1,   4,  15, kNoPanel, true},
    {"mMidiInChannelBox",       EC::IKorvDragBoxBt,           1, 1, 0, -1,   4,  15, kGuiLeftPanelColor, true}, // MIDI In Channel
    {"mMidiOutChannelBox",      EC::IKorvDragBoxBt,           2, 1, 0, -1,   4,  15, kGuiLeftPanelColor, true}, // MIDI Out Channel
    {"mMidiThruBox",            EC::IKorvDragBoxBt,          20, 1, 0, -1,   4,  15, kGuiLeftPanelColor, true}, // MIDI Thru Mode
    {"mMidiFiltersTitle",       EC::IKorvBlockLabel,         -1, 1, 0, -1,   4,  15, kNoPanel, true},
    {"mProgChangeFilterBox",    EC::IKorvDragBoxBt,          15, 1, 0, -1,   4,  15, kGuiLeftPanelColor, true}, // Flt: Prog. chnage msg
    {"mPitchBendFilterBox",     EC::IKorvDragBoxBt,          74, 1, 0, -1,   4,  15, kGuiLeftPanelColor, true}, // Flt: PBend msg
    {"mModWheelFilterBox",      EC::IKorvDragBoxBt,          75, 1, 0, -1,   4,  15, kGuiLeftPanelColor, true}, // Flt: MWheel msg
    {"mAftertouchFilterBox",    EC::IKorvDragBoxBt,          76, 1, 0, -1,   4,  15, kGuiLeftPanelColor, true}, // Flt: ATouch msg
    {"mSustainFilterBox",       EC::IKorvDragBoxBt,          78, 1, 0, -1,   4,  15, kGuiLeftPanelColor, true}, // Flt: Sustain msg
    {"mSustainPolarityBox",     EC::IKorvDragBoxBt,          79, 1, 0, -1,   4,  15, kGuiLeftPanelColor, true}, // Flt: Sustain polarity
    {"mOtherCcFilterBox",       EC::IKorvDragBoxBt,          77, 1, 0, -1,   4,  15, kGuiLeftPanelColor, true}, // Flt: Other CC msg
    {"mTimingTitle",            EC::IKorvBlockLabel,         -1, 1, 0, -1,   4,  15, kNoPanel, true},
    {"mSampleAccurateBox",      EC::IKorvDragBoxBt,          83, 1, 0, -1,   4,  15, kGuiLeftPanelColor, true}, // Sample-accurate timing
    {"mClockOffsetBox",         EC::IKorvDragBoxBt,          84, 1, 0, -1,   4,  15, kGuiLeftPanelColor, true}, // Clock offset, ms
    {"mGuiTitle",               EC::IKorvBlockLabel,         -1, 1, 0, -1,   4,  15, kNoPanel, true},
    {"mColorSchemeBox",         EC::IKorvDragBoxBt,         951, 1, 0, -1,   4,  15, kGuiLeftPanelColor, true}, // GUI_Skin
    {"mGuiScaleBox",            EC::IKorvDragBoxBt,         952, 1, 0, -1,   4,  15, kGuiLeftPanelColor, true}, // GUI_Scale
    {"mOctaveNumberingBox",     EC::IKorvDragBoxBt,         953, 1, 0, -1,   4,  15, kGuiLeftPanelColor, true}, // Oct_numbering
    {"mMatrixRangeBox",         EC::IKorvDragBoxBt,          14, 1, 0, -1,   4,  15, kGuiLeftPanelColor, true}, // Semitone range

    // Block "ROUTING"
    {"mRoutingTitle",           EC::IKorvBlockLabel,         -1, 1, 0, -1,   8,  15, kNoPanel, true},
    {"mRoutingInstanceLabels[0]", EC::IKorvLabel,            -1, 1, 0, -1,   8,  15, kGuiLeftPanelColor, true},
    {"mRoutingInstanceLabels[1]", EC::IKorvLabel,            -1, 1, 0, -1,   8,  15, kGuiLeftPanelColor, true},
    {"mRoutingInstanceLabels[2]", EC::IKorvLabel,            -1, 1, 0, -1,   8,  15, kGuiLeftPanelColor, true},
    {"mRoutingInstanceLabels[3]", EC::IKorvLabel,            -1, 1, 0, -1,   8,  15, kGuiLeftPanelColor, true},
    {"mRoutingInstanceLabels[4]", EC::IKorvLabel,            -1, 1, 0, -1,   8,  15, kGuiLeftPanelColor, true},
    {"mRoutingInstanceLabels[5]", EC::IKorvLabel,            -1, 1, 0, -1,   8,  15, kGuiLeftPanelColor, true},
    {"mRoutingInstanceLabels[6]", EC::IKorvLabel,            -1, 1, 0, -1,   8,  15, kGuiLeftPanelColor, true},
    {"mRoutingInstanceLabels[7]", EC::IKorvLabel,            -1, 1, 0, -1,   8,  15, kGuiLeftPanelColor, true},
    {"mRoutingInPortRow",       EC::IKorvDragBoxLine,        -1, 1, 0, -1,   8,  15, kNoPanel, false},
    {"mRoutingInChanRow",       EC::IKorvDragBoxLine,        -1, 1, 0, -1,   8,  15, kNoPanel, false},
    {"mRoutingOutPortRow",      EC::IKorvDragBoxLine,        -1, 1, 0, -1,   8,  15, kNoPanel, false},
    {"mRoutingOutChanRow",      EC::IKorvDragBoxLine,        -1, 1, 0, -1,   8,  15, kNoPanel, false},
    {"mRoutingInputLabel",      EC::IKorvLabel,              -1, 1, 0, -1,   8,  15, kGuiLeftPanelColor, true},
    {"mRoutingInChanLabel",     EC::IKorvLabel,              -1, 1, 0, -1,   8,  15, kGuiLeftPanelColor, true},
    {"mRoutingOutputLabel",     EC::IKorvLabel,              -1, 1, 0, -1,   8,  15, kGuiLeftPanelColor, true},
    {"mRoutingOutChanLabel",    EC::IKorvLabel,              -1, 1, 0, -1,   8,  15, kGuiLeftPanelColor, true},

    // Block "CLOCK"
    {"mClockTitle",             EC::IKorvBlockLabel,         -1, 1, 0, -1,   8,  15, kNoPanel, true},
    {"mTempoBox",               EC::IKorvDragBoxBt,         704, 1, 0, -1,   8,  15, kGuiLeftPanelColor, true}, // Tempo
    {"mClockSourceBox",         EC::IKorvDragBoxBt,         705, 1, 0, -1,   8,  15, kGuiLeftPanelColor, true}, // Clock source
    {"mClockFollowBox",         EC::IKorvDragBoxBt,         719, 1, 0, -1,   8,  15, kGuiLeftPanelColor, true}, // clock follow speed
    {"mClockShiftBox",          EC::IKorvDragBoxBt,         720, 1, 0, -1,   8,  15, kGuiLeftPanelColor, true}, // clock shift
    {"mClockDinRow",            EC::IKorvDragBoxLine,        -1, 1, 0, -1,   8,  15, kNoPanel, false},
    {"mClockDevRow",            EC::IKorvDragBoxLine,        -1, 1, 0, -1,   8,  15, kNoPanel, false},
    {"mClockPcRow",             EC::IKorvDragBoxLine,        -1, 1, 0, -1,   8,  15, kNoPanel, false},
    {"mClockOutputLabel",       EC::IKorvLabel,              -1, 1, 0, -1,   8,  15, kGuiLeftPanelColor, true},
    {"mClockColumnLabels[0]",   EC::IKorvLabel,              -1, 1, 0, -1,   8,  15, kGuiLeftPanelColor, true},
    {"mClockColumnLabels[1]",   EC::IKorvLabel,              -1, 1, 0, -1,   8,  15, kGuiLeftPanelColor, true},
    {"mClockColumnLabels[2]",   EC::IKorvLabel,              -1, 1, 0, -1,   8,  15, kGuiLeftPanelColor, true},
    {"mClockColumnLabels[3]",   EC::IKorvLabel,              -1, 1, 0, -1,   8,  15, kGuiLeftPanelColor, true},
    {"mClockDinLabel",          EC::IKorvLabel,              -1, 1, 0, -1,   8,  15, kGuiLeftPanelColor, true},
    {"mClockDevLabel",          EC::IKorvLabel,              -1, 1, 0, -1,   8,  15, kGuiLeftPanelColor, true},
    {"mClockPcLabel",           EC::IKorvLabel,              -1, 1, 0, -1,   8,  15, kGuiLeftPanelColor, true},

    // Blocks "SYSTEM" and "OTHER"
    {"mSystemTitle",            EC::IKorvBlockLabel,         -1, 1, 0, -1,   8,  15, kNoPanel, true},
    {"mAutoLoadBox",            EC::IKorvDragBoxBt,         840, 1, 0, -1,   8,  15, kGuiLeftPanelColor, true}, // autoload last project
    {"mProgramsInBankBox",      EC::IKorvDragBoxBt,         702, 1, 0, -1,   8,  15, kGuiLeftPanelColor, true}, // MaxPrograms
    {"mOtherTitle",             EC::IKorvBlockLabel,         -1, 1, 0, -1,   8,  15, kNoPanel, true},
    {"mEditAutomationButton",   EC::IKorvButton,             -1, 1, 0, -1,   8,  15, kGuiTopPanelColor, true},

    // Step editor: the six lanes, top lane first
    {"mLaneBars[5]",            EC::IKorvDragBoxBar,         -1, 4, 16, -1, 256, 255, kNoPanel, false},
    {"mLaneBars[4]",            EC::IKorvDragBoxBar,         -1, 4, 16, -1, 256, 255, kNoPanel, false},
    {"mLaneBars[3]",            EC::IKorvDragBoxBar,         -1, 4, 16, -1, 256, 255, kNoPanel, false},
    {"mLaneBars[2]",            EC::IKorvDragBoxBar,         -1, 4, 16, -1, 256, 255, kNoPanel, false},
    {"mLaneBars[1]",            EC::IKorvDragBoxBar,         -1, 4, 16, -1, 256, 255, kNoPanel, false},
    {"mLaneBars[0]",            EC::IKorvDragBoxBar,         -1, 4, 16, -1, 256, 255, kNoPanel, false},

    // Step editor: the rest
    {"mMatrixEditor",           EC::IKorvMatrixEditor,      320, 1, 0, -1, 256,  15, kNoPanel, true}, // lane 2, step 1
    {"mStepLedBar",             EC::IKorvLEDBar,             -1, 1, 0, -1, 256, 255, kNoPanel, true},
    {"mMenuButton",             EC::IKorvMainMenuButton,     -1, 1, 0, -1,   1,  15, kGuiMainPanelColor, true},
    {"mMainLabel",              EC::IKorvLabel,              -1, 1, 0, -1,   1,  15, kGuiMainPanelColor, true},
    {"mPatternPageBox",         EC::IKorvDragBoxBt,          61, 1, 0, -1, 256,  15, kGuiMainPanelColor, true}, // Pattern page
    {"mPageLedBar",             EC::IKorvLEDBar,             -1, 1, 0, -1, 256, 255, kNoPanel, true},
    {"mPageLabels[0]",          EC::IKorvLabel,              -1, 1, 0, -1, 256,  15, kGuiMainPanelColor, true},
    {"mPageLabels[1]",          EC::IKorvLabel,              -1, 1, 0, -1, 256,  15, kGuiMainPanelColor, true},
    {"mPageLabels[2]",          EC::IKorvLabel,              -1, 1, 0, -1, 256,  15, kGuiMainPanelColor, true},
    {"mPageLabels[3]",          EC::IKorvLabel,              -1, 1, 0, -1, 256,  15, kGuiMainPanelColor, true},
    {"mPlayingPageLedBar",      EC::IKorvLEDBar,             -1, 1, 0, -1, 256, 255, kNoPanel, true},
    {"mAutoScrollCheck",        EC::IKorvCheckBox,           54, 1, 0, -1, 256,  15, kGuiMainPanelColor, true}, // Page scroll
    {"mPageLockCheck",          EC::IKorvCheckBox,           60, 1, 0, -1, 256,  15, kGuiMainPanelColor, true}, // Page lock
    {"mShiftLeftButton",        EC::IKorvButton,             -1, 1, 0, -1, 256,  15, kGuiMainPanelColor, true},
    {"mShiftRightButton",       EC::IKorvButton,             -1, 1, 0, -1, 256,  15, kGuiMainPanelColor, true},
    {"mPatternShiftLabel",      EC::IKorvLabel,              -1, 1, 0, -1, 256,  15, kGuiMainPanelColor, true},

    // Chain panel: chain view, program sequence, conditions
    {"mCurrentChainBox",        EC::IKorvDragBoxBt,          11, 1, 0, -1,  16,  15, kGuiChainsPanelColor, true}, // Current chain
    {"mNextChainBox",           EC::IKorvDragBoxBt,          24, 1, 0, -1,  16,  15, kGuiChainsPanelColor, true}, // Next chain
    {"mVariationBox",           EC::IKorvDragBoxBt,          13, 1, 0, -1,  16,  15, kGuiChainsPanelColor, true}, // Chain variation
    {"mChainArrows[0]",         EC::IKorvArrow,              -1, 1, 0, -1,  16,  15, kGuiChainsPanelColor, true},
    {"mChainArrows[1]",         EC::IKorvArrow,              -1, 1, 0, -1,  16,  15, kGuiChainsPanelColor, true},
    {"mChainArrows[2]",         EC::IKorvArrow,              -1, 1, 0, -1,  32,  15, kGuiChainsPanelColor, true},
    {"mChainArrows[3]",         EC::IKorvArrow,              -1, 1, 0, -1,  16,  15, kGuiChainsPanelColor, true},
    {"mChainArrows[4]",         EC::IKorvArrow,              -1, 1, 0, -1,  64,  15, kGuiChainsPanelColor, true},
    {"mVariationDots[0]",       EC::IKorvCircle,             13, 1, 0, -1,  32,  15, kGuiChainsPanelColor, true}, // Chain variation
    {"mVariationLabels[0]",     EC::IKorvLabel,              13, 1, 0, -1,  32,  15, kGuiChainsPanelColor, true}, // Chain variation
    {"mVariationDots[1]",       EC::IKorvCircle,             13, 1, 0, -1,  32,  15, kGuiChainsPanelColor, true}, // Chain variation
    {"mVariationLabels[1]",     EC::IKorvLabel,              13, 1, 0, -1,  32,  15, kGuiChainsPanelColor, true}, // Chain variation
    {"mVariationDots[2]",       EC::IKorvCircle,             13, 1, 0, -1,  32,  15, kGuiChainsPanelColor, true}, // Chain variation
    {"mVariationLabels[2]",     EC::IKorvLabel,              13, 1, 0, -1,  32,  15, kGuiChainsPanelColor, true}, // Chain variation
    {"mConditionsButton",       EC::IKorvButton,             -1, 1, 0, -1,  16,  15, kGuiChainsPanelColor, true},
    {"mProgSeqRow",             EC::IKorvDragBoxLine,        -1, 1, 0, -1,  32,  15, kNoPanel, false},
    {"mProgSeqTitle",           EC::IKorvLabel,              -1, 1, 0, -1,  32,  15, kGuiChainsPanelColor, true},
    {"mChainNameEdit",          EC::IKorvEdit,               -1, 1, 0, -1,  32, 255, kGuiChainsPanelColor, true},
    {"mConditionLabel1",        EC::IKorvLabel,              -1, 1, 0, -1,  32,  15, kGuiChainsPanelColor, true},
    {"mConditionLabel2",        EC::IKorvLabel,              -1, 1, 0, -1,  32,  15, kGuiChainsPanelColor, true},
    {"mSendVolumeBox",          EC::IKorvDragBoxBt,          23, 1, 0, -1,  32,  15, kGuiChainsPanelColor, true}, // SendVolume
    {"mSendBankBox",            EC::IKorvDragBoxBt,          22, 1, 0, -1,  32,  15, kGuiChainsPanelColor, true}, // SendBankNum
    {"mSendPatchBox",           EC::IKorvDragBoxBt,          21, 1, 0, -1,  32,  15, kGuiChainsPanelColor, true}, // SendPatchNum
    {"mConditionBoxes[0][0]",   EC::IKorvDragBoxBt,         680, 1, 0, -1,  64,  15, kGuiChainsPanelColor, true}, // chainVar: input 1
    {"mConditionBoxes[1][0]",   EC::IKorvDragBoxBt,         681, 1, 0, -1,  64,  15, kGuiChainsPanelColor, true}, // chainVar: operator 1
    {"mConditionBoxes[2][0]",   EC::IKorvDragBoxBt,         682, 1, 0, -1,  64,  15, kGuiChainsPanelColor, true}, // chainVar: valueLo 1
    {"mConditionBoxes[3][0]",   EC::IKorvDragBoxBt,         683, 1, 0, -1,  64,  15, kGuiChainsPanelColor, true}, // chainVar: valueMid 1
    {"mConditionBoxes[4][0]",   EC::IKorvDragBoxBt,         684, 1, 0, -1,  64,  15, kGuiChainsPanelColor, true}, // chainVar: valueHi 1
    {"mConditionBoxes[0][1]",   EC::IKorvDragBoxBt,         685, 1, 0, -1,  64,  15, kGuiChainsPanelColor, true}, // chainVar: input 2
    {"mConditionBoxes[1][1]",   EC::IKorvDragBoxBt,         686, 1, 0, -1,  64,  15, kGuiChainsPanelColor, true}, // chainVar: operator 2
    {"mConditionBoxes[2][1]",   EC::IKorvDragBoxBt,         687, 1, 0, -1,  64,  15, kGuiChainsPanelColor, true}, // chainVar: valueLo 2
    {"mConditionBoxes[3][1]",   EC::IKorvDragBoxBt,         688, 1, 0, -1,  64,  15, kGuiChainsPanelColor, true}, // chainVar: valueMid 2
    {"mConditionBoxes[4][1]",   EC::IKorvDragBoxBt,         689, 1, 0, -1,  64,  15, kGuiChainsPanelColor, true}, // chainVar: valueHi 2

    // Info panel
    {"mInfoLabels[0]",          EC::IKorvLabel,              -1, 1, 0, -1,   1,  15, kGuiInfoPanelColor, true},
    {"mInfoLabels[1]",          EC::IKorvLabel,              -1, 1, 0, -1,   1,  15, kGuiInfoPanelColor, true},
    {"mInfoLabels[2]",          EC::IKorvLabel,              -1, 1, 0, -1,   1,  15, kGuiInfoPanelColor, true},
    {"mInfoLabels[3]",          EC::IKorvLabel,              -1, 1, 0, -1,   1,  15, kGuiInfoPanelColor, true},
    {"mInfoLabels[4]",          EC::IKorvLabel,              -1, 1, 0, -1,   1,  15, kGuiInfoPanelColor, true},
    {"mInfoLabels[5]",          EC::IKorvLabel,              -1, 1, 0, -1,   1,  15, kGuiInfoPanelColor, true},
    {"mInfoLabels[6]",          EC::IKorvLabel,              -1, 1, 0, -1,   1,  15, kGuiInfoPanelColor, true},
    {"mInfoLabels[7]",          EC::IKorvLabel,              -1, 1, 0, -1,   1,  15, kGuiInfoPanelColor, true},
    {"mInfoLabels[8]",          EC::IKorvLabel,              -1, 1, 0, -1,   1,  15, kGuiInfoPanelColor, true},
    {"mInfoLabels[9]",          EC::IKorvLabel,              -1, 1, 0, -1,   1,  15, kGuiInfoPanelColor, true},
    {"mInfoLabels[10]",         EC::IKorvLabel,              -1, 1, 0, -1,   1,  15, kGuiInfoPanelColor, true},
    {"mInfoLabels[11]",         EC::IKorvLabel,              -1, 1, 0, -1,   1,  15, kGuiInfoPanelColor, true},
    {"mInfoLabels[12]",         EC::IKorvLabel,              -1, 1, 0, -1,   1,  15, kGuiInfoPanelColor, true},
    {"mInfoLabels[13]",         EC::IKorvLabel,              -1, 1, 0, -1,   1,  15, kGuiInfoPanelColor, true},
    {"mInfoLabels[14]",         EC::IKorvLabel,              -1, 1, 0, -1,   1,  15, kGuiInfoPanelColor, true},

    // Author panel
    {"mAuthorNameLabel",        EC::IKorvLabel,              -1, 1, 0, -1,   1,  15, kGuiAuthorPanelColor, true},
    {"mAuthorNoteLabel",        EC::IKorvLabel,              -1, 1, 0, -1,   1,  15, kGuiAuthorPanelColor, true},
    {"mAuthorLinkLabel",        EC::IKorvLabel,              -1, 1, 0, -1,   1,  15, kGuiAuthorPanelColor, true},
};
// clang-format on

// ---- 3. The boxes of the rows and lanes -----------------------------------------------------

// A row of value boxes or the row of a step lane: box k stands for firstParam + k, or for
// firstParam itself in every box of a same-parameter row. Every box takes the binding count
// and stride, the masks and the PanelId given here.
struct ExpectedBoxRow {
    const char* entry;     // the EditorControls entry of the row or lane
    int firstParam;        // the parameter of box 0
    int boxCount;          // number of boxes
    bool sameParam;        // every box stands for firstParam
    int count;             // ParamBinding count of each box
    int stride;            // ParamBinding stride of each box
    int pageMask;          // of each box
    int modeMask;          // of each box
    int panelId;           // of each box
    bool subIndexByColumn; // after the layout pass box k has sub-index k (instance k)
};

// clang-format off
inline constexpr ExpectedBoxRow kExpectedBoxRows[] = {
    {"mMetaChainRow",      174,  8, false, 1,  0,   1, 15, kGuiMChainPanelColor, false}, // MetaChain_i1 .. MetaChain_i8
    {"mDrumNotesRow",       94,  5, false, 6, 13,   2,  4, kGuiLeftPanelColor, false}, // Drum1: Note1 .. Note5, six lanes
    {"mRoutingInPortRow",    3,  8, true,  1,  0,   8, 15, kGuiLeftPanelColor, true},  // MIDI In Port
    {"mRoutingInChanRow",    1,  8, true,  1,  0,   8, 15, kGuiLeftPanelColor, true},  // MIDI In Channel
    {"mRoutingOutPortRow",   4,  8, true,  1,  0,   8, 15, kGuiLeftPanelColor, true},  // MIDI Out Port
    {"mRoutingOutChanRow",   2,  8, true,  1,  0,   8, 15, kGuiLeftPanelColor, true},  // MIDI Out Channel
    {"mClockDinRow",       706,  4, false, 1,  0,   8, 15, kGuiLeftPanelColor, false}, // Clock send: din.A .. din.D
    {"mClockDevRow",       710,  4, false, 1,  0,   8, 15, kGuiLeftPanelColor, false}, // Clock send: Dev.A .. Dev.D
    {"mClockPcRow",        714,  4, false, 1,  0,   8, 15, kGuiLeftPanelColor, false}, // Clock send: PC.A .. PC.D
    {"mLaneBars[5]",       512, 16, false, 4, 16, 256, 15,  kBarFillColor, false}, // lane 5, steps 1 .. 16
    {"mLaneBars[4]",       448, 16, false, 4, 16, 256, 15,  kBarFillColor, false}, // lane 4
    {"mLaneBars[3]",       384, 16, false, 4, 16, 256, 15,  kBarFillColor, false}, // lane 3
    {"mLaneBars[2]",       320, 16, false, 4, 16, 256, 15,  kBarFillColor, false}, // lane 2
    {"mLaneBars[1]",       256, 16, false, 4, 16, 256, 15,  kBarFillColor, false}, // lane 1
    {"mLaneBars[0]",       192, 16, false, 4, 16, 256, 15,  kBarFillColor, false}, // lane 0
    {"mProgSeqRow",         31,  8, false, 1,  0,  32, 15, kGuiChainsPanelColor, false}, // ChainProg_01 .. ChainProg_08
};
// clang-format on

// ---- 4. The counts --------------------------------------------------------------------------

// The controls the builder makes itself, counted section by section from the lists above:
//   window background and top strip 21, the six further panels 6, automation view 2,
//   program header 8;
//   INPUT FILTER 18 (title, 11 value boxes, "notes off", 5 key boxes), ARP ENGINE 11,
//   DRUM LANE 15, GUITAR STRUM 14, OUTPUT FILTER 8;
//   CHAINS 5, the page-4 blocks 20 (4 + 8 + 3 + 5), ROUTING 17 (title, 8 labels, 4 rows,
//   4 labels), CLOCK 16 (title, 4 boxes, 3 rows, 8 labels), SYSTEM 3, OTHER 2;
//   step editor 22 (6 lanes, matrix, 3 LED bars, "MENU", 6 labels, a box, 2 check boxes,
//   2 buttons);
//   chain panel 33 (3 boxes, 5 arrows, 3 dots, 3 labels, a button, a row, a title, a name
//   field, 2 labels, 3 send boxes, 10 condition boxes), info panel 15, author panel 3.
// That is the window background, seven panels and 231 further controls. The parts that
// classes make for themselves (captions, marks, boxes of rows, LEDs, frames) are not counted.
inline constexpr std::size_t kExpectedControlCount = 21 + 6 + 2 + 8             // 37
                                                     + 18 + 11 + 15 + 14 + 8    // 66
                                                     + 5 + 20 + 17 + 16 + 3 + 2 // 63
                                                     + 22 + 33 + 15 + 3;        // 73
// Of these, the ten rows of value boxes and the six lanes are not attached themselves.
inline constexpr std::size_t kExpectedUnattachedCount = 10 + 6;
