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
    if (wasEmpty && wake) wake();
    return true;
}

size_t MidiInputQueue::Drain(const std::function<void(std::vector<uint8_t>&)>& handle,
                             const std::function<void(size_t)>& lost) {
    assert(OnGuiThread());
    std::deque<std::vector<uint8_t>> taken;
    size_t refused = 0;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        taken.swap(messages_);
        refused = tally_.refused - refusedTold_;
        refusedTold_ = tally_.refused;
    }
    if (refused > 0 && lost) lost(refused);
    for (std::vector<uint8_t>& message : taken) handle(message);
    return taken.size();
}

size_t MidiInputQueue::Waiting() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return messages_.size();
}

MidiInputQueue::Tally MidiInputQueue::Counts() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return tally_;
}
