#pragma once
// Hands the messages of the MIDI input thread over to the GUI thread. The input thread only
// copies each message in and wakes the GUI loop; the GUI thread takes them out in order and hands
// each one to the link at once. So the model, the link and the editor are touched by the GUI
// thread alone. A message the queue refuses is not lost without a word: the GUI thread learns of
// it at its next look.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

class MidiInputQueue {
  public:
    // Longest message taken; the link's largest frame is 528 bytes.
    static constexpr size_t kMaxMessage = 4096;
    // Messages that may wait; more are refused until the GUI thread catches up.
    static constexpr size_t kMaxWaiting = 4096;

    // Wakes the GUI loop when a message arrives in an empty queue; called on the input thread,
    // so it must be safe to call from any thread.
    std::function<void()> wake;

    // Input thread: copies a message in. False, and nothing kept, for one longer than
    // kMaxMessage or while kMaxWaiting messages wait.
    bool Push(std::span<const uint8_t> message);

    // GUI thread: hands every waiting message, oldest first, to handle as a copy it may change,
    // and returns how many there were. Messages that arrive meanwhile wait for the next call.
    // When the queue refused messages since the last call, lost is told how many first.
    size_t Drain(const std::function<void(std::vector<uint8_t>& message)>& handle,
                 const std::function<void(size_t refused)>& lost = nullptr);

    size_t Waiting() const;

    // The messages copied in and refused since the queue was made.
    struct Tally {
        size_t taken = 0;   // copied in
        size_t refused = 0; // too long, or the queue was full
    };
    Tally Counts() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::vector<uint8_t>> messages_; // oldest first; Drain takes them all at once
    Tally tally_;                                // what Push made of its messages
    size_t refusedTold_ = 0;                     // the refusals Drain has told of
};
