#include "tests/integration/TransferHarness.h"

#include "link/GuiThread.h"


namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Silence of a running transfer after which a frame counts as lost.
constexpr auto kStall = 1s;
constexpr int kHandshakeOffers = 5;

bool IsTransferStatus(LinkStatus_t status) {
    return status >= kXferAutomation && status <= kXferProgram;
}

} // namespace

bool TransferHarness::CountingPort::Send(const std::vector<uint8_t>& message) {
    ++sent;
    last = message;
    return to_.Send(message);
}

bool TransferHarness::Start() {
    MarkGuiThread();
    if (!unit.Start({"--api", "jack", "--inputs", "1", "--outputs", "1"}, 10s)) return false;
    link.SetPort(&port_);
    connection.inputPortChosen = [this](int chosen, int firstUnit) { link.SetInputPorts(chosen, firstUnit); };
    connection.InputQueue().wake = [this] {
        const std::lock_guard<std::mutex> lock(wakeMutex_);
        woken_ = true;
        wakeUp_.notify_one();
    };
    if (!connection.SetUpMidiPorts()) return false;
    connection.connected = 1;
    // Heartbeats that offer the handshake, until the unit answers one.
    for (int offer = 0; offer < kHandshakeOffers; ++offer) {
        clock.Advance(208);
        link.Link_Heartbeat();
        if (PumpUntil([this] { return !link.IsOff(); }, 1s)) return true;
    }
    return false;
}

bool TransferHarness::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    lastMessage_ = Clock::now();
    for (;;) {
        const size_t taken = connection.InputQueue().Drain([this](std::vector<uint8_t>& message) {
            link.Link_HandleMessage(message.data(), message.size());
        });
        unit.Poll(); // its printing must never fill the pipe
        if (done()) return true;
        const auto now = Clock::now();
        received_ += taken;
        if (taken > 0) lastMessage_ = now;
        if (now >= end) return false;
        if (IsTransferStatus(link.State().status) && now - lastMessage_ > kStall) {
            RepeatLostFrame();
            lastMessage_ = now;
        }
        std::unique_lock<std::mutex> lock(wakeMutex_);
        wakeUp_.wait_for(lock, 1ms, [this] { return woken_; });
        woken_ = false;
    }
}

bool TransferHarness::RunTransfer(const std::function<void()>& start, std::chrono::milliseconds timeout) {
    start();
    return PumpUntil([this] { return link.State().status == kLinkDone; }, timeout);
}

// The unit logs every frame it gets: fewer than the program sent means the program's last frame
// was lost, else the unit's answer was.
void TransferHarness::RepeatLostFrame() {
    unit.Poll();
    if (unit.Frames().size() < port_.sent)
        connection.Send(port_.last);
    else
        unit.Command("repeat");
    ++repeats_;
}
