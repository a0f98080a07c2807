// The program on a display, started as a user starts it: its window, what it shows, a second
// start, and the ways it ends: closing the window, SIGTERM, the window destroyed by another
// program. What it prints when there is no MIDI system.

#include "app/MidiLibraryLog.h"
#include "app/MidiSystemRt.h"
#include "app/SkinTable.h"
#include "controls/SkinSlots.h"
#include "link/LinkCommand.h"
#include "platform/SingleCopyGuard.h"
#include "tests/desktop/XClient.h"
#include "tests/integration/SimUnitProcess.h"

#include <gtest/gtest.h>
#include <jack/jack.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kTitle = "Korvel HX Control Interface";
// Generous: the sanitizer build starts and ends several times slower.
constexpr auto kStartTime = 20s;
constexpr auto kEndTime = 20s;

// A started copy of the program, ended by force if a test leaves it running.
struct Program {
    pid_t pid = -1;
    std::optional<int> status; // its wait status once it has ended

    // Waits up to the time for it to end; true when it has.
    bool WaitEnd(std::chrono::milliseconds time) {
        const auto deadline = Clock::now() + time;
        while (!status) {
            int raw = 0;
            if (waitpid(pid, &raw, WNOHANG) == pid) {
                status = raw;
                break;
            }
            if (Clock::now() > deadline) return false;
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }
    bool EndedWithZero() const { return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0; }
    ~Program() {
        if (pid > 0 && !status) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds time) {
    for (const auto deadline = Clock::now() + time; !done(); std::this_thread::sleep_for(20ms))
        if (Clock::now() > deadline) return false;
    return true;
}

// True when a JACK server answers (the default one, or JACK_DEFAULT_SERVER's).
bool JackServerAnswers() {
    jack_status_t status{};
    jack_client_t* client = jack_client_open("korvel-probe", JackNoStartServer, &status);
    if (!client) return false;
    jack_client_close(client);
    return true;
}

std::string FileText(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The value of a key of an ini text after the JACK client's name ("client:port"), empty when
// the key is missing.
std::string IniValue(const std::string& ini, const std::string& key) {
    const size_t at = ini.find("\n" + key + "=");
    if (at == std::string::npos) return {};
    const size_t begin = at + key.size() + 2;
    const std::string value = ini.substr(begin, ini.find('\n', begin) - begin);
    return value.substr(value.find(':') + 1);
}

// A fresh user: settings and runtime folders of the test's own.
class ProgramSmokeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!x_.Connected()) GTEST_SKIP() << "no display (run under xvfb-run)";
        std::string pattern = (fs::temp_directory_path() / "korvel-desktop-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "config");
        fs::create_directories(root_ / "run");
        fs::permissions(root_ / "run", fs::perms::owner_all, fs::perm_options::replace);
    }
    void TearDown() override {
        programs_.clear();
        if (root_.empty()) return;
        if (HasFailure()) std::cout << "The program's output:\n" << Log() << '\n';
        fs::remove_all(root_);
    }

    // Starts a copy with the test's folders, and the variables given ("NAME=value") in place of
    // the test's own; its output goes to the log.
    Program& Start(std::vector<std::string> env = {}) {
        env.push_back("XDG_CONFIG_HOME=" + (root_ / "config").string());
        env.push_back("XDG_RUNTIME_DIR=" + (root_ / "run").string());
        const size_t given = env.size();
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('=') + 1);
            if (std::none_of(env.begin(), env.begin() + long(given),
                             [&](const std::string& g) { return g.rfind(name, 0) == 0; }))
                env.push_back(entry);
        }
        std::vector<char*> envp;
        for (std::string& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);
        const std::string log = (root_ / "program.log").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        char program[] = KORVEL_PROGRAM_PATH;
        char* argv[] = {program, nullptr};
        Program& started = *programs_.emplace_back(std::make_unique<Program>());
        EXPECT_EQ(posix_spawn(&started.pid, program, &actions, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        return started;
    }

    std::string Log() const { return FileText(root_ / "program.log"); }

    // Whether a new copy could take the single-copy lock.
    bool LockIsFree() const {
        SingleCopyGuard next((root_ / "run").string());
        return next.Acquire();
    }

    // The program's window once it is shown, or 0.
    XClient::WindowId WaitForWindow(const Program& program) {
        const auto deadline = Clock::now() + kStartTime;
        for (; Clock::now() < deadline; std::this_thread::sleep_for(20ms))
            if (const XClient::WindowId window = x_.FindWindow(kTitle, program.pid)) return window;
        return 0;
    }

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
    static uint32_t PanelColour(int slot) { return SkinTable().GetColour(slot).Pixel() & 0xFFFFFFu; }

    // Waits until the editor's panels show at every place of kPanelPlaces, once the first paint
    // is through; the window's pixels at the last look.
    std::vector<uint32_t> WaitForPanels(XClient::WindowId window, int width, int height) {
        for (const PanelPlace& p : kPanelPlaces)
            EXPECT_NE(PanelColour(p.slot), 0u) << p.slot; // else an unpainted window would pass
        std::vector<uint32_t> pixels;
        for (const auto deadline = Clock::now() + 10s; Clock::now() < deadline;
             std::this_thread::sleep_for(50ms)) {
            pixels = x_.Pixels(window, width, height);
            int matched = 0;
            for (const PanelPlace& p : kPanelPlaces)
                matched += pixels[size_t(p.y * width + p.x)] == PanelColour(p.slot);
            if (matched == int(std::size(kPanelPlaces))) break;
        }
        return pixels;
    }

    XClient x_;
    fs::path root_;
    std::vector<std::unique_ptr<Program>> programs_;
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
    for (const PanelPlace& p : kPanelPlaces)
        EXPECT_EQ(pixels[size_t(p.y * width + p.x)], PanelColour(p.slot)) << "at " << p.x << ", " << p.y;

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

    const auto start = Clock::now();
    Program& second = Start();
    ASSERT_TRUE(second.WaitEnd(10s)) << "the second copy did not end";
    EXPECT_TRUE(second.EndedWithZero());
    EXPECT_LT(Clock::now() - start, 5s);
    EXPECT_EQ(x_.FindWindow(kTitle, second.pid), 0u);

    for (const auto deadline = Clock::now() + 5s;
         x_.StackPosition(window) < x_.StackPosition(cover) && Clock::now() < deadline;)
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
    ASSERT_TRUE(unit.Start({"--api", "jack"}, 10s)) << "the simulated unit did not start";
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
        5s));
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
    ASSERT_EQ(pixels[size_t(kPanelPlaces[0].y * width + kPanelPlaces[0].x)],
              PanelColour(kPanelPlaces[0].slot));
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
