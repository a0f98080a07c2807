// The program on a display, started as a user starts it: its window, what it shows, a second
// start, and the ways it ends: closing the window, SIGTERM, the window destroyed by another
// program. What it prints when there is no MIDI system.

#include "app/MidiLibraryLog.h"
#include "app/MidiSystemRt.h"
#include "controls/SkinSlots.h"
#include "model/LinkCommand.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/integration/SimUnitProcess.h"

using namespace desktop;

namespace {

class ProgramSmokeTest : public DesktopTest {
  protected:
    // A pixel where the editor's panels stand at scale 1, in a colour slot of the built-in skin.
    struct PanelPlace {
        int x, y, slot;
    };
    static constexpr PanelPlace kPanelPlaces[] = {
        {351, 300, kGuiBackColor},        // between the block and the step panel
        {600, 534, kGuiBackColor},        // between the step and the chain panel
        {481, 1, kGuiOutlineColor},       // the top strip's top edge
        {175, 129, kGuiOutlineColor},     // the block panel's top edge
        {352, 400, kGuiOutlineColor},     // the step panel's left edge
        {481, 669, kGuiOutlineColor},     // the author panel's bottom edge
        {5, 100, kGuiTopPanelColor},      // the header
        {175, 650, kGuiLeftPanelColor},   // the block panel under its last block
        {957, 300, kGuiMainPanelColor},   // the step panel right of the lanes
        {957, 580, kGuiChainsPanelColor}, // the chain panel
        {957, 640, kGuiInfoPanelColor},   // the info panel
        {5, 40, kGuiMChainPanelColor},    // the top strip
    };
    // Waits until the editor's panels show at every place of kPanelPlaces, once the first paint
    // is through; the window's pixels at the last look.
    std::vector<uint32_t> WaitForPanels(XClient::WindowId window, int width, int height) {
        for (const PanelPlace& p : kPanelPlaces)
            EXPECT_NE(SkinPixel(p.slot), 0u) << p.slot; // else an unpainted window would pass
        std::vector<uint32_t> pixels;
        for (const auto deadline = Clock::now() + kStartTime; Clock::now() < deadline;
             std::this_thread::sleep_for(50ms)) {
            pixels = x_.Pixels(window, width, height);
            if (pixels.size() != size_t(width) * size_t(height)) continue;
            int matched = 0;
            for (const PanelPlace& p : kPanelPlaces)
                matched += pixels[size_t(p.y * width + p.x)] == SkinPixel(p.slot);
            if (matched == int(std::size(kPanelPlaces))) break;
        }
        return pixels;
    }
};

} // namespace

TEST_F(ProgramSmokeTest, TheWindowShowsTheEditorsPanelsAndClosingItEndsTheProgram) {
    Program& program = Start();
    const XClient::WindowId window = WaitForWindow(program);
    ASSERT_NE(window, 0u) << "no window titled \"" << kTitle << "\"";

    int width = 0, height = 0;
    ASSERT_TRUE(x_.Size(window, width, height));
    EXPECT_EQ(width, 964);
    EXPECT_EQ(height, 671);

    // The built-in skin's colours where the editor's panels stand at scale 1: the window between
    // them, their borders, and their own colours inside, away from their controls.
    const std::vector<uint32_t> pixels = WaitForPanels(window, width, height);
    ASSERT_EQ(pixels.size(), size_t(width) * size_t(height)) << "the window's pixels could not be read";
    for (const PanelPlace& p : kPanelPlaces)
        EXPECT_EQ(pixels[size_t(p.y * width + p.x)], SkinPixel(p.slot)) << "at " << p.x << ", " << p.y;

    x_.RequestClose(window);
    ASSERT_TRUE(program.WaitEnd(kEndTime)) << "still running after the close request";
    EXPECT_TRUE(program.EndedWithZero());
    EXPECT_TRUE(LockIsFree()) << "the single-copy lock was not released";
}

TEST_F(ProgramSmokeTest, ASecondStartRaisesTheRunningWindowAndEnds) {
    Program& first = Start();
    const XClient::WindowId window = WaitForWindow(first);
    ASSERT_NE(window, 0u);
    const XClient::WindowId cover = x_.CoverScreen();
    ASSERT_LT(x_.StackPosition(window), x_.StackPosition(cover));
    ASSERT_FALSE(x_.HasFocus(window));

    Program& second = Start();
    ASSERT_TRUE(second.WaitEnd(kEndTime)) << "the second copy did not end";
    EXPECT_TRUE(second.EndedWithZero());
    EXPECT_EQ(x_.FindWindow(kTitle, second.pid), 0u);

    // The raise and the focus arrive one after the other; wait for both.
    for (const auto deadline = Clock::now() + kReplyTime;
         (x_.StackPosition(window) < x_.StackPosition(cover) || !x_.HasFocus(window)) &&
         Clock::now() < deadline;)
        std::this_thread::sleep_for(20ms);
    EXPECT_GT(x_.StackPosition(window), x_.StackPosition(cover)) << "the running window was not raised";
    EXPECT_TRUE(x_.HasFocus(window));
    EXPECT_FALSE(first.WaitEnd(0ms)) << "the running copy ended";

    x_.Destroy(cover);
    x_.RequestClose(window);
    ASSERT_TRUE(first.WaitEnd(kEndTime));
    EXPECT_TRUE(first.EndedWithZero());
}

// SIGTERM (a desktop log-out; Ctrl-C gives SIGINT, which takes the same road) ends the program as
// closing its window does: the unit hears the goodbye, the settings hold the ports the program
// chose, and the lock is free again.
TEST_F(ProgramSmokeTest, SigtermEndsTheProgramAsClosingTheWindowDoes) {
    if (!JackServerAnswers()) GTEST_SKIP() << "no JACK server answers: start jackd -d dummy first";
    SimUnitProcess unit;
    ASSERT_TRUE(unit.Start({"--api", "jack"}, kStartTime)) << "the simulated unit did not start";
    Program& program = Start();
    ASSERT_NE(WaitForWindow(program), 0u);
    // Once its ports are open the program offers the unit a handshake.
    ASSERT_TRUE(WaitFor(
        [&] {
            unit.Poll();
            return !unit.FramesOf(kCmdHandshake).empty();
        },
        kStartTime))
        << "the unit heard nothing from the program";

    ASSERT_EQ(kill(program.pid, SIGTERM), 0);
    ASSERT_TRUE(program.WaitEnd(kEndTime)) << "still running after SIGTERM";
    EXPECT_TRUE(program.EndedWithZero());
    EXPECT_TRUE(WaitFor(
        [&] {
            unit.Poll();
            return !unit.FramesOf(kCmdAppClosing).empty();
        },
        kReplyTime));
    const std::vector<SimUnitProcess::Frame> goodbyes = unit.FramesOf(kCmdAppClosing);
    ASSERT_EQ(goodbyes.size(), 1u) << "the goodbye did not reach the unit once";
    EXPECT_EQ(goodbyes[0].instance, 0);
    EXPECT_EQ(goodbyes[0].payloadHex, "");
    const std::string ini = FileText(root_ / "config" / "Korvel" / "Korvel.ini");
    EXPECT_EQ(IniValue(ini, "midi_in").find("Korvel HX MIDI 4"), 0u) << ini;
    EXPECT_EQ(IniValue(ini, "midi_out").find("Korvel HX MIDI 2"), 0u) << ini;
    EXPECT_TRUE(LockIsFree()) << "the single-copy lock was not released";
}

TEST_F(ProgramSmokeTest, AWindowDestroyedByAnotherProgramEndsIt) {
    Program& program = Start();
    const XClient::WindowId window = WaitForWindow(program);
    ASSERT_NE(window, 0u);
    // Once it has painted: drawing under way when the window goes gets X errors, which the
    // toolkit ends the program for at once.
    int width = 0, height = 0;
    ASSERT_TRUE(x_.Size(window, width, height));
    const std::vector<uint32_t> pixels = WaitForPanels(window, width, height);
    ASSERT_EQ(pixels.size(), size_t(width) * size_t(height)) << "the window's pixels could not be read";
    ASSERT_EQ(pixels[size_t(kPanelPlaces[0].y * width + kPanelPlaces[0].x)], SkinPixel(kPanelPlaces[0].slot));
    x_.Destroy(window);
    ASSERT_TRUE(program.WaitEnd(kEndTime)) << "still running without its window";
    EXPECT_TRUE(program.EndedWithZero());
    EXPECT_TRUE(LockIsFree());
}

// With neither an ALSA sequencer nor a JACK server, the program says so in one line and the MIDI
// libraries say nothing.
TEST_F(ProgramSmokeTest, WithNoMidiSystemTheProgramSaysSoInOneLine) {
    MidiLibraryLog::Install("desktop_smoke_tests"); // the look for a sequencer stays quiet
    if (MidiSystemRt::Answers(MidiSystemRt::Api::kAlsa)) GTEST_SKIP() << "this machine has an ALSA sequencer";
    Program& program = Start({"JACK_DEFAULT_SERVER=korvel-none-" + std::to_string(getpid())});
    const XClient::WindowId window = WaitForWindow(program);
    ASSERT_NE(window, 0u);
    x_.RequestClose(window);
    ASSERT_TRUE(program.WaitEnd(kEndTime));
    EXPECT_EQ(Log(),
              "Korvel HX Control Interface: no MIDI system: neither the ALSA sequencer nor a JACK server "
              "is running\n");
}
