/*
 * Passes messages between two threads through one list under a mutex. The lock is held for the
 * copying, swapping and counting, but not while wake, lost or handle runs, so those may call the
 * queue again.
 */
#include "app/MidiInputQueue.h"

#include "link/GuiThread.h"

#include <cassert>

bool MidiInputQueue::Push(std::span<const uint8_t> message) {
    bool wasEmpty = false;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (message.size() > kMaxMessage || messages_.size() >= kMaxWaiting) {
            ++tally_.refused;
            return false;
        }
        wasEmpty = messages_.empty();
        messages_.emplace_back(message.begin(), message.end());
        ++tally_.taken;
    }
    // One wake is enough for a burst, since Drain takes the whole list. A refused message wakes
    // nobody; it is told at the next Drain.
    if (wasEmpty && wake) wake();
    return true;
}

size_t MidiInputQueue::Drain(const std::function<void(std::vector<uint8_t>&)>& handle,
                             const std::function<void(size_t)>& lost) {
    assert(OnGuiThread());
    std::vector<std::vector<uint8_t>> taken;
    size_t refused = 0;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Both are running totals: with 5 refused and 3 already told, lost gets 2.
        refused = tally_.refused - refusedTold_;
        if (messages_.empty() && refused == 0) return 0;
        taken.swap(messages_);
        refusedTold_ = tally_.refused;
    }
    if (refused > 0 && lost) lost(refused);
    for (std::vector<uint8_t>& message : taken) handle(message);
    const size_t count = taken.size();
    // The list's storage goes back for the next messages, unless some arrived meanwhile (or a
    // handler drained the queue again) and the queue made a list of its own.
    taken.clear();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (messages_.capacity() == 0) messages_.swap(taken);
    }
    return count;
}

size_t MidiInputQueue::Waiting() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return messages_.size();
}

MidiInputQueue::Tally MidiInputQueue::Counts() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return tally_;
}
