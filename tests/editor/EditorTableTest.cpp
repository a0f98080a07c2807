// The built editor against the hand-written table of what the builder must make: every entry,
// its class, binding, sub-index, masks and panel, its place in the graphics' control list, and
// the boxes of every row and lane; then the state the builder leaves behind.

#include "EditorFixture.h"
#include "ExpectedBindings.h"

#include "controls/IKorvArrow.h"
#include "controls/IKorvAutomationList.h"
#include "controls/IKorvBGPanel.h"
#include "controls/IKorvBlockLabel.h"
#include "controls/IKorvBlockSelector.h"
#include "controls/IKorvButton.h"
#include "controls/IKorvCheckBox.h"
#include "controls/IKorvCircle.h"
#include "controls/IKorvDragBoxBar.h"
#include "controls/IKorvDragBoxBt.h"
#include "controls/IKorvDragBoxBtPort.h"
#include "controls/IKorvDragBoxLine.h"
#include "controls/IKorvDragBoxMark.h"
#include "controls/IKorvEdit.h"
#include "controls/IKorvLED.h"
#include "controls/IKorvLEDBar.h"
#include "controls/IKorvLEDButtonBar.h"
#include "controls/IKorvLabel.h"
#include "controls/IKorvMainMenuButton.h"
#include "controls/IKorvMatrixEditor.h"
#include "controls/IKorvPanel.h"
#include "controls/IKorvSyncMenuReceiveBtn.h"
#include "controls/IKorvSyncMenuSendBtn.h"
#include "model/ParamNames.h"
#include "model/ParamTable.h"
#include "platform/headless/PngFile.h"

#include <filesystem>
#include <map>
#include <typeindex>

namespace {

const std::type_index kClassTypes[] = {
    typeid(IKorvArrow),
    typeid(IKorvAutomationList),
    typeid(IKorvBGPanel),
    typeid(IKorvBlockLabel),
    typeid(IKorvBlockSelector),
    typeid(IKorvButton),
    typeid(IKorvCheckBox),
    typeid(IKorvCircle),
    typeid(IKorvDragBoxBar),
    typeid(IKorvDragBoxBt),
    typeid(IKorvDragBoxBtPort),
    typeid(IKorvDragBoxLine),
    typeid(IKorvDragBoxMark),
    typeid(IKorvEdit),
    typeid(IKorvLED),
    typeid(IKorvLEDBar),
    typeid(IKorvLEDButtonBar),
    typeid(IKorvLabel),
    typeid(IKorvMainMenuButton),
    typeid(IKorvMatrixEditor),
    typeid(IKorvPanel),
    typeid(IKorvSyncMenuReceiveBtn),
    typeid(IKorvSyncMenuSendBtn),
};

// Every entry of the table by its name, arrays as "name[k]" and "name[k][c]".
std::map<std::string, IControl*> Entries(const EditorControls& c) {
    std::map<std::string, IControl*> entries;
    auto add = [&entries](const std::string& name, IControl* control) {
        EXPECT_TRUE(entries.emplace(name, control).second) << name;
    };
#define ONE(m) add(#m, c.m)
#define MANY(m)                                                                                              \
    for (size_t k = 0; k < std::size(c.m); ++k) add(std::string(#m) + "[" + std::to_string(k) + "]", c.m[k])
    // clang-format off
    ONE(mTopStripPanel); ONE(mMidiInPortBox); ONE(mMidiOutPortBox); ONE(mRxLabel); ONE(mTxLabel);
    ONE(mSyncLabel); ONE(mSysexSyncLabel); ONE(mSendButton); ONE(mReceiveButton); ONE(mPlayButton);
    ONE(mMetaChainBox); ONE(mMetaChainNameEdit); ONE(mMetaChainHintLabel); ONE(mMetaChainRow);
    ONE(mInstanceBar); ONE(mInstanceBox); ONE(mInstanceNameEdit); ONE(mRoutingTitle); ONE(mRoutingInputLabel);
    ONE(mRoutingInChanLabel); ONE(mRoutingOutputLabel); ONE(mRoutingOutChanLabel); ONE(mRoutingInPortRow);
    ONE(mRoutingInChanRow); ONE(mRoutingOutPortRow); ONE(mRoutingOutChanRow); ONE(mClockTitle); ONE(mTempoBox);
    ONE(mClockSourceBox); ONE(mClockFollowBox); ONE(mClockShiftBox); ONE(mClockDinRow); ONE(mClockDevRow);
    ONE(mClockPcRow); ONE(mClockOutputLabel); ONE(mClockDinLabel); ONE(mClockDevLabel); ONE(mClockPcLabel);
    ONE(mSystemTitle); ONE(mOtherTitle); ONE(mAutoLoadBox); ONE(mProgramsInBankBox);
    ONE(mEditAutomationButton); ONE(mAutomationList); ONE(mCloseAutomationButton); ONE(mBackgroundPanel);
    ONE(mHeaderPanel); ONE(mBlockPanel); ONE(mStepPanel); ONE(mChainPanel); ONE(mInfoPanel); ONE(mAuthorPanel);
    ONE(mOperationModeBox); ONE(mStateBox); ONE(mProgramPrevButton); ONE(mProgramChooserButton);
    ONE(mProgramNextButton); ONE(mProgramNumberLabel); ONE(mProgramNameEdit); ONE(mBlockSelector);
    ONE(mInputFilterTitle); ONE(mInputRangeLowBox); ONE(mInputRangeHighBox); ONE(mOutOfRangeKeysBox);
    ONE(mOrderAlgorithmBox); ONE(mInputWrapLowBox); ONE(mInputWrapHighBox); ONE(mMissingKeySubstBox);
    ONE(mMissingKeyTransposeBox); ONE(mInQuantizeBox); ONE(mQuantizeToleranceBox); ONE(mLatchBox);
    ONE(mNotesOffButton); ONE(mArpEngineTitle); ONE(mStepsBox); ONE(mSyncBox); ONE(mScaleRootBox);
    ONE(mGateTimeBox); ONE(mSwingBox); ONE(mScaleBox); ONE(mRestartOnBox); ONE(mFixedKeyBox);
    ONE(mScaleModeBox); ONE(mOutputVelocityBox); ONE(mDrumLaneTitle); ONE(mDrumLaneBox); ONE(mDrumActiveCheck);
    ONE(mDrumVeloAmpCheck); ONE(mDrumSoloCheck); ONE(mDrumRandVeloBox); ONE(mDrumRandStartBox);
    ONE(mDrumVeloAmpBox); ONE(mDrumBaseVeloBox); ONE(mDrumNotesLabel); ONE(mDrumNotesRow); ONE(mDrumNotesMark);
    ONE(mDrumChanceBox); ONE(mDrumRollBox); ONE(mDrumArrow); ONE(mStrumTitle); ONE(mChordVoicingBox);
    ONE(mPalmMuteBox); ONE(mPalmMuteChannelBox); ONE(mChuckModeBox); ONE(mChuckValueBox); ONE(mStrumSpeedBox);
    ONE(mStrumSpeedRandBox); ONE(mVeloSpreadBox); ONE(mVeloSpreadRandBox); ONE(mStringsHitRandBox);
    ONE(mCapoBox); ONE(mStrumVeloAmpBox); ONE(mStrumBaseVeloBox); ONE(mOutputFilterTitle);
    ONE(mTransposeOctBox); ONE(mTransposeBox); ONE(mOutputWrapLowBox); ONE(mOutputWrapHighBox);
    ONE(mRandVelocityBox); ONE(mRandGateBox); ONE(mRandStartBox); ONE(mChainsTitle); ONE(mNumChainsBox);
    ONE(mSendBankMsgBox); ONE(mChainQuantizeBox); ONE(mChainRestartCheck); ONE(mMidiRoutingTitle);
    ONE(mMidiInChannelBox); ONE(mMidiOutChannelBox); ONE(mMidiThruBox); ONE(mMidiFiltersTitle);
    ONE(mProgChangeFilterBox); ONE(mPitchBendFilterBox); ONE(mModWheelFilterBox); ONE(mAftertouchFilterBox);
    ONE(mSustainFilterBox); ONE(mSustainPolarityBox); ONE(mOtherCcFilterBox); ONE(mTimingTitle);
    ONE(mSampleAccurateBox); ONE(mClockOffsetBox); ONE(mGuiTitle); ONE(mColorSchemeBox); ONE(mGuiScaleBox);
    ONE(mOctaveNumberingBox); ONE(mMatrixRangeBox); ONE(mStepLedBar); ONE(mPageLedBar);
    ONE(mPlayingPageLedBar); ONE(mMatrixEditor); ONE(mMenuButton); ONE(mMainLabel); ONE(mPatternPageBox);
    ONE(mAutoScrollCheck); ONE(mPageLockCheck); ONE(mShiftLeftButton); ONE(mShiftRightButton);
    ONE(mPatternShiftLabel); ONE(mCurrentChainBox); ONE(mNextChainBox); ONE(mVariationBox);
    ONE(mConditionsButton); ONE(mProgSeqRow); ONE(mProgSeqTitle); ONE(mChainNameEdit); ONE(mConditionLabel1);
    ONE(mConditionLabel2); ONE(mSendVolumeBox); ONE(mSendBankBox); ONE(mSendPatchBox); ONE(mAuthorNameLabel);
    ONE(mAuthorLinkLabel); ONE(mAuthorNoteLabel);
    MANY(mLinkLeds); MANY(mRoutingInstanceLabels); MANY(mClockColumnLabels); MANY(mFixedInputKeyBoxes);
    MANY(mLaneBars); MANY(mPageLabels); MANY(mChainArrows); MANY(mVariationDots); MANY(mVariationLabels);
    MANY(mInfoLabels);
    // clang-format on
#undef ONE
#undef MANY
    for (int k = 0; k < 5; ++k)
        for (int cond = 0; cond < 2; ++cond)
            add("mConditionBoxes[" + std::to_string(k) + "][" + std::to_string(cond) + "]",
                c.mConditionBoxes[k][cond]);
    return entries;
}

// The control's place in the graphics' control list, -1 when it is not attached.
int IndexOf(const IGraphics& graphics, const IControl* control) {
    for (int i = 0; i < graphics.NControls(); ++i)
        if (graphics.GetControl(i) == control) return i;
    return -1;
}

// Box k of a row of value boxes or of a lane's row.
IKorvDragBox* RowBox(IControl* row, int k) {
    if (auto* line = dynamic_cast<IKorvDragBoxLine*>(row))
        return k < line->BoxCount() ? &line->Box(k) : nullptr;
    if (auto* lane = dynamic_cast<IKorvDragBoxBar*>(row))
        return k < lane->Line().BoxCount() ? &lane->Line().Box(k) : nullptr;
    return nullptr;
}

} // namespace

TEST_F(EditorTest, EveryControlIsMadeBoundAndAttachedAsTheTableSays) {
    Open();
    const std::map<std::string, IControl*> entries = Entries(C());
    EXPECT_EQ(entries.size(), kExpectedControlCount);
    int lastIndex = -1;
    size_t unattached = 0;
    for (const ExpectedBinding& e : kExpectedBindings) {
        SCOPED_TRACE(e.entry);
        const auto found = entries.find(e.entry);
        ASSERT_NE(found, entries.end());
        IControl* control = found->second;
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(std::type_index(typeid(*control)), kClassTypes[int(e.cls)]);
        EXPECT_EQ(control->binding.paramIdx, e.param);
        EXPECT_EQ(control->binding.count, e.count);
        EXPECT_EQ(control->binding.stride, e.stride);
        EXPECT_EQ(control->subIndex, e.subIndex);
        EXPECT_EQ(control->pageMask, e.pageMask);
        EXPECT_EQ(control->modeMask, e.modeMask);
        const int index = IndexOf(*graphics, control);
        EXPECT_EQ(index >= 0, e.registered);
        if (index < 0) {
            ++unattached;
            continue;
        }
        // Attached in the order of construction, each right after it was made.
        EXPECT_GT(index, lastIndex);
        lastIndex = index;
        EXPECT_EQ(control->panelId, e.panelId);
        if (e.param >= 0) {
            const auto& bound = graphics->ControlsForParam(e.param);
            EXPECT_NE(std::find(bound.begin(), bound.end(), control), bound.end());
        }
    }
    EXPECT_EQ(unattached, kExpectedUnattachedCount);

    for (const ExpectedBoxRow& row : kExpectedBoxRows) {
        SCOPED_TRACE(row.entry);
        IControl* owner = entries.at(row.entry);
        ASSERT_EQ(RowBox(owner, row.boxCount), nullptr) << "more boxes than the table";
        for (int k = 0; k < row.boxCount; ++k) {
            SCOPED_TRACE(k);
            IKorvDragBox* box = RowBox(owner, k);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->binding.paramIdx, row.sameParam ? row.firstParam : row.firstParam + k);
            EXPECT_EQ(box->binding.count, row.count);
            EXPECT_EQ(box->binding.stride, row.stride);
            EXPECT_EQ(box->subIndex, -1); // the layout numbers the routing boxes
            EXPECT_EQ(box->pageMask, row.pageMask);
            EXPECT_EQ(box->modeMask, row.modeMask);
            EXPECT_EQ(box->panelId, row.panelId);
            EXPECT_GE(IndexOf(*graphics, box), 0);
        }
    }
}

// The state a build leaves, for the operation mode the current instance has: the start pages,
// the mode bit (the arpeggiator's for a mode outside 1..4), the mode back as it was, the storage
// marks of the mode blocks taken from their own modes' rows, and what stays hidden until the
// program sequence is first refreshed.
TEST_F(EditorTest, ABuildLeavesTheStartPagesTheModeBitAndTheModeInEffect) {
    const struct {
        int mode;
        int modeMask;
    } cases[] = {{1, 1}, {2, 2}, {3, 4}, {4, 8}, {0, 1}, {9, 1}, {-7, 1}};
    InstanceModel& current = plug->Current();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        current.opMode = int8_t(c.mode);
        IGraphics built(plug.get(), 964, 671);
        EditorWindow editor(*plug);
        editor.BuildControls(built);
        const EditorControls& e = editor.Controls();
        EXPECT_EQ(built.pageMask, 307);
        EXPECT_EQ(built.modeMask, c.modeMask);
        EXPECT_EQ(current.opMode, c.mode);

        auto drums = std::make_unique<InstanceModel>(current),
             strum = std::make_unique<InstanceModel>(current);
        drums->opMode = 3;
        strum->opMode = 4;
        EXPECT_EQ(e.mDrumLaneBox->Mark().storageClass, GetParamDef(*drums, kParamDrumLaneSelected).storage);
        EXPECT_EQ(e.mDrumRandVeloBox->Mark().storageClass,
                  GetParamDef(*drums, DrumParam(0, kDrumRandomizeVelocity)).storage);
        EXPECT_EQ(e.mDrumNotesMark->storageClass, GetParamDefStatic(DrumParam(0, kDrumNote1)).storage);
        EXPECT_EQ(e.mChordVoicingBox->Mark().storageClass,
                  GetParamDef(*strum, GuitarParam(kGuitarChordVoicing)).storage);
        EXPECT_EQ(e.mStepsBox->Mark().storageClass, GetParamDef(current, kParamSteps).storage);

        EXPECT_TRUE(e.mChainArrows[0]->visible);
        EXPECT_TRUE(e.mChainArrows[4]->visible);
        for (int k = 1; k <= 3; ++k) EXPECT_FALSE(e.mChainArrows[k]->visible) << k;
        for (int k = 0; k < 3; ++k) {
            EXPECT_FALSE(e.mVariationDots[k]->visible) << k;
            EXPECT_FALSE(e.mVariationLabels[k]->visible) << k;
        }
        EXPECT_FALSE(e.mConditionsButton->visible);
        EXPECT_TRUE(e.mPageLabels[0]->highlight);
        EXPECT_FALSE(e.mPageLabels[1]->highlight);
        EXPECT_EQ(e.mPageLedBar->LitLed(), 0);
        EXPECT_EQ(e.mMatrixEditor->MatrixEditor_BaseParam(), LaneParam(2, 0));
    }
    current.opMode = 1;
    // In the arpeggiator's rows the mode blocks' indices stand for other parameters, so the
    // marks above really came from the drum and strum rows.
    auto strum = std::make_unique<InstanceModel>(current);
    strum->opMode = 4;
    EXPECT_NE(GetParamDef(current, kParamDrumLaneSelected).storage,
              GetParamDefStatic(kParamDrumLaneSelected).storage);
    EXPECT_NE(GetParamDef(current, GuitarParam(kGuitarChordVoicing)).storage,
              GetParamDef(*strum, GuitarParam(kGuitarChordVoicing)).storage);
}

// Without a skins folder only the built-in skin is listed: the skin parameter reaches 0 only.
// The editor opened shows the window background alone until the controls have places.
TEST_F(EditorTest, TheOpenEditorShowsTheBackgroundOverTheWindowAndOnlyTheBuiltInSkin) {
    Open();
    EXPECT_EQ(GetParamDef(plug->Current(), kParamGuiSkin).max, 0);
    const IKorvBGPanel* background = C().mBackgroundPanel;
    EXPECT_EQ(graphics->GetControl(0), background);
    EXPECT_EQ(background->drawRect, (IRECT{0, 0, graphics->Width() - 1, graphics->Height() - 1}));
    EXPECT_TRUE(background->visible);
    for (int i = 1; i < graphics->NControls(); ++i) EXPECT_FALSE(graphics->GetControl(i)->visible) << i;

    // As drawn: the background's colour over every pixel.
    graphics->drawingEnabled = true;
    ASSERT_TRUE(graphics->PaintDirtyControls({0, 0, graphics->Width() - 1, graphics->Height() - 1}));
    const std::filesystem::path folder = std::filesystem::current_path() / "editor-renders";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(WritePng((folder / "open-editor.png").string(), graphics->BackBuffer().View()));
    uint8_t corner[4], middle[4];
    graphics->ReadPixelRGBA(corner, 0, 0);
    graphics->ReadPixelRGBA(middle, 500, 300);
    EXPECT_EQ(std::vector<uint8_t>(corner, corner + 4), std::vector<uint8_t>(middle, middle + 4));
}

// The editor is built once: closing and opening again keeps every control, and the main
// object's end frees them all (the sanitizer build checks for leaks).
TEST_F(EditorTest, ClosingAndOpeningAgainKeepsTheOneEditor) {
    Open();
    const int count = graphics->NControls();
    const IKorvMatrixEditor* matrix = C().mMatrixEditor;
    plug->OnEditorClosing();
    plug->CloseEditor();
    plug->OpenEditor(nullptr);
    EXPECT_EQ(plug->GetGraphics(), graphics);
    EXPECT_EQ(graphics->NControls(), count);
    EXPECT_EQ(C().mMatrixEditor, matrix);
    plug->OnEditorClosing();
    plug->CloseEditor();
    plug.reset();
}
