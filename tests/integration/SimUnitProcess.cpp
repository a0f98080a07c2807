/*
 * Spawns a child process with pipes on its standard input and output, and turns the lines it
 * prints into counters and records. Start blocks until a "ready" line arrives or the time runs
 * out. Afterwards the records change only when the caller runs Poll, which hands each whole line
 * to TakeLine. Stop closes the child's input, reaps the child, and runs from the destructor as
 * well.
 */
#include "tests/integration/SimUnitProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <thread>

extern char** environ;

SimUnitProcess::~SimUnitProcess() {
    Stop();
}

bool SimUnitProcess::Start(const std::vector<std::string>& options, std::chrono::milliseconds timeout) {
    int input[2], output[2];
    // Close-on-exec leaves the child only the two copies that dup2 makes, as those lose the flag.
    // If the child also held input[1], closing toUnit_ in Stop would never give it an end of
    // input.
    if (pipe2(input, O_CLOEXEC) != 0) return false;
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);

    std::vector<std::string> words = {KORVEL_SIM_UNIT_PATH};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    close(output[1]);
    toUnit_ = input[1];
    fromUnit_ = output[0];
    if (spawned != 0) {
        pid_ = -1;
        Stop();
        return false;
    }
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!ready_ && std::chrono::steady_clock::now() < end) {
        Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return ready_;
}

void SimUnitProcess::Stop() {
    if (toUnit_ >= 0) close(toUnit_);
    toUnit_ = -1;
    if (pid_ > 0) {
        int status = 0;
        // Waits up to 500 times 10 ms, five seconds, for a child that ends by itself. Once this
        // loop has reaped it, the next waitpid gives -1 and not 0, so no signal goes to a pid that
        // is no longer ours.
        for (int wait = 0; wait < 500 && waitpid(pid_, &status, WNOHANG) == 0; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (waitpid(pid_, &status, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
    }
    pid_ = -1;
    if (fromUnit_ >= 0) close(fromUnit_);
    fromUnit_ = -1;
}

void SimUnitProcess::Command(const std::string& line) {
    if (toUnit_ < 0) return;
    const std::string text = line + "\n";
    const ssize_t written = write(toUnit_, text.data(), text.size());
    (void)written;
}

void SimUnitProcess::Poll() {
    if (fromUnit_ < 0) return;
    pollfd ready{fromUnit_, POLLIN, 0};
    // Polling with a zero timeout before each read keeps read from blocking on an empty pipe.
    while (poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN)) {
        char buffer[4096];
        const ssize_t got = read(fromUnit_, buffer, sizeof buffer);
        if (got <= 0) break;
        partial_.append(buffer, size_t(got));
    }
    // A read may end inside a line: after "wro" nothing is taken, and once "te\n" follows,
    // TakeLine gets "wrote".
    for (size_t end = partial_.find('\n'); end != std::string::npos; end = partial_.find('\n')) {
        TakeLine(partial_.substr(0, end));
        partial_.erase(0, end + 1);
    }
}

std::vector<SimUnitProcess::Frame> SimUnitProcess::FramesOf(int command) const {
    std::vector<Frame> of;
    for (const Frame& frame : frames_)
        if (frame.command == command) of.push_back(frame);
    return of;
}

void SimUnitProcess::TakeLine(const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "ready") ready_ = true;
    if (verb == "wrote") ++written_;
    if (verb == "jack") words >> jack_.read >> jack_.repeated >> jack_.written >> jack_.refused;
    if (verb == "chunk") {
        Chunk chunk;
        words >> chunk.slot >> chunk.instance >> chunk.hex;
        chunks_.push_back(chunk);
    }
    if (verb != "frame") return;
    Frame frame;
    words >> frame.result >> frame.command >> frame.instance >> frame.counter >> frame.payloadHex;
    frames_.push_back(frame);
}
