#pragma once
// A JACK client of the test's own that listens on the same connections as the program and the
// simulated unit, and counts the MIDI events the server delivers on each: what went over JACK,
// whatever the clients at either end made of it. It also counts the server's xruns, the cycles
// in which some client did not finish in time and the server may have dropped events.
//
// The tap is a client like the others: in a cycle it misses itself it counts nothing, and the
// server tells of that cycle's xrun.

#include <jack/jack.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <string>

class JackTap {
  public:
    // Connections it can listen on at once.
    static constexpr int kMaxWatched = 2;

    ~JackTap();

    // Makes the tap's client on the JACK server the tests use; false when none answers.
    bool Open();
    // Listens to the output port of that full name ("client:port") from now on; the number to
    // ask the counts of, -1 when no port can listen or the server refuses the connection.
    int Watch(const std::string& sourcePort);
    // The full name of the output port that feeds the input port of that name, "" none.
    std::string SourceOf(const std::string& inputPort) const;

    // Events delivered on watched connection w so far, and those of them that are whole System
    // Exclusive messages (F0 ... F7).
    size_t Events(int w) const { return watched_[size_t(w)].events.load(); }
    size_t WholeSysEx(int w) const { return watched_[size_t(w)].wholeSysEx.load(); }
    // Xruns the server told of since Open.
    size_t Xruns() const { return xruns_.load(); }

  private:
    struct Watched {
        jack_port_t* port = nullptr;       // the tap's input port, none while unused
        std::atomic<size_t> events{0};     // events delivered to it
        std::atomic<size_t> wholeSysEx{0}; // of them, F0 ... F7
    };

    static int OnProcess(jack_nframes_t frames, void* self);
    static int OnXrun(void* self);

    jack_client_t* client_ = nullptr;          // the tap's client, none before Open
    std::array<Watched, kMaxWatched> watched_; // the connections listened on
    std::atomic<int> watchedCount_{0};         // watched_ entries in use
    std::atomic<size_t> xruns_{0};             // xruns told since Open
};
