#pragma once
// Hands the MIDI system's notices over to the GUI thread, as the input queue hands over the
// messages: the system's thread only marks what it was told and wakes the GUI loop; the GUI
// thread takes the marks and acts on them. Notices of one kind that arrive before the GUI thread
// looks count once.

#include "app/MidiSystem.h"

#include <atomic>
#include <functional>

class MidiNoticeBox {
  public:
    // What was told since the last Take.
    struct Marks {
        bool portsChanged = false; // ports started, ended or were renamed
        bool systemGone = false;   // the system ended
    };

    // Wakes the GUI loop when a notice marks something new; called on the system's thread, so it
    // must be safe to call from any thread.
    std::function<void()> wake;

    // Any thread: marks the notice.
    void Push(MidiNotice notice);
    // GUI thread: the marks, which are cleared.
    Marks Take();

  private:
    std::atomic<bool> portsChanged_{false};
    std::atomic<bool> systemGone_{false};
};
