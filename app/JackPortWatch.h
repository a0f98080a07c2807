#pragma once
// A JACK server's notices of ports that are registered, unregistered or renamed, and of its own
// shutdown, taken by a client of the program's own. The client has no ports and no process
// callback, so the server never wakes it for its cycles; JACK calls back on a thread of its own.
// Opening the client is how the program asks whether a server answers: the client it opens for
// the question is kept as the watch, so that the library's shared memory is taken once.

#include "app/MidiSystem.h"

#include <functional>

struct _jack_client;

class JackPortWatch {
  public:
    JackPortWatch() = default;
    // Closes the client; no callback runs once this returns.
    ~JackPortWatch();
    JackPortWatch(const JackPortWatch&) = delete;
    JackPortWatch& operator=(const JackPortWatch&) = delete;

    // Opens the client on the server that answers, quietly; false when no server takes it.
    bool Open();
    // Once the client is open: tells notify from then on; false when the server does not take
    // the callbacks or the client.
    bool Start(std::function<void(MidiNotice notice)> notify);

  private:
    std::function<void(MidiNotice)> notify_; // called on JACK's thread
    _jack_client* client_ = nullptr;         // the watching client, none before Open
};
