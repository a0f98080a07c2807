#pragma once
// A JACK server on the dummy driver run as a child process under a name of its own, so that a
// test can stop it and start it again under a running program. While the object lives,
// JACK_DEFAULT_SERVER names that server for the test's process and the processes it starts.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

class JackServerProcess {
  public:
    explicit JackServerProcess(std::string name);
    // Stops the server and gives JACK_DEFAULT_SERVER back its value.
    ~JackServerProcess();
    JackServerProcess(const JackServerProcess&) = delete;
    JackServerProcess& operator=(const JackServerProcess&) = delete;

    // Starts the server and waits until it answers, running meanwhile() between its looks;
    // false when it did not answer in time.
    bool Start(std::chrono::milliseconds timeout, const std::function<void()>& meanwhile = {});
    // Stops the server and waits for it to end.
    void Stop();

  private:
    std::string name_;                        // the server's name
    pid_t pid_ = -1;                          // the jackd process, -1 none
    std::optional<std::string> savedDefault_; // JACK_DEFAULT_SERVER before, if it was set
};
