#pragma once
// A JACK server's notices of ports that are registered, unregistered or renamed, and of its own
// shutdown, taken by a client of the program's own. The client has no ports and no process
// callback, so the server never wakes it for its cycles; JACK calls back on a thread of its own.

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

    // Opens the client on the server that answers and tells notify from then on; false when no
    // server takes it.
    bool Start(std::function<void(MidiNotice notice)> notify);

  private:
    std::function<void(MidiNotice)> notify_; // called on JACK's thread
    _jack_client* client_ = nullptr;         // the watching client, none before Start
};
