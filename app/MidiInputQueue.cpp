#include "app/MidiInputQueue.h"

#include "link/GuiThread.h"

#include <cassert>

bool MidiInputQueue::Push(std::span<const uint8_t> message) {
    if (message.size() > kMaxMessage) return false;
    bool wasEmpty = false;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (messages_.size() >= kMaxWaiting) return false;
        wasEmpty = messages_.empty();
        messages_.emplace_back(message.begin(), message.end());
    }
    if (wasEmpty && wake) wake();
    return true;
}

size_t MidiInputQueue::Drain(const std::function<void(std::vector<uint8_t>&)>& handle) {
    assert(OnGuiThread());
    std::deque<std::vector<uint8_t>> taken;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        taken.swap(messages_);
    }
    for (std::vector<uint8_t>& message : taken) handle(message);
    return taken.size();
}

size_t MidiInputQueue::Waiting() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return messages_.size();
}
