#pragma once
// The program as the desktop tests start it: as a user would, with settings, data and runtime
// folders of the test's own, its output kept in a log, and ended by force if a test leaves it
// running. The tests skip themselves when there is no display.

#include "app/SkinTable.h"
#include "platform/SingleCopyGuard.h"
#include "tests/desktop/XClient.h"
#include "tests/integration/JackProbe.h"

#include <gtest/gtest.h>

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

namespace desktop {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

inline constexpr const char* kTitle = "Korvel HX Control Interface";
// Deadlines, generous: the sanitizer build on a loaded machine starts, answers and ends many
// times slower. A test waits for what it checks and goes on at once; only a fault waits them out.
inline constexpr auto kStartTime = 120s;
inline constexpr auto kEndTime = 120s;
// For an answer to the user's input: a frame at the unit, a change on the screen, a window.
inline constexpr auto kReplyTime = 30s;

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

inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds time) {
    for (const auto deadline = Clock::now() + time; !done(); std::this_thread::sleep_for(20ms))
        if (Clock::now() > deadline) return false;
    return true;
}

// The colour of a slot of the built-in skin as the window's pixels hold it (0xRRGGBB).
inline uint32_t SkinPixel(int slot) {
    return SkinTable().GetColour(slot).Pixel() & 0xFFFFFFu;
}

inline std::string FileText(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The value of a key of an ini text after the JACK client's name ("client:port"), empty when
// the key is missing.
inline std::string IniValue(const std::string& ini, const std::string& key) {
    const size_t at = ini.find("\n" + key + "=");
    if (at == std::string::npos) return {};
    const size_t begin = at + key.size() + 2;
    const std::string value = ini.substr(begin, ini.find('\n', begin) - begin);
    return value.substr(value.find(':') + 1);
}

// A fresh user: settings, data and runtime folders of the test's own.
class DesktopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!x_.Connected()) GTEST_SKIP() << "no display (run under xvfb-run)";
        std::string pattern = (fs::temp_directory_path() / "korvel-desktop-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "config");
        fs::create_directories(root_ / "run");
        fs::create_directories(root_ / "data");
        fs::create_directories(root_ / "cache");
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
        env.push_back("XDG_DATA_HOME=" + (root_ / "data").string());
        env.push_back("XDG_CACHE_HOME=" + (root_ / "cache").string());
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

    XClient x_;
    fs::path root_;
    std::vector<std::unique_ptr<Program>> programs_;
};

} // namespace desktop
