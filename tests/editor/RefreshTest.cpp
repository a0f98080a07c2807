// The open editor following the model: after a user's edit, an edit from the unit, a transfer, a
// file load, and an instance or mode switch the controls show the new state (texts, highlights,
// places, what is shown and what is marked for repaint); bad lanes, pages, chains, variations,
// meta-chains and instances from files or the unit address nothing outside their tables; with the
// editor closed nothing is touched.

#include "EditorFixture.h"

#include "controls/IKorvArrow.h"
#include "controls/IKorvBarLabel.h"
#include "controls/IKorvBlockLabel.h"
#include "controls/IKorvButton.h"
#include "controls/IKorvCheckBox.h"
#include "controls/IKorvCircle.h"
#include "controls/IKorvDragBoxBar.h"
#include "controls/IKorvDragBoxBt.h"
#include "controls/IKorvDragBoxLine.h"
#include "controls/IKorvEdit.h"
#include "controls/IKorvLED.h"
#include "controls/IKorvLEDBar.h"
#include "controls/IKorvLEDButtonBar.h"
#include "controls/IKorvLabel.h"
#include "controls/IKorvMatrixEditor.h"
#include "controls/IKorvPanel.h"
#include "controls/PageBits.h"
#include "model/ParamAccess.h"
#include "model/ParamChange.h"
#include "model/ParamNames.h"
#include "model/ParamTable.h"
#include "model/PlayState.h"
#include "model/ProgramOps.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

bool Dirty(const IControl* control) {
    return control->DirtyState() != kControlClean;
}

std::string Text(const IKorvLabel* label) {
    return label->Text();
}

class RefreshTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        Open();
        Clean();
    }

    // Every registered control clean, as after a paint pass.
    void Clean() {
        for (int i = 0; i < graphics->NControls(); ++i) graphics->GetControl(i)->MarkClean();
    }
    // What a drag or wheel step on a value box stores: the value, then the change with refresh,
    // info line and sending.
    void UserSets(IKorvDragBoxBt* box, int value) {
        box->Box().callbacks.setParam(box->Box().binding.paramIdx, box->Box().subIndex, value);
    }
    // A frame from the unit, handed to the link.
    void FromUnit(uint8_t command, std::vector<uint8_t> payload, uint8_t instance = 0) {
        unit.SendFrame(command, instance, payload);
        Pump();
    }
    void UnitSetsParam(int index, int value) {
        FromUnit(kCmdParamValue, {uint8_t(index >> 8), uint8_t(index & 255), uint8_t(value)});
    }
    InstanceModel& Current() { return plug->Current(); }
    IRECT Rect(int left, int top, int width, int height) const {
        return {left, top, left + width - 1, top + height - 1};
    }
};

// ---- user edits

TEST_F(RefreshTest, AUserEditMarksItsBoxAndWritesTheInfoLine) {
    const struct {
        IKorvDragBoxBt* EditorControls::*box;
        int value;
        const char* info;
    } cases[] = {
        {&EditorControls::mGateTimeBox, 90, "041: Gate = 90 / 91"},
        {&EditorControls::mGateTimeBox, 1, "041: Gate = 1 / 0"},
        {&EditorControls::mGateTimeBox, 125, "041: Gate = 125 / 126"},
        {&EditorControls::mStepsBox, 64, "040: Steps = 64 / 126"},
        {&EditorControls::mStepsBox, 10, "040: Steps = 10 / 20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.info);
        Clean();
        IKorvDragBoxBt* box = window->Controls().*c.box;
        UserSets(box, c.value);
        EXPECT_EQ(Text(C().mInfoLabels[6]), c.info);
        EXPECT_TRUE(Dirty(C().mInfoLabels[6]));
        EXPECT_TRUE(Dirty(box));
    }
    // 10 steps: on the first page of every lane the boxes of steps 10 to 15 are greyed.
    for (IKorvDragBoxBar* lane : C().mLaneBars) {
        EXPECT_EQ(lane->Line().Steps(), 10);
        EXPECT_FALSE(lane->Line().Box(9).greyed);
        EXPECT_TRUE(lane->Line().Box(10).greyed);
    }
    EXPECT_TRUE(Dirty(C().mMatrixEditor));
}

// The chain panel by the chain and variation in effect, as the user chooses them (the link is
// off, so the switches happen at once).
TEST_F(RefreshTest, TheChainPanelFollowsTheChainAndVariationInEffect) {
    InstanceModel& m = Current();
    for (ChainVariation& v : m.chains[2].variations) {
        v.conditions[0].input = v.conditions[1].input = -1;
        v.programs[0] = -1;
    }
    m.chains[2].variations[1].programs[0] = 3; // only variation 2 is in use
    std::snprintf(m.chains[2].name, kNameSize, "verse");

    // No chain.
    EXPECT_EQ(Text(C().mProgSeqTitle), "program sequence");
    EXPECT_STREQ(C().mChainNameEdit->Text(), "- no chain -");
    EXPECT_TRUE(C().mChainNameEdit->visible);
    EXPECT_FALSE(C().mConditionsButton->visible);
    EXPECT_FALSE(C().mVariationDots[0]->visible);
    EXPECT_FALSE(C().mChainArrows[2]->visible);

    UserSets(C().mCurrentChainBox, 2);
    EXPECT_EQ(m.ChainInEffect(), 2);
    EXPECT_EQ(Text(C().mProgSeqTitle), "prog. seq. for chain 3 / default variation");
    EXPECT_STREQ(C().mChainNameEdit->Text(), "verse");
    EXPECT_TRUE(C().mChainNameEdit->visible);
    EXPECT_FALSE(C().mConditionsButton->visible);
    EXPECT_FALSE(C().mConditionLabel1->visible);
    for (int v = 0; v < 3; ++v) {
        EXPECT_TRUE(C().mVariationDots[v]->visible) << v;
        EXPECT_TRUE(C().mVariationLabels[v]->visible) << v;
        EXPECT_EQ(C().mVariationDots[v]->Filled(), v == 1) << v;
    }
    EXPECT_FALSE(C().mChainArrows[1]->visible);
    EXPECT_TRUE(C().mChainArrows[2]->visible);
    EXPECT_FALSE(C().mChainArrows[3]->visible);
    EXPECT_FALSE(C().mSendBankBox->greyed);
    EXPECT_TRUE(Dirty(C().mChainPanel));

    Clean();
    UserSets(C().mVariationBox, 1);
    EXPECT_EQ(Text(C().mProgSeqTitle), "prog. seq. for chain 3 / variation 2");
    EXPECT_FALSE(C().mChainNameEdit->visible);
    EXPECT_TRUE(C().mConditionsButton->visible);
    EXPECT_STREQ(C().mConditionsButton->Caption(), "cond >>");
    for (int v = 0; v < 3; ++v) EXPECT_FALSE(C().mVariationDots[v]->visible) << v;
    EXPECT_TRUE(C().mChainArrows[1]->visible);
    EXPECT_TRUE(C().mChainArrows[2]->visible);
    EXPECT_TRUE(C().mChainArrows[3]->visible);
    for (IKorvDragBoxBt* box : {C().mSendBankBox, C().mSendPatchBox, C().mSendVolumeBox})
        EXPECT_TRUE(box->greyed);
    // Neither condition is set: the first text alone, on the middle line.
    EXPECT_TRUE(C().mConditionLabel1->visible);
    EXPECT_EQ(Text(C().mConditionLabel1), "- no condition -");
    EXPECT_EQ(Text(C().mConditionLabel2), "");
    EXPECT_EQ(C().mConditionLabel1->drawRect.top, 585);
    EXPECT_TRUE(Dirty(C().mChainPanel));
    EXPECT_NE(graphics->pageMask & kPageProgSeq, 0);
    EXPECT_EQ(graphics->pageMask & kPageConditions, 0);

    // A second condition: both texts, on the upper and the lower line.
    UserSets(C().mConditionBoxes[0][1], 1);
    Editor().RefreshProgramSequencePanel();
    EXPECT_EQ(Text(C().mConditionLabel1), "- no condition -");
    ASSERT_FALSE(Text(C().mConditionLabel2).empty());
    EXPECT_NE(Text(C().mConditionLabel2)[0], '-');
    EXPECT_EQ(C().mConditionLabel1->drawRect.top, 578);
    EXPECT_EQ(C().mConditionLabel2->drawRect.top, 590);

    UserSets(C().mCurrentChainBox, -1);
    EXPECT_EQ(Text(C().mProgSeqTitle), "program sequence");
    EXPECT_STREQ(C().mChainNameEdit->Text(), "- no chain -");
    EXPECT_FALSE(C().mConditionsButton->visible);
    EXPECT_FALSE(C().mSendBankBox->greyed);
}

// The value boxes of a condition stand for its operator: three values, one, or a range.
TEST_F(RefreshTest, TheConditionValueBoxesFollowTheirOperator) {
    UserSets(C().mCurrentChainBox, 2);
    UserSets(C().mVariationBox, 0);
    IMouseMods left{};
    left.left = true;
    C().mConditionsButton->MouseDown(0, 0, &left); // "cond >>": the conditions page
    ASSERT_EQ(Current().showConditions, 1);
    EXPECT_STREQ(C().mConditionsButton->Caption(), "cond <<");
    EXPECT_EQ(graphics->pageMask & kPageProgSeq, 0);
    EXPECT_NE(graphics->pageMask & kPageConditions, 0);

    const struct {
        int op;
        IRECT place[3]; // value boxes 1 to 3; an empty one is hidden
        const char* captions[3];
    } cases[] = {
        {0,
         {Rect(573, 573, 59, 28), Rect(636, 573, 59, 28), Rect(699, 573, 59, 28)},
         {"value 1", "value 2", "value 3"}},
        {2, {Rect(667, 573, 91, 28), {}, {}}, {"value", "", ""}},
        {5, {Rect(573, 573, 90, 28), Rect(667, 573, 91, 28), {}}, {"value from", "to", ""}},
        {1,
         {Rect(573, 573, 59, 28), Rect(636, 573, 59, 28), Rect(699, 573, 59, 28)},
         {"value 1", "value 2", "value 3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("operator " + std::to_string(c.op));
        Clean();
        UserSets(C().mConditionBoxes[1][0], c.op);
        ASSERT_EQ(Value(-1, kParamCondOperator1), c.op);
        for (int k = 0; k < 3; ++k) {
            IKorvDragBoxBt* box = C().mConditionBoxes[2 + k][0];
            const bool shown = !c.place[k].IsEmpty();
            EXPECT_EQ(box->visible, shown) << k;
            EXPECT_EQ(box->Caption().visible, shown) << k;
            if (!shown) continue;
            EXPECT_EQ(box->drawRect, c.place[k]) << k;
            EXPECT_STREQ(box->Caption().Text(), c.captions[k]) << k;
        }
        EXPECT_TRUE(Dirty(C().mChainPanel));
    }
    // The second condition stands 195 pixels further right.
    UserSets(C().mConditionBoxes[1][1], 4);
    EXPECT_EQ(C().mConditionBoxes[2][1]->drawRect, Rect(768, 573, 90, 28));
    EXPECT_EQ(C().mConditionBoxes[3][1]->drawRect, Rect(862, 573, 91, 28));
    EXPECT_FALSE(C().mConditionBoxes[4][1]->visible);
}

// ---- edits from the unit

TEST_F(RefreshTest, TheUnitsEditsShowInTheEditor) {
    LinkOn();
    // A parameter: its box is repainted, and shows the new value.
    Clean();
    UnitSetsParam(kParamGate, 60);
    EXPECT_TRUE(Dirty(C().mGateTimeBox));
    EXPECT_EQ(Value(-1, kParamGate), 60);

    // A step of the lane the matrix editor shows.
    Editor().SelectLane(0, kLaneKeySelect);
    Clean();
    UnitSetsParam(LaneParam(kLaneKeySelect, 3), 4);
    EXPECT_TRUE(Dirty(C().mMatrixEditor));
    EXPECT_TRUE(Dirty(&C().mLaneBars[kLaneKeySelect]->Line().Box(3)));

    // A program select, also in a bank of eight programs.
    FromUnit(kCmdProgramSelect, {4});
    EXPECT_EQ(Text(C().mProgramNumberLabel), "05 / 128");
    EXPECT_STREQ(C().mProgramNameEdit->Text(), Current().programNames[4]);
    UnitSetsParam(kParamNumPrograms, 0);
    FromUnit(kCmdProgramSelect, {0});
    EXPECT_EQ(Text(C().mProgramNumberLabel), "01 / 08");

    // A chain switch, and the unit's program-sequence position.
    FromUnit(kCmdPlayingChain, {2, 1});
    EXPECT_EQ(Text(C().mProgSeqTitle), "prog. seq. for chain 3 / variation 2");
    EXPECT_FALSE(C().mChainNameEdit->visible);
    FromUnit(kCmdProgSeqPosition, {3});
    EXPECT_TRUE(C().mProgSeqRow->Box(3).selected);
    FromUnit(kCmdProgSeqPosition, {5});
    EXPECT_FALSE(C().mProgSeqRow->Box(3).selected);
    EXPECT_TRUE(C().mProgSeqRow->Box(5).selected);
    FromUnit(kCmdProgSeqPosition, {0xFF});
    EXPECT_FALSE(C().mProgSeqRow->Box(5).selected);

    // The unit's transport.
    FromUnit(kCmdPlayState, {1});
    EXPECT_STREQ(C().mPlayButton->Caption(), "STOP");
    FromUnit(kCmdPlayState, {0});
    EXPECT_STREQ(C().mPlayButton->Caption(), "PLAY");
}

// A condition operator the unit changes while the program sequence is shown turns the panel to
// the conditions, with the toggle.
TEST_F(RefreshTest, AConditionOperatorFromTheUnitShowsTheConditions) {
    UserSets(C().mCurrentChainBox, 2);
    UserSets(C().mVariationBox, 0);
    LinkOn();
    ASSERT_EQ(Current().showConditions, 0);
    UnitSetsParam(kParamCondOperator1, 2);
    EXPECT_EQ(Current().showConditions, 1);
    EXPECT_STREQ(C().mConditionsButton->Caption(), "cond <<");
    EXPECT_NE(graphics->pageMask & kPageConditions, 0);
    EXPECT_EQ(graphics->pageMask & kPageProgSeq, 0);
    EXPECT_FALSE(C().mConditionBoxes[3][0]->visible);
    Editor().RefreshProgramSequencePanel(); // the next refresh keeps the conditions
    EXPECT_NE(graphics->pageMask & kPageConditions, 0);
}

// A pending chain or variation switch marks its box while a step plays with a quantize point.
TEST_F(RefreshTest, APendingSwitchHighlightsTheChainOrVariationBox) {
    InstanceModel& m = Current();
    const struct {
        int selected, playing, step, quantize, restart;
        bool pending;
    } chains[] = {
        {2, 1, 5, 3, 0, true},   // another chain waits
        {2, 2, 5, 3, 1, true},   // the same chain waits to restart
        {2, 2, 5, 3, 0, false},  // nothing waits
        {2, 1, -1, 3, 0, false}, // nothing plays
        {2, 1, 5, 0, 0, false},  // no quantize point
        {-1, 1, 5, 3, 0, false}, // no chain chosen
        {2, 40, 5, 3, 0, true},  // a chain byte beyond the table is no chain in effect
    };
    for (const auto& c : chains) {
        SCOPED_TRACE(std::to_string(c.selected) + " " + std::to_string(c.playing));
        m.bank.bytes[kBankCurrentChain] = int8_t(c.selected);
        m.playingChain = int8_t(c.playing);
        m.playingStep = int8_t(c.step);
        m.bank.bytes[kBankChainQuantize] = int8_t(c.quantize);
        m.chainRestartPending = uint8_t(c.restart);
        Clean();
        C().mCurrentChainBox->Box().MarkClean();
        const bool before = C().mCurrentChainBox->queuedHighlight;
        Editor().RefreshParamControls(kParamCurrentChain);
        EXPECT_EQ(C().mCurrentChainBox->queuedHighlight, c.pending);
        EXPECT_EQ(C().mCurrentChainBox->Box().selected, c.pending);
        EXPECT_EQ(Dirty(&C().mCurrentChainBox->Box()), before != c.pending);
    }
    m.playingChain = 1;
    m.bank.bytes[kBankInputQuantize] = 2;
    m.playingVariation = -1;
    m.bank.bytes[kBankChainVariation] = 0;
    Editor().RefreshParamControls(kParamChainVariation);
    EXPECT_TRUE(C().mVariationBox->queuedHighlight);
    m.playingVariation = 0;
    Editor().RefreshParamControls(kParamChainVariation);
    EXPECT_FALSE(C().mVariationBox->queuedHighlight);
    EXPECT_FALSE(C().mVariationBox->Box().selected);
}

// ---- transfers and files

TEST_F(RefreshTest, ABankFromTheUnitOrAFileShowsInTheHeader) {
    LinkOn();
    InstanceModel& m = Current();
    Program_Select(m, 6, 0);
    std::snprintf(m.programNames[6], kNameSize, "sent");
    link.Transfers().Link_SendBank();
    Pump();
    std::snprintf(m.programNames[6], kNameSize, "changed here");
    Editor().RefreshProgramName();
    ASSERT_STREQ(C().mProgramNameEdit->Text(), "changed here");
    Clean();
    link.Transfers().Link_RequestBank();
    Pump();
    EXPECT_STREQ(C().mProgramNameEdit->Text(), "sent");
    EXPECT_EQ(Text(C().mProgramNumberLabel), "07 / 128");
    EXPECT_TRUE(Dirty(C().mBlockPanel));

    const std::string path = (std::filesystem::temp_directory_path() / "korvel-refresh-test.fxb").string();
    ASSERT_FALSE(plug->SaveBankToPath(path.c_str()));
    std::snprintf(m.programNames[6], kNameSize, "changed again");
    Program_Select(m, 2, 0);
    Editor().RefreshProgramHeader(false);
    ASSERT_EQ(Text(C().mProgramNumberLabel), "03 / 128");
    ASSERT_FALSE(plug->LoadBankFromPath(path.c_str()));
    std::filesystem::remove(path);
    EXPECT_EQ(Text(C().mProgramNumberLabel), "07 / 128");
    EXPECT_STREQ(C().mProgramNameEdit->Text(), "sent");
}

// A chain count below 1 in a bank file would make "no chain" a direct program; it loads as 1.
TEST_F(RefreshTest, ABankFileWithAChainCountBelowOneSelectsNoProgram) {
    InstanceModel& m = Current();
    Program_Select(m, 3, 0);
    m.bank.bytes[kBankNumChains] = -5;
    const std::string path = (std::filesystem::temp_directory_path() / "korvel-refresh-chains.fxb").string();
    ASSERT_FALSE(plug->SaveBankToPath(path.c_str()));
    ASSERT_FALSE(plug->LoadBankFromPath(path.c_str()));
    std::filesystem::remove(path);
    EXPECT_EQ(m.Bank(kBankNumChains), 1);
    EXPECT_EQ(m.playingChain, -1);
    EXPECT_EQ(m.currentProgram, 3);
    EXPECT_EQ(Text(C().mProgramNumberLabel), "04 / 128");
    EXPECT_EQ(Text(C().mProgSeqTitle), "program sequence");
}

// ---- instance and mode switches

TEST_F(RefreshTest, AnInstanceSwitchShowsTheNewInstance) {
    std::snprintf(InstanceNameTable().names[3], kInstanceNameSize, "Bass");
    Program_Select(Inst(3), 9, 0);
    UserSets(C().mInstanceBox, 3);
    EXPECT_EQ(&Current(), &Inst(3));
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(C().mRoutingInstanceLabels[k]->highlight, k == 3) << k;
        EXPECT_EQ(C().mInstanceBar->Button(k)->selected, k == 3) << k;
    }
    EXPECT_EQ(C().mInstanceBar->currentInstance, 3);
    EXPECT_STREQ(C().mInstanceNameEdit->Text(), "Bass");
    EXPECT_EQ(Text(C().mProgramNumberLabel), "10 / 128");

    // Solo on: the current instance's button reads "[S]".
    SetParamValue(Current(), kParamSoloMode, 0, 1, false);
    ApplyParamChange(Current(), kParamSoloMode, kChangeRefresh);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(C().mInstanceBar->Button(k)->soloMark, k == 3) << k;
    SetParamValue(Current(), kParamSoloMode, 0, 0, false);
    ApplyParamChange(Current(), kParamSoloMode, kChangeRefresh);
    for (int k = 0; k < 8; ++k) EXPECT_FALSE(C().mInstanceBar->Button(k)->soloMark) << k;
}

TEST_F(RefreshTest, TheGateLaneTitleFollowsItsLaneModeInTheArpeggiatorModesOnly) {
    const char* const titles[] = {"GATE TIME", "CHANNEL", "CHANCE"};
    for (int mode = 0; mode < 3; ++mode) {
        window->Callbacks().SetParam()(kParamGateLaneMode, -1, mode); // the gate lane's mark menu
        EXPECT_EQ(Text(&C().mLaneBars[kLaneGateTime]->Title().Caption()), titles[mode]);
    }
    // A lane mode byte beyond the list (as a file may hold it) still has its title.
    const ParamInfo_t row = GetParamDefStatic(kParamGateLaneMode);
    Current().CurProgramParams().bytes[row.offset] = 3;
    Editor().RefreshLaneTitle(kLaneGateTime);
    EXPECT_EQ(Text(&C().mLaneBars[kLaneGateTime]->Title().Caption()), "RATCHET");
    Current().CurProgramParams().bytes[row.offset] = 9;
    Editor().RefreshLaneTitle(kLaneGateTime);
    EXPECT_EQ(Text(&C().mLaneBars[kLaneGateTime]->Title().Caption()), "RATCHET");

    // In the drum sequencer the titles are the drum lanes'.
    UserSets(C().mOperationModeBox, kModeDrumLane);
    ASSERT_EQ(Current().opMode, kModeDrumLane);
    const std::string drum = Text(&C().mLaneBars[kLaneGateTime]->Title().Caption());
    EXPECT_EQ(drum, "5. TOMS");
    Editor().RefreshLaneTitle(kLaneGateTime);
    Editor().RefreshLaneTitle(kLaneScaleStep);
    EXPECT_EQ(Text(&C().mLaneBars[kLaneGateTime]->Title().Caption()), drum);
    EXPECT_EQ(Text(&C().mLaneBars[kLaneScaleStep]->Title().Caption()), "1. KICK");
}

// In the drum sequencer the drum-lane block shows the selected drum lane's values.
TEST_F(RefreshTest, TheDrumLaneBlockFollowsTheSelectedDrumLane) {
    UserSets(C().mOperationModeBox, kModeDrumLane);
    ASSERT_EQ(Current().opMode, kModeDrumLane);
    Clean();
    UserSets(C().mDrumLaneBox, 2);
    EXPECT_EQ(C().mDrumNotesRow->Page(), 2);
    EXPECT_EQ(C().mDrumNotesRow->Box(0).binding.paramIdx, DrumParam(2, kDrumNote1));
    EXPECT_EQ(C().mDrumRandVeloBox->binding.paramIdx, DrumParam(2, kDrumRandomizeVelocity));
    EXPECT_EQ(C().mDrumRandVeloBox->Box().binding.paramIdx, DrumParam(2, kDrumRandomizeVelocity));
    EXPECT_EQ(C().mDrumRollBox->Box().binding.paramIdx, DrumParam(2, kDrumRoll));
    EXPECT_EQ(C().mDrumActiveCheck->binding.paramIdx, DrumParam(2, kDrumActive));
    EXPECT_EQ(C().mDrumSoloCheck->binding.paramIdx, kParamDrumLaneSolo); // one for all lanes
    EXPECT_TRUE(Dirty(C().mDrumLaneTitle));
    EXPECT_TRUE(Dirty(C().mDrumChanceBox));
    // "Selected lane" follows, and the matrix editor shows that lane.
    EXPECT_EQ(Current().Bank(kBankSelectedLane), 2);
    EXPECT_EQ(C().mMatrixEditor->MatrixEditor_BaseParam(), LaneParam(2, 0));
}

// ---- pages, steps and lanes

TEST_F(RefreshTest, ThePlayingStepLightsItsLedsAndPageLabel) {
    InstanceModel& m = Current();
    UserSets(C().mStepsBox, 64);
    // Page scroll on: the playing step's page is shown.
    SetParamValue(m, kParamPageScroll, m.currentProgram, 1, false);
    SetPlayingStep(m, 37, kChangeRefresh);
    m.playingStep = 37;
    EXPECT_EQ(C().mPageLedBar->LitLed(), 2);
    EXPECT_EQ(C().mPlayingPageLedBar->LitLed(), 2);
    EXPECT_EQ(C().mStepLedBar->LitLed(), 5);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(C().mPageLabels[k]->highlight, k == 2) << k;
    for (IKorvDragBoxBar* lane : C().mLaneBars) EXPECT_EQ(lane->Line().Page(), 2);

    // Page scroll off with page 0 shown: no step LED, the playing page lit, no label.
    SetParamValue(m, kParamPageScroll, m.currentProgram, 0, false);
    Page_Select(m, 0, 0);
    SetPlayingStep(m, 40, kChangeRefresh);
    EXPECT_EQ(C().mPageLedBar->LitLed(), 0);
    EXPECT_EQ(C().mStepLedBar->LitLed(), -1);
    EXPECT_EQ(C().mPlayingPageLedBar->LitLed(), 2);
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(C().mPageLabels[k]->highlight) << k;
}

// The picked step LED blinks from the timer tick, through the LED bar's own blinking.
TEST_F(RefreshTest, ThePickedStepLedBlinksOnTheTimerTick) {
    LEDBar_Select(C().mStepLedBar, 3);
    const IKorvLED* led = C().mStepLedBar->Led(3);
    std::vector<bool> lit;
    for (int tick = 0; tick < 5; ++tick) {
        Tick();
        lit.push_back(led->lit);
    }
    EXPECT_EQ(lit, (std::vector<bool>{false, false, true, true, false}));
}

TEST_F(RefreshTest, SelectingALaneMovesTheStepHighlightAndTheMatrix) {
    InstanceModel& m = Current();
    m.selectedStep = 4;
    Editor().SelectLane(0, kLaneOctave);
    EXPECT_EQ(C().mMatrixEditor->MatrixEditor_BaseParam(), LaneParam(kLaneOctave, 0));
    EXPECT_EQ(m.matrixLane, kLaneOctave);
    for (int lane = 0; lane < kLaneCount; ++lane) {
        EXPECT_EQ(C().mLaneBars[lane]->SelectedStep(), lane == kLaneOctave ? 4 : -1) << lane;
        EXPECT_EQ(C().mLaneBars[lane]->Title().Led().lit, lane == kLaneOctave) << lane;
        EXPECT_EQ(C().mLaneBars[lane]->Title().Caption().highlight, lane == kLaneOctave) << lane;
    }
}

// ---- bad input from files and the unit

TEST_F(RefreshTest, LanesPagesChainsMetaChainsAndInstancesOutOfRangeAddressNothingOutside) {
    InstanceModel& m = Current();
    // A lane byte beyond the six lanes is shown as the step-type lane.
    for (int lane : {6, 77, -3}) {
        m.bank.bytes[kBankSelectedLane] = int8_t(lane);
        Editor().RefreshProgramView(m.instanceNumber);
        EXPECT_EQ(C().mMatrixEditor->MatrixEditor_BaseParam(), LaneParam(kLaneStepType, 0)) << lane;
        EXPECT_EQ(m.matrixLane, kLaneStepType) << lane;
    }
    // A page beyond the program's pages shows its last one.
    UserSets(C().mStepsBox, 32);
    for (int page : {7, -1, 100}) {
        m.shownPage = int8_t(page);
        Editor().ShowStepPage(m.instanceNumber, page);
        const int shown = page < 0 ? 0 : 1;
        EXPECT_EQ(C().mPageLedBar->LitLed(), shown) << page;
        for (IKorvDragBoxBar* lane : C().mLaneBars) EXPECT_EQ(lane->Line().Page(), shown) << page;
    }
    // A chain or variation byte beyond its table, or a direct program, is no chain in effect.
    const struct {
        int chain, variation;
        const char* title;
    } chains[] = {
        {40, 1, "program sequence"},
        {-5, 1, "program sequence"},
        {3, 7, "prog. seq. for chain 4 / default variation"},
        {3, -9, "prog. seq. for chain 4 / default variation"},
    };
    for (const auto& c : chains) {
        m.playingChain = int8_t(c.chain);
        m.playingVariation = int8_t(c.variation);
        Editor().RefreshProgramSequencePanel();
        EXPECT_EQ(Text(C().mProgSeqTitle), c.title) << c.chain << " " << c.variation;
        if (m.ChainInEffect() < 0) {
            EXPECT_STREQ(C().mChainNameEdit->Text(), "- no chain -");
        }
    }
    // A current meta-chain at or beyond the meta-chain count has no name.
    std::snprintf(MetaChainNameTable().names[1], kNameSize, "intro");
    MetaChains().count = 2;
    for (int current : {1, 2, 100, -7}) {
        MetaChains().current = int8_t(current);
        Editor().RefreshMetaChainName();
        EXPECT_STREQ(C().mMetaChainNameEdit->Text(), current == 1 ? "intro" : "- no meta-chain -") << current;
    }
    // An instance number beyond the eight names the last.
    SystemSettingsBlock().element[kParamInstance - kFirstSystemParam] = IntAsWord(12);
    Editor().RefreshForInstance();
    EXPECT_EQ(&CurrentInstance(), &Inst(7));
    EXPECT_EQ(C().mInstanceBar->currentInstance, 7);
}

// The unit's out-of-range values are refused or brought into range where they arrive.
TEST_F(RefreshTest, TheUnitsOutOfRangeValuesAreRefusedOrClamped) {
    LinkOn();
    InstanceModel& m = Current();
    UnitSetsParam(kParamSelectedLane, 40);
    EXPECT_EQ(m.Bank(kBankSelectedLane), 5);
    FromUnit(kCmdPlayingChain, {16, 0}); // beyond the chains
    FromUnit(kCmdPlayingChain, {2, 3});  // beyond the variations
    EXPECT_EQ(m.playingChain, -1);
    EXPECT_EQ(Text(C().mProgSeqTitle), "program sequence");
    UnitSetsParam(kParamCurMetaChain, 100);
    EXPECT_EQ(MetaChains().current, MetaChains().count - 1);
    FromUnit(kCmdProgSeqPosition, {8});
    for (int k = 0; k < 8; ++k) EXPECT_FALSE(C().mProgSeqRow->Box(k).selected) << k;
    // An instance beyond the eight, for the instance switch and in the snapshot.
    FromUnit(kCmdInstanceState, {9, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0, 0, 0, 1, 1}, 2);
    FromUnit(kCmdInstanceState, {0, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0, 0, 0, 1, 1}, 12);
    std::vector<uint8_t> snapshot(23, 0xFF);
    snapshot[0] = 9;
    FromUnit(kCmdStateSnapshot, snapshot);
    EXPECT_EQ(&Current(), &Inst(0));
    EXPECT_EQ(C().mInstanceBar->currentInstance, 0);
}

// ---- the editor closed

class ClosedEditorTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        plug->AttachGui(std::make_unique<IGraphics>(plug.get(), 964, 671));
        graphics = plug->GetGraphics();
        window->BuildControls(*graphics);
        plug->LayoutControls();
        for (int i = 0; i < graphics->NControls(); ++i) graphics->GetControl(i)->MarkClean();
    }
};

TEST_F(ClosedEditorTest, NoChangeTouchesAControl) {
    ASSERT_FALSE(plug->IsGuiOpen());
    const std::string number = C().mProgramNumberLabel->Text();
    const std::string title = C().mProgSeqTitle->Text();
    InstanceModel& m = plug->Current();
    Program_Select(m, 5, kChangeRefresh);
    SetParamValue(m, kParamGate, m.currentProgram, 30, false);
    ApplyParamChange(m, kParamGate, kChangeRefresh | kChangeInfo);
    SetParamValue(m, kParamCurrentChain, m.currentProgram, 2, false);
    ApplyParamChange(m, kParamCurrentChain, kChangeRefresh);
    SetPlayingStep(m, 20, kChangeRefresh);
    SetParamValue(m, kParamInstance, 0, 4, false);
    ApplyParamChange(m, kParamInstance, kChangeRefresh);
    Editor().RefreshForInstance();
    Editor().LayoutConditionValueBoxes(kParamCondOperator1, 1);
    for (int i = 0; i < graphics->NControls(); ++i)
        EXPECT_EQ(graphics->GetControl(i)->DirtyState(), kControlClean) << "control " << i;
    EXPECT_EQ(C().mProgramNumberLabel->Text(), number);
    EXPECT_EQ(C().mProgSeqTitle->Text(), title);
    EXPECT_EQ(C().mPageLedBar->LitLed(), 0);
    EXPECT_EQ(C().mInstanceBar->currentInstance, 0);
}

} // namespace
