/*
 * Checks how playback state follows the step count, the pages, the chains and the song position.
 * Most tests write raw bytes into program 0 or the bank, call one model function, and read the
 * instance's fields back, while the fixture's editor and link objects record the calls and
 * messages sent out. The page fields are derived, so UpdatePageBounds has to run after the step
 * count changes and before they are read. A chain takes effect through SetPlayingChain or
 * Chain_Select, and Chain_FollowProgram then turns it into a current program.
 */
#include "model/PlayState.h"

#include "ModelOpsFixture.h"
#include "model/ProgramOps.h"

namespace {
using PlayStateTest = ModelOpsTest;

// Writes only the byte, so pageCount and stepsOnPage stay as they were until UpdatePageBounds
// runs.
void SetSteps(InstanceModel& instance, int steps) {
    instance.CurProgramParams().bytes[kProgSteps] = static_cast<int8_t>(steps);
}

// A page holds 16 steps, and the selection keeps its column when the shown page differs from its
// own: page 3 with step 2 selected gives 3 * 16 + 2 = 50. With 17 steps the last page has one
// column, so a selected 5 ends on step 16. Zero steps still count as one page.
TEST_F(PlayStateTest, PagesFollowTheSteps) {
    struct Case {
        int steps;
        int shownPage;
        int selected;
        int pageCount;
        int stepsOnPage;
        int selectedAfter;
    };
    const Case cases[] = {
        {17, 1, 5, 2, 1, 16}, // the last page holds one step
        {17, 0, 5, 2, 16, 5},   {0, 0, 5, 1, 0, 0}, {64, 3, 2, 4, 16, 50},
        {40, 3, 2, 3, 8, 34},   // the shown page is beyond the pages: the last one is shown
        {100, 3, 2, 4, 16, 50}, // a loaded "Steps" above 64 counts as 64
    };
    for (const Case& c : cases) {
        SetSteps(Inst(), c.steps);
        Inst().shownPage = static_cast<int8_t>(c.shownPage);
        Inst().selectedStep = static_cast<int8_t>(c.selected);
        UpdatePageBounds(Inst());
        SCOPED_TRACE(testing::Message() << "steps " << c.steps);
        EXPECT_EQ(Inst().pageCount, c.pageCount);
        EXPECT_EQ(Inst().stepsOnPage, c.stepsOnPage);
        EXPECT_EQ(Inst().selectedStep, c.selectedAfter);
        EXPECT_LT(Inst().shownPage, Inst().pageCount);
    }
}

// The step is limited to the used ones and its page is step / 16: 70 of 64 steps becomes 63 on
// page 3, and 70 of 20 becomes 19 on page 1. A negative step means no selection, is stored as -1
// and leaves page 0 shown.
TEST_F(PlayStateTest, SelectStepShowsItsPage) {
    for (const auto& [steps, step, selected, page] : {std::tuple{64, 70, 63, 3}, std::tuple{20, 70, 19, 1},
                                                      std::tuple{20, 4, 4, 0}, std::tuple{20, -5, -1, 0}}) {
        SetSteps(Inst(), steps);
        Inst().shownPage = 0;
        UpdatePageBounds(Inst());
        SelectStep(Inst(), step);
        EXPECT_EQ(Inst().selectedStep, selected) << steps << " " << step;
        EXPECT_EQ(Inst().shownPage, page) << steps << " " << step;
    }
}

TEST_F(PlayStateTest, PageSelectStoresThePageAndSendsTheSelection) {
    SetSteps(Inst(), 40);
    UpdatePageBounds(Inst());
    Inst().selectedStep = 3;
    // 40 steps make three pages, so page 9 is limited to 2, and the selection moves from step 3 to
    // 2 * 16 + 3 = 35. The message carries both results.
    Page_Select(Inst(), 9, 4);
    EXPECT_EQ(Inst().shownPage, 2);
    EXPECT_EQ(Inst().Bank(kBankPatternPage), 2);
    EXPECT_EQ(Inst().selectedStep, 35);
    EXPECT_TRUE(editor.Called("ShowStepPage(0,2)"));
    EXPECT_EQ(link.messages, (std::vector<std::vector<int>>{{8, 0, 35, 2}}));
}

TEST_F(PlayStateTest, PlayingStepLightsItsLedAndScrollsThePage) {
    SetSteps(Inst(), 64);
    UpdatePageBounds(Inst());
    SetBankByte(0, kBankPageScroll, 1);
    // Step 37 lies on page 37 / 16 = 2 in column 37 % 16 = 5, which are the two numbers the editor
    // calls carry.
    SetPlayingStep(Inst(), 37, 0);
    EXPECT_EQ(Inst().shownPage, 2);
    EXPECT_EQ(Inst().playingPage, 2);
    EXPECT_TRUE(editor.Called("LightStepLed(0,5)"));
    EXPECT_TRUE(editor.Called("ShowPlayingPage(0,2)"));

    editor.Clear();
    SetBankByte(0, kBankPageScroll, 0);
    Page_Select(Inst(), 0, 0);
    // The playing page is 2 in both halves of the test, so the remembered one is cleared to get a
    // fresh ShowPlayingPage call. With scrolling off, page 0 stays shown and has no LED for step
    // 37, hence the -1.
    Inst().litPlayingPage = -1;
    SetPlayingStep(Inst(), 37, 0);
    EXPECT_EQ(Inst().shownPage, 0);
    EXPECT_TRUE(editor.Called("LightStepLed(0,-1)"));
    EXPECT_TRUE(editor.Called("ShowPlayingPage(0,2)"));
}

TEST_F(PlayStateTest, ChainSwitchWaitsForTheQuantizePointOnlyWithTheLinkOn) {
    InstanceModel& record = Inst();
    record.chains[2].programs[0] = 9;
    record.playingStep = 4;
    SetBankByte(0, kBankChainQuantize, 6);
    SetBankByte(0, kBankCurrentChain, 2);

    link.off = false;
    // With the link on, the switch is only marked as pending: the playing chain and the program
    // stay as they were.
    Chain_Select(record, false, 1);
    EXPECT_EQ(record.chainSwitchPending, 1);
    EXPECT_EQ(record.playingChain, -1);
    EXPECT_EQ(record.currentProgram, 0);

    link.off = true;
    Chain_Select(record, false, 1);
    EXPECT_EQ(record.playingChain, 2);
    // A second switch to chain 2 would have moved 2 into this field.
    EXPECT_EQ(record.prevPlayingChain, -1); // switched once
    EXPECT_EQ(record.currentProgram, 9);

    SetBankByte(0, kBankCurrentChain, 3);
    SetBankByte(0, kBankChainVariation, 1);
    record.playingVariation = 1;
    // Unlike the calls above, this one passes true, and the variation is cleared both in the bank
    // and in the playing state.
    Chain_Select(record, true, 1);
    EXPECT_EQ(record.playingChain, 3);
    EXPECT_EQ(record.prevPlayingChain, 2);
    EXPECT_EQ(record.Bank(kBankChainVariation), -1);
    EXPECT_EQ(record.playingVariation, -1);
    EXPECT_TRUE(editor.Called("RefreshProgramSequencePanel"));
}

TEST_F(PlayStateTest, RestartOnSwitchRoundsTheChainStartToTheQuantum) {
    SetBankByte(0, kBankChainRestartOnSwitch, 1);
    SetBankByte(0, kBankChainQuantize, 6);
    Inst().position.songPosition = 5.4f;
    // The song position 5.4 gives a chain start of 5.0, and the chain position is the remaining
    // 0.4.
    SetPlayingChain(Inst(), 1);
    EXPECT_FLOAT_EQ(Inst().position.chainStart, 5.0f);
    EXPECT_NEAR(Inst().position.chainPosition, 0.4f, 1e-5);
}

TEST_F(PlayStateTest, ChainInEffectBeyondTheChainsIsNone) {
    SetPlayingChain(Inst(), 40);
    EXPECT_EQ(Inst().playingChain, -1);
    EXPECT_FALSE(Chain_FollowProgram(Inst(), 0));
}

TEST_F(PlayStateTest, DirectProgramIsSelectedAndLeavesNoChain) {
    // Values from -2 down name a program directly as -2 - program, so -7 is program 5. Following
    // it selects the program and then clears the chain, in the bank as well.
    SetPlayingChain(Inst(), -7);
    EXPECT_TRUE(Chain_FollowProgram(Inst(), 0));
    EXPECT_EQ(Inst().currentProgram, 5);
    EXPECT_EQ(Inst().playingChain, -1);
    EXPECT_EQ(Inst().Bank(kBankCurrentChain), -1);
}

TEST_F(PlayStateTest, SequencePositionBeyondTheSequenceReadsTheFirstProgram) {
    Inst().chains[1].programs[0] = 6;
    SetProgramByte(0, 0, kProgSteps, 16); // what index 31 + 9 would read
    Inst().seqPosition = 9;
    SetPlayingChain(Inst(), 1);
    EXPECT_TRUE(Chain_FollowProgram(Inst(), 0));
    EXPECT_EQ(Inst().currentProgram, 6);
}

// Each table turns a stored setting into beats, and a setting outside it falls back to a default:
// 0.25 for the sync, 0 for both quantize tables. The tolerance depends on its second argument too:
// setting 6 with 0.5 gives 0.1875, three eighths of it.
TEST_F(PlayStateTest, BeatTables) {
    EXPECT_DOUBLE_EQ(SyncBeats(5), 0.25);
    EXPECT_DOUBLE_EQ(SyncBeats(16), 4.0);
    EXPECT_DOUBLE_EQ(SyncBeats(40), 0.25); // unknown values count as the default
    EXPECT_DOUBLE_EQ(ChainQuantizeBeats(12), 4.0);
    EXPECT_DOUBLE_EQ(ChainQuantizeBeats(30), 0.0);
    EXPECT_DOUBLE_EQ(InputQuantizeBeats(0), 0.0);
    EXPECT_DOUBLE_EQ(InputQuantizeBeats(9), 4.0);
    EXPECT_DOUBLE_EQ(InputQuantizeBeats(12), 0.0);
    EXPECT_DOUBLE_EQ(ToleranceBeats(1, 0.5), 0.5);
    EXPECT_DOUBLE_EQ(ToleranceBeats(6, 0.5), 0.1875);
    EXPECT_DOUBLE_EQ(ToleranceBeats(11, 0.5), 0.0);
}

TEST_F(PlayStateTest, StepPositionWrapsAndNeverDividesByZero) {
    SetProgramByte(0, 0, kProgSync, 11); // a beat per step
    UpdatePlayTiming(Inst());
    Inst().restartFlag = 1;
    Inst().position.chainPosition = 21.5f;
    SetSteps(Inst(), 16);
    // 21.5 steps wrap at 16 to 5.5, so step 5 is playing.
    SetStepPosition(Inst(), 0, 0);
    EXPECT_EQ(Inst().playingStep, 5);
    EXPECT_FLOAT_EQ(Inst().stepPosition, 5.5f);

    Inst().pageLock = 1;
    Inst().shownPage = 0;
    SetSteps(Inst(), 10);
    // Page lock wraps within the shown page, which holds 10 steps here: 21.5 becomes 1.5, so step
    // 1.
    SetStepPosition(Inst(), 0, 0);
    EXPECT_EQ(Inst().playingStep, 1);

    for (int steps : {0, 10}) {
        SetSteps(Inst(), steps);
        // Set without UpdatePageBounds, which would move the page back to 0. The wrap length is
        // then zero, and the result has to be -1 instead of a division.
        Inst().shownPage = 1; // page lock on a page without steps
        SetStepPosition(Inst(), 0, 0);
        EXPECT_EQ(Inst().playingStep, -1) << steps;
    }
    // With 3 as the second argument the result is step 0, even though the locked page still has no
    // steps.
    SetStepPosition(Inst(), 3, 0);
    EXPECT_EQ(Inst().playingStep, 0);
}
} // namespace
