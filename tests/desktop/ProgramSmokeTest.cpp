// The program on a display, started as a user starts it: its window, what it shows, a second
// start, and closing the window.

#include "app/SkinTable.h"
#include "platform/SingleCopyGuard.h"
#include "tests/desktop/XClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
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

    // Starts a copy with the test's folders; its output goes to the log.
    Program& Start() {
        std::vector<std::string> env = {"XDG_CONFIG_HOME=" + (root_ / "config").string(),
                                        "XDG_RUNTIME_DIR=" + (root_ / "run").string()};
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("XDG_CONFIG_HOME=", 0) != 0 && entry.rfind("XDG_RUNTIME_DIR=", 0) != 0)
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

    std::string Log() const {
        std::ifstream in(root_ / "program.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The program's window once it is shown, or 0.
    XClient::WindowId WaitForWindow(const Program& program) {
        const auto deadline = Clock::now() + kStartTime;
        for (; Clock::now() < deadline; std::this_thread::sleep_for(20ms))
            if (const XClient::WindowId window = x_.FindWindow(kTitle, program.pid)) return window;
        return 0;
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
    const SkinTable skin;
    auto colour = [&skin](int slot) { return skin.GetColour(slot).Pixel() & 0xFFFFFFu; };
    const struct {
        int x, y, slot;
    } places[] = {
        {351, 300, 100}, // between the block and the step panel
        {600, 534, 100}, // between the step and the chain panel
        {481, 1, 101},   // the top strip's top edge
        {175, 129, 101}, // the block panel's top edge
        {352, 400, 101}, // the step panel's left edge
        {481, 669, 101}, // the author panel's bottom edge
        {5, 100, 103},   // the header
        {175, 650, 104}, // the block panel under its last block
        {957, 300, 105}, // the step panel right of the lanes
        {957, 580, 106}, // the chain panel
        {957, 640, 107}, // the info panel
        {5, 40, 110},    // the top strip
    };
    for (const auto& p : places) ASSERT_NE(colour(p.slot), 0u) << p.slot; // else an unpainted window passes
    int matched = 0;
    std::vector<uint32_t> pixels;
    for (const auto deadline = Clock::now() + 10s; Clock::now() < deadline;
         std::this_thread::sleep_for(50ms)) {
        pixels = x_.Pixels(window, width, height);
        matched = 0;
        for (const auto& p : places) matched += pixels[size_t(p.y * width + p.x)] == colour(p.slot);
        if (matched == int(std::size(places))) break;
    }
    for (const auto& p : places)
        EXPECT_EQ(pixels[size_t(p.y * width + p.x)], colour(p.slot)) << "at " << p.x << ", " << p.y;

    x_.RequestClose(window);
    ASSERT_TRUE(program.WaitEnd(kEndTime)) << "still running after the close request";
    EXPECT_TRUE(program.EndedWithZero());
    SingleCopyGuard next((root_ / "run").string());
    EXPECT_TRUE(next.Acquire()) << "the single-copy lock was not released";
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
