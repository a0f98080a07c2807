#include "link/GuiThread.h"

#include <atomic>
#include <thread>

namespace {
std::atomic<std::thread::id> gGuiThread{}; // the default id: no thread recorded yet
} // namespace

void MarkGuiThread() {
    gGuiThread.store(std::this_thread::get_id());
}

bool OnGuiThread() {
    const std::thread::id gui = gGuiThread.load();
    return gui == std::thread::id() || gui == std::this_thread::get_id();
}
