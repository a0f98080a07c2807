/*
 * Checks that a folder admits one holding guard at a time and that a later copy can ask the holder
 * to come forward. Acquire takes the lock, after which requests arrive over a local socket and run
 * onRaise when the holder calls HandleRequests. Guards compete within one process in the simpler
 * tests and across forked processes in the later ones. The last test covers how the folder itself
 * is chosen from the environment.
 */
#include "platform/SingleCopyGuard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class SingleCopyGuardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable string, and
        // folder_ takes the finished name only afterwards.
        std::string pattern = (fs::temp_directory_path() / "korvel-guard-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Sends raw bytes to the guard's socket as another local program would.
    void SendRaw(const SingleCopyGuard& guard, const std::string& bytes) {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", guard.SocketPath().c_str());
        // The connection waits in the listener's queue, so this succeeds before the guard accepts
        // it and one thread can play both sides.
        ASSERT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        // MSG_NOSIGNAL turns a closed peer into a failed send instead of a SIGPIPE that would end
        // the test program. For an empty string the guard sees a connection that closes without
        // data.
        ASSERT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
        close(fd);
    }

    std::string folder_;
};

} // namespace

TEST_F(SingleCopyGuardTest, OnlyOneGuardHoldsTheLockUntilItIsReleased) {
    SingleCopyGuard first(folder_);
    SingleCopyGuard second(folder_);
    ASSERT_TRUE(first.Acquire());
    EXPECT_TRUE(first.IsHeld());
    // Both guards belong to one process here, so the lock must exclude a second holder there too,
    // not just in another process.
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(second.IsUsable()); // taken, not broken
    EXPECT_FALSE(second.IsHeld());

    first.Release();
    EXPECT_TRUE(fs::exists(first.LockPath())); // left for the next copy
    EXPECT_FALSE(fs::exists(first.SocketPath()));
    EXPECT_TRUE(second.Acquire());
}

TEST_F(SingleCopyGuardTest, WhatADeadCopyLeftBehindBlocksNothing) {
    std::ofstream(folder_ + "/Korvel-Ctrl.lock") << "left over";
    // A plain file at this path would make binding a socket fail, so Acquire has to get it out of
    // the way.
    std::ofstream(folder_ + "/Korvel-Ctrl.sock") << "not a socket";
    SingleCopyGuard guard(folder_);
    ASSERT_TRUE(guard.Acquire());
    int raised = 0;
    guard.onRaise = [&] { ++raised; };
    SingleCopyGuard later(folder_);
    // This returns true before HandleRequests has run on the same thread, so success means the
    // request was delivered, not that it was acted on.
    EXPECT_TRUE(later.AskFirstToRaise());
    guard.HandleRequests();
    EXPECT_EQ(raised, 1);
}

TEST_F(SingleCopyGuardTest, ALinkInPlaceOfTheLockFileIsNotFollowed) {
    const std::string target = folder_ + "/elsewhere";
    std::ofstream(target) << "keep";
    fs::create_symlink(target, folder_ + "/Korvel-Ctrl.lock");
    SingleCopyGuard guard(folder_);
    EXPECT_FALSE(guard.Acquire());
    EXPECT_FALSE(guard.IsUsable());
    // Four bytes are the length of "keep": the link's target was neither truncated nor written
    // over.
    EXPECT_EQ(fs::file_size(target), 4u);
}

TEST_F(SingleCopyGuardTest, OnlyTheRaiseRequestRaises) {
    SingleCopyGuard guard(folder_);
    ASSERT_TRUE(guard.Acquire());
    int raised = 0;
    guard.onRaise = [&] { ++raised; };
    guard.HandleRequests(); // nothing waiting: returns at once

    // A prefix, a longer word, an unrelated word, an oversized message and an empty one: the match
    // must be exact.
    for (const std::string& other : {std::string("rais"), std::string("raise!"), std::string("hello"),
                                     std::string(4096, 'x'), std::string()}) {
        SendRaw(guard, other);
        guard.HandleRequests();
    }
    EXPECT_EQ(raised, 0);
    SendRaw(guard, "raise");
    SendRaw(guard, "raise");
    // Two connections are queued by now, and a single call must serve both, taking raised from 0
    // to 2.
    guard.HandleRequests();
    EXPECT_EQ(raised, 2);
}

TEST_F(SingleCopyGuardTest, CopiesStartedTogetherLeaveExactlyOneRunning) {
    constexpr int kCopies = 6;
    int go[2];
    int results[2];
    int done[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(results), 0);
    ASSERT_EQ(pipe(done), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kCopies; ++i) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A pipe reports its end only when every write end is closed, so each child drops its
            // inherited copies of go[1] and done[1]; one left open would keep the reads below
            // waiting.
            close(go[1]);
            close(results[0]);
            close(done[1]);
            char byte;
            (void)read(go[0], &byte, 1); // all start when the parent closes the pipe
            SingleCopyGuard guard(folder_);
            const char result = guard.Acquire() ? '1' : '0';
            (void)write(results[1], &result, 1);
            (void)read(done[0], &byte, 1); // holds the guard until every copy has tried
            _exit(0);
        }
        children.push_back(child);
    }
    close(go[0]);
    close(results[1]);
    close(done[0]);
    close(go[1]);
    int first = 0;
    for (int i = 0; i < kCopies; ++i) {
        char result = 0;
        ASSERT_EQ(read(results[0], &result, 1), 1);
        first += result == '1';
    }
    // Released only after all six results are in. Were the winner to exit sooner, a slow copy
    // could take the freed lock and first would become 2.
    close(done[1]);
    close(results[0]);
    for (const pid_t child : children) waitpid(child, nullptr, 0);
    EXPECT_EQ(first, 1);
}

TEST_F(SingleCopyGuardTest, ALaterProcessRaisesTheFirstAndEnds) {
    SingleCopyGuard guard(folder_);
    ASSERT_TRUE(guard.Acquire());
    int raised = 0;
    guard.onRaise = [&] { ++raised; };

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleCopyGuard later(folder_);
        const bool first = later.Acquire();
        // Exits with 0 only if the lock was taken, the guard still usable and the request
        // delivered. _exit runs no destructors, so the inherited copy of the parent's guard is not
        // torn down here.
        _exit(!first && later.IsUsable() && later.AskFirstToRaise() ? 0 : 1);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The parent must keep serving requests while the child runs; the deadline keeps a lost
    // request from hanging the test.
    while (raised == 0 && std::chrono::steady_clock::now() < deadline) {
        guard.HandleRequests();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(raised, 1);
}

TEST_F(SingleCopyGuardTest, TheGuardLivesInTheUsersRuntimeFolder) {
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied because setenv may invalidate the text getenv returned; saved itself is later used
    // only to tell unset from set.
    const std::string restore = saved ? saved : "";
    const struct {
        const char* runtime; // nullptr: unset
        std::string expected;
    } cases[] = {
        {folder_.c_str(), folder_},
        {"relative/run", "/fallback"},
        {"/no/such/folder", "/fallback"},
        {nullptr, "/fallback"},
    };
    // Only an existing absolute folder is used; a relative path, a missing folder and an unset
    // variable all give the fallback.
    for (const auto& c : cases) {
        if (c.runtime)
            setenv("XDG_RUNTIME_DIR", c.runtime, 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        EXPECT_EQ(SingleCopyFolder("/fallback"), c.expected) << (c.runtime ? c.runtime : "unset");
    }
    if (saved)
        setenv("XDG_RUNTIME_DIR", restore.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}
