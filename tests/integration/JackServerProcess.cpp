/*
 * Runs jackd as a child process and tracks it through one pid, which is -1 whenever there is no
 * child to signal or reap. The constructor points JACK_DEFAULT_SERVER at the chosen name before
 * anything starts, Start spawns the server and polls until JACK answers, and Stop ends and reaps
 * it. The destructor stops the server first and then restores the variable.
 */
#include "tests/integration/JackServerProcess.h"

#include "app/MidiSystemRt.h"

#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

constexpr auto kLookEvery = std::chrono::milliseconds(20);
constexpr int kStopWaits = 500; // of 10 ms before the server is killed

} // namespace

JackServerProcess::JackServerProcess(std::string name) : name_(std::move(name)) {
    if (const char* value = std::getenv("JACK_DEFAULT_SERVER")) savedDefault_ = value;
    setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
}

JackServerProcess::~JackServerProcess() {
    Stop();
    if (savedDefault_)
        setenv("JACK_DEFAULT_SERVER", savedDefault_->c_str(), 1);
    else
        unsetenv("JACK_DEFAULT_SERVER");
}

bool JackServerProcess::Start(std::chrono::milliseconds timeout, const std::function<void()>& meanwhile) {
    if (pid_ > 0) return true;
    // What the server prints is of no interest to the tests.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> words = {"jackd", "--no-realtime", "--name", name_, "-d", "dummy",
                                      "-r",    "48000",         "-p",     "256"};
    // The pointers aim into the strings of words, so that vector must not change or go away before
    // the spawn; the null entry ends the list.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        pid_ = -1;
        return false;
    }
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!MidiSystemRt::Answers(MidiSystemRt::Api::kJack)) {
        // A child that ended is reaped by this call, so its pid is dropped at once: the system may
        // give the number to another process, which Stop would then signal.
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) { // it ended by itself
            pid_ = -1;
            return false;
        }
        // On a timeout pid_ stays set, so Stop or the destructor still ends the child.
        if (std::chrono::steady_clock::now() >= end) return false;
        if (meanwhile) meanwhile();
        std::this_thread::sleep_for(kLookEvery);
    }
    return true;
}

void JackServerProcess::Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Waits at most 500 x 10 ms, about 5 s, and leaves early once waitpid has reaped the child.
    for (int wait = 0; wait < kStopWaits && waitpid(pid_, &status, WNOHANG) == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Zero means the child still runs; if the loop already reaped it, waitpid gives -1 and no kill
    // follows.
    if (waitpid(pid_, &status, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
    }
    pid_ = -1;
}
