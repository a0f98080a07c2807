/*
 * Checks what the editor does on each GUI timer tick: expiring statuses, switching off the link
 * lights, running the link heartbeat and refreshing the info labels. A test usually opens the
 * editor, changes the model or the status, moves the clock on with Tick and reads what the
 * recording view or the simulated unit received. Tick() stands for 16 ms, so tick counts in the
 * tests are times divided by 16. Without OpenEditor the editor counts as closed, and two tests
 * rely on leaving it out.
 */
#include "tests/app/KorvelFixture.h"

#include "model/AutomationState.h"
#include "model/LinkCommand.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace {

using Calls = std::vector<std::string>;

class KorvelTimerTest : public KorvelTest {
  protected:
    // Gives the overlay state last set on the matrix editor: 0 is hidden, 1 a message, 2 a
    // progress display.
    int MatrixOverlay() const { return view->overlay[int(OverlayTarget::MatrixEditor)]; }
};

} // namespace

// Sets up work for every step of one tick, then compares the complete call list, so a step that
// moves, vanishes or runs twice fails the test.
TEST_F(KorvelTimerTest, TheTickRunsItsStepsInOrder) {
    OpenEditor();
    InstanceModel& current = Inst(0);
    Automation().itemCount = 2;
    // A mark of 3 goes to 0 and a mark of 1 to 2 in the same tick, which also marks the list
    // dirty.
    Automation().valueMarks[0] = 3;
    Automation().valueMarks[1] = 1;
    current.playingStep = 2;
    current.position.songPosition = 17.0f;
    current.position.chainPosition = 9.0f;
    current.stepPosition = 2.0f;
    std::strcpy(current.infoTexts[4], "C3 E3");
    std::strcpy(current.infoTexts[5], "C3");
    // Slots 6 and 7 share one label, with slot 7 in front: "Am < Cmaj".
    std::strcpy(current.infoTexts[6], "Cmaj");
    std::strcpy(current.infoTexts[7], "Am");
    std::strcpy(current.infoTexts[2], "E4");
    current.textsChanged = 1;
    plug->ShowStatusMessageTimed("hello");
    plug->SetRxIndicator(true);
    // Has to follow SetRxIndicator: one remaining tick makes the light go out in the tick under
    // test.
    link.State().rxLightTicks = 1;
    // Opening the editor, the status and the light have already called the view; clearing leaves
    // only the calls of the tick.
    view->calls.clear();

    // Exactly the life of a timed message, so this single tick also expires it and clears both
    // overlays.
    clock.Advance(2000);
    plug->OnGuiTimer();
    EXPECT_EQ(view->calls, (Calls{"list dirty", "info 0 004.2", "info 1 002.2", "info 2 03", "info 3 C3 E3",
                                  "info 4 C3", "info 5 Am < Cmaj", "info 6 E4", "blink step led",
                                  "list overlay 0", "matrix overlay 0", "rx off", "frame 125"}));
    EXPECT_EQ(Automation().valueMarks[0], 0);
    EXPECT_EQ(Automation().valueMarks[1], 2);
    EXPECT_EQ(current.textsChanged, 0);
    EXPECT_EQ(plug->Stamps().difference, 2000);
}

TEST_F(KorvelTimerTest, NothingRunsWhileTheEditorIsClosed) {
    plug->ShowStatusMessage("not stored");
    Tick(50);
    EXPECT_TRUE(view->calls.empty());
    EXPECT_TRUE(unit.Log().empty());
    EXPECT_STREQ(plug->Status().text, "");
}

TEST_F(KorvelTimerTest, TimedStatusesClearAfterTheirTime) {
    OpenEditor();
    plug->ShowStatusMessageTimed("two seconds");
    EXPECT_EQ(MatrixOverlay(), 1);
    Tick(124); // 1984 ms
    EXPECT_EQ(MatrixOverlay(), 1);
    // The 125th tick reaches 125 * 16 = 2000 ms, and reaching the limit is enough to expire the
    // message.
    Tick();
    EXPECT_EQ(MatrixOverlay(), 0);
    EXPECT_EQ(plug->Status().timeoutMs, StatusOverlay::kNoTimeout);

    plug->ShowStatusProgressTimed(100, "done");
    EXPECT_EQ(MatrixOverlay(), 2);
    Tick(62); // 992 ms
    EXPECT_EQ(MatrixOverlay(), 2);
    // A timed progress lasts 1000 ms: 62 ticks make 992, the 63rd makes 1008.
    Tick();
    EXPECT_EQ(MatrixOverlay(), 0);

    plug->ShowStatusMessageTimed("replaced");
    Tick(20);
    // An untimed status cancels the running timeout of the one it replaces; otherwise "saving"
    // would vanish during the 16 seconds that follow.
    plug->ShowStatusMessage("stays");
    plug->ShowStatusProgress(40, "saving");
    Tick(1000);
    EXPECT_EQ(MatrixOverlay(), 2);
    EXPECT_STREQ(plug->Status().text, "saving");
}

TEST_F(KorvelTimerTest, AProgressWithoutTextKeepsTheTextShown) {
    OpenEditor();
    plug->ShowStatusMessage("Sending Bank data");
    plug->ShowStatusProgress(50, "");
    EXPECT_STREQ(plug->Status().text, "Sending Bank data");
    EXPECT_EQ(plug->Status().progress, 50);
    EXPECT_EQ(MatrixOverlay(), 2);
}

TEST_F(KorvelTimerTest, StatusTextsAreCutTo255CharactersAndShownOverTheViewInFront) {
    OpenEditor();
    const std::string longText(300, 'x');
    plug->ShowStatusMessage(longText.c_str());
    EXPECT_EQ(std::string(plug->Status().text), longText.substr(0, 255));

    plug->GetGraphics()->pageMask |= 512; // the automation view
    plug->ShowStatusMessageTimed("over the list");
    EXPECT_EQ(view->overlay[int(OverlayTarget::AutomationList)], 1);
    // Back in the normal view before the time is up: the message still goes.
    plug->GetGraphics()->pageMask &= ~512;
    Tick(126);
    EXPECT_EQ(view->overlay[int(OverlayTarget::AutomationList)], 0);
}

TEST_F(KorvelTimerTest, TickStampsCountAcrossTheMinute) {
    OpenEditor();
    const uint32_t now = clock.NowStamp();
    // Puts the stamp 10 ms before the wrap at 60,000. The next 16 ms tick gives 59,990 + 16 -
    // 60,000 = 6, while the difference must still come out as 16.
    clock.Advance(60000 - now - 10); // 59,990
    plug->OnGuiTimer();
    Tick();
    EXPECT_EQ(plug->Stamps().current, 6);
    EXPECT_EQ(plug->Stamps().difference, 16);
}

TEST_F(KorvelTimerTest, TheHeartbeatOffersTheLinkEvery200MsAndDropsASilentLink) {
    OpenEditor();
    unit.ClearLog();
    // Twelve ticks are only 192 ms, so the 200 ms period is first passed on the 13th, at 208 ms;
    // 130 ticks give ten offers.
    Tick(130);
    EXPECT_EQ(unit.FramesOf(kCmdHandshake).size(), 10u); // every 13th tick of 16 ms

    link.ResetSession(kLinkOn);
    unit.ClearLog();
    Tick(62); // 992 ms without a frame from the unit
    EXPECT_EQ(unit.FramesOf(kCmdKeepAlive).size(), 4u);
    EXPECT_STREQ(plug->Status().text, "");
    // The 63rd tick brings the silence to 1008 ms. As 63 is no multiple of 13, the drop does not
    // wait for the next heartbeat.
    Tick();
    EXPECT_STREQ(plug->Status().text, "USB Link is OFF (no response)");
    EXPECT_EQ(plug->Status().timeoutMs, 2000);
}

TEST_F(KorvelTimerTest, SendAndReceiveLightsGoOutAfterThreeTicks) {
    OpenEditor();
    plug->SendLinkMessage(kCmdProgramName, 0, {});
    EXPECT_TRUE(view->lit[int(Indicator::Tx)]);
    Tick(2);
    EXPECT_TRUE(view->lit[int(Indicator::Tx)]);
    Tick();
    EXPECT_FALSE(view->lit[int(Indicator::Tx)]);

    unit.SendFrame(kCmdProgramName, 0, std::vector<uint8_t>{'A', 0});
    // The frame is handed to the link by hand, so no tick passes before the light is checked.
    std::vector<uint8_t> frame = unit.TakeOutput();
    link.Link_HandleMessage(frame.data(), frame.size());
    EXPECT_TRUE(view->lit[int(Indicator::Rx)]);
    EXPECT_TRUE(plug->GetSyncIndicator());
    Tick(3);
    EXPECT_FALSE(view->lit[int(Indicator::Rx)]);
    EXPECT_TRUE(plug->GetSyncIndicator());
}

TEST_F(KorvelTimerTest, LightsAreLeftAloneWhileTheEditorIsClosed) {
    link.State().txLightTicks = 0;
    plug->SetTxIndicator(true);
    plug->SetRxIndicator(true);
    plug->SetSyncIndicator(true);
    EXPECT_TRUE(view->calls.empty());
    // The tick counter is loaded even though the view is not touched.
    EXPECT_EQ(link.State().txLightTicks, 3);
}

TEST_F(KorvelTimerTest, PositionLabels) {
    OpenEditor();
    const float inf = INFINITY;
    // Each row writes all five inputs, so no row depends on the one before. Positions are cut to
    // whole steps and shown as quarter and step: 17 gives 17 / 4 = 4 and remainder 1, plus 1,
    // hence "004.2". Division truncates toward zero, so -5 gives -1 and remainder -1, hence
    // "-01.0". Only arp state 1 shows the external position, a negative playing step blanks the
    // other two labels, and NaN, infinity or values beyond int range show "-".
    const struct {
        int arpState;
        int playingStep;
        float song;
        float chain;
        float step;
        const char* ext;
        const char* internal;
        const char* stepText;
    } cases[] = {
        {1, 2, 17.0f, 9.0f, 2.0f, "004.2", "002.2", "03"},  {1, 0, 3.9f, 0.5f, 0.7f, "000.4", "000.1", "01"},
        {1, -1, 17.0f, 9.0f, 2.0f, "004.2", "-", "-"},      {0, 2, 17.0f, 9.0f, 2.0f, "-", "002.2", "03"},
        {2, 2, 17.0f, 9.0f, 2.0f, "-", "002.2", "03"},      {3, 2, 17.0f, 9.0f, 2.0f, "-", "002.2", "03"},
        {1, 2, 17.0f, -5.0f, 2.0f, "004.2", "-01.0", "03"}, {1, 2, NAN, inf, NAN, "-", "-", "-"},
        {1, 2, 3e9f, -3e9f, 5e9f, "-", "-", "-"},
    };
    InstanceModel& current = Inst(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ext) + " " + c.internal + " " + c.stepText);
        current.bank.bytes[kBankArpState] = int8_t(c.arpState);
        current.playingStep = int8_t(c.playingStep);
        current.position.songPosition = c.song;
        current.position.chainPosition = c.chain;
        current.stepPosition = c.step;
        Tick();
        EXPECT_EQ(view->info[int(InfoLabel::ExtPos)], c.ext);
        EXPECT_EQ(view->info[int(InfoLabel::IntPos)], c.internal);
        EXPECT_EQ(view->info[int(InfoLabel::Step)], c.stepText);
    }
}

TEST_F(KorvelTimerTest, PositionLabelsAreWorkedOutOnlyWhenSomethingTheyShowMoved) {
    OpenEditor();
    InstanceModel& current = Inst(0);
    current.playingStep = 2;
    current.stepPosition = 2.0f;
    Tick();
    // Taken after a first tick, which has already brought the labels up to date.
    const int asked = view->infoAsks;
    Tick(20);
    EXPECT_EQ(view->infoAsks, asked);
    // Each input moves the labels on the next tick, and only then.
    const std::function<void()> moves[] = {
        [&] { current.position.songPosition = 8.0f; },  [&] { current.position.chainPosition = 4.0f; },
        [&] { current.stepPosition = 5.0f; },           [&] { current.playingStep = -1; },
        [&] { current.bank.bytes[kBankArpState] = 0; },
    };
    for (const auto& move : moves) {
        const int before = view->infoAsks;
        move();
        // Three ticks, yet only three more asks: the first refreshes the labels, the other two
        // find nothing changed.
        Tick(3);
        EXPECT_EQ(view->infoAsks, before + 3); // the three labels once
    }
    // The moves add up: the playing step is still -1 and the arp state 0 by now, which blanks
    // these labels.
    EXPECT_EQ(view->info[int(InfoLabel::ExtPos)], "-");
    EXPECT_EQ(view->info[int(InfoLabel::Step)], "-");
    // Another instance becoming current shows its own positions.
    Inst(1).playingStep = 1;
    // Instance 0 was left at step 5 and not playing, so the label can only become "02" from this
    // instance's values.
    Inst(1).stepPosition = 1.0f;
    Inst(1).position.chainPosition = 4.0f;
    Inst(1).position.songPosition = 8.0f;
    Inst(1).bank.bytes[kBankArpState] = 0;
    ASSERT_TRUE(SetCurrentInstancePointer(1));
    Tick();
    EXPECT_EQ(view->info[int(InfoLabel::Step)], "02");
    SetCurrentInstancePointer(0);
}

TEST_F(KorvelTimerTest, UnitTextsGoToTheInfoPanelOnlyWhenChanged) {
    OpenEditor();
    InstanceModel& current = Inst(0);
    std::strcpy(current.infoTexts[6], "Cmaj");
    // Equal chord texts are shown once, without the "<".
    std::strcpy(current.infoTexts[7], "Cmaj");
    // Fills the whole field, so the reader has to stop at its size, 32 characters, instead of
    // looking for a terminator.
    std::memset(current.infoTexts[4], 'k', sizeof current.infoTexts[4]); // no terminator
    current.textsChanged = 1;
    Tick();
    EXPECT_EQ(view->info[int(InfoLabel::Chord)], "Cmaj");
    EXPECT_EQ(view->info[int(InfoLabel::PreFilter)], std::string(32, 'k'));

    std::strcpy(current.infoTexts[6], "Dm");
    Tick(); // the texts-changed flag is clear
    EXPECT_EQ(view->info[int(InfoLabel::Chord)], "Cmaj");
    current.textsChanged = 1;
    Tick();
    EXPECT_EQ(view->info[int(InfoLabel::Chord)], "Cmaj < Dm");
}
