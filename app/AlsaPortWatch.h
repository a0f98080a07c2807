#pragma once
// The ALSA sequencer's announcements of clients and ports that start, end or change, taken by a
// sequencer client of the program's own on a thread of its own. The client's one port takes
// the system's announce port and can be connected to by no other client, so no port list shows
// it. Opening the client is how the program asks whether the sequencer answers: the client it
// opens for the question is kept as the watch.

#include "app/MidiSystem.h"

#include <functional>
#include <thread>

struct _snd_seq;

class AlsaPortWatch {
  public:
    AlsaPortWatch() = default;
    // Ends the thread and closes the client.
    ~AlsaPortWatch();
    AlsaPortWatch(const AlsaPortWatch&) = delete;
    AlsaPortWatch& operator=(const AlsaPortWatch&) = delete;

    // Opens the client; false when the sequencer does not take it.
    bool Open();
    // Once the client is open: tells notify of every batch of announcements from then on; false
    // when the sequencer does not give the client its announcements.
    bool Start(std::function<void(MidiNotice notice)> notify);

  private:
    void Run();
    void Close();

    std::function<void(MidiNotice)> notify_; // called on the watch's thread
    _snd_seq* sequencer_ = nullptr;          // the watching client, none before Open
    int stopFd_ = -1;                        // an eventfd that ends the thread's wait
    std::thread thread_;                     // waits for announcements
};
