/*
 * Turns the editor's control table into a map from member name to control pointer, so that tests
 * can reach the controls by name. One local helper makes each insertion, and two macros feed it,
 * one for single members and one for arrays, while the two-dimensional condition boxes get a loop
 * of their own. The control headers are needed because a pointer converts to IControl* only where
 * its class is fully defined. The map holds copies of the pointers, so it neither owns the
 * controls nor follows later changes to the table.
 */
#pragma once
// Every entry of the editor's control table by the name the expected tables use.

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
#include "editor/EditorControls.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>

// Every entry of the table by its name, arrays as "name[k]" and "name[k][c]".
inline std::map<std::string, IControl*> Entries(const EditorControls& c) {
    std::map<std::string, IControl*> entries;
    auto add = [&entries](const std::string& name, IControl* control) {
        // emplace leaves an existing entry alone and reports false, so a member listed twice fails
        // the running test with its name and the first entry stays. The failure is not fatal, so
        // the rest is still collected. A null pointer is stored like any other.
        EXPECT_TRUE(entries.emplace(name, control).second) << name;
    };
// The key is the member's own spelling: ONE(mStepsBox) becomes add("mStepsBox", c.mStepsBox), so
// renaming a member changes its key too. Both macros rely on the local names add and c.
#define ONE(m) add(#m, c.m)
// std::size takes the length from the array itself, so a longer array needs no change here. The
// index lives inside its for statement, which lets the macro be repeated in one scope.
#define MANY(m)                                                                                              \
    for (size_t k = 0; k < std::size(c.m); ++k) add(std::string(#m) + "[" + std::to_string(k) + "]", c.m[k])
    // clang-format off
    ONE(mTopStripPanel); ONE(mMidiInPortBox); ONE(mMidiOutPortBox); ONE(mRxLabel); ONE(mTxLabel);
    ONE(mSyncLabel); ONE(mSysexSyncLabel); ONE(mSendButton); ONE(mReceiveButton); ONE(mPlayButton);
    ONE(mMetaChainBox); ONE(mMetaChainNameEdit); ONE(mMetaChainHintLabel); ONE(mMetaChainRow);
    ONE(mInstanceBar); ONE(mInstanceBox); ONE(mInstanceNameEdit); ONE(mRoutingTitle); ONE(mRoutingInputLabel);
    ONE(mRoutingInChanLabel); ONE(mRoutingOutputLabel); ONE(mRoutingOutChanLabel); ONE(mRoutingInPortRow);
    ONE(mRoutingInChanRow); ONE(mRoutingOutPortRow); ONE(mRoutingOutChanRow); ONE(mClockTitle); ONE(mTempoBox);
    // A row is one entry; the boxes reached through its Box(k) get none of their own.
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
    // mConditionLabel1 and mConditionLabel2 are separate members, so the digit belongs to the name
    // and no brackets are added.
    ONE(mConditionsButton); ONE(mProgSeqRow); ONE(mProgSeqTitle); ONE(mChainNameEdit); ONE(mConditionLabel1);
    ONE(mConditionLabel2); ONE(mSendVolumeBox); ONE(mSendBankBox); ONE(mSendPatchBox); ONE(mAuthorNameLabel);
    ONE(mAuthorLinkLabel); ONE(mAuthorNoteLabel);
    MANY(mLinkLeds); MANY(mRoutingInstanceLabels); MANY(mClockColumnLabels); MANY(mFixedInputKeyBoxes);
    MANY(mLaneBars); MANY(mPageLabels); MANY(mChainArrows); MANY(mVariationDots); MANY(mVariationLabels);
    MANY(mInfoLabels);
    // clang-format on
#undef ONE
#undef MANY
    // MANY does not fit here: its c.m[k] would be a row of pointers, not one control. The bounds
    // are written out and must agree with the array; they give ten entries, from
    // "mConditionBoxes[0][0]" to "mConditionBoxes[4][1]".
    for (int k = 0; k < 5; ++k)
        for (int cond = 0; cond < 2; ++cond)
            add("mConditionBoxes[" + std::to_string(k) + "][" + std::to_string(cond) + "]",
                c.mConditionBoxes[k][cond]);
    // Keys sort as text, so "mInfoLabels[10]" comes before "mInfoLabels[2]" when the map is
    // walked.
    return entries;
}
