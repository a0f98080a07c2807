#include "tests/support/SimUnit.h"

#include "link/LinkCommand.h"

#include <algorithm>

namespace {

uint16_t NextCounter(uint16_t c) {
    return c >= 4095 ? 1 : uint16_t(c + 1);
}

} // namespace

bool SimUnit::Send(const std::vector<uint8_t>& message) {
    Received frame;
    frame.payload.resize(message.size());
    DecodedFrame decoded;
    frame.result = SysEx_Decode(message.data(), int32_t(message.size()), frame.payload.data(),
                                frame.payload.size(), decoded);
    frame.payload.resize(decoded.count);
    frame.command = decoded.command;
    frame.instance = decoded.instance;
    frame.counter = decoded.counter;
    log_.push_back(frame);
    if (frame.result == kFrameOk) OnFrame(frame);
    return true;
}

std::vector<uint8_t> SimUnit::TakeOutput() {
    std::vector<uint8_t> frame = std::move(outbox_.front());
    outbox_.pop_front();
    return frame;
}

void SimUnit::SendFrame(uint8_t command, uint8_t instance, std::span<const uint8_t> payload, Fault fault) {
    uint16_t counter = 0;
    if (command >= 1 && command < kFirstUncountedCommand) {
        unitCounter_ = NextCounter(unitCounter_);
        counter = unitCounter_;
    }
    std::vector<uint8_t> frame(LinkFrameLength(payload.size()));
    SysEx_Encode(command, instance, counter, payload.data(), payload.size(), frame.data());
    switch (fault) {
    case Fault::None: break;
    case Fault::BadChecksum: frame[8] ^= 0x01; break;
    case Fault::NoEnd: frame.pop_back(); break;
    case Fault::Short: frame.resize(9); break;
    case Fault::BadId: frame[2] = 0x5B; break;
    }
    outbox_.push_back(std::move(frame));
}

void SimUnit::SendError(uint8_t code) {
    const uint8_t payload[3] = {code, 0, 0};
    SendFrame(kCmdError, 0, payload);
}

std::vector<SimUnit::Received> SimUnit::FramesOf(uint8_t command) const {
    std::vector<Received> frames;
    std::copy_if(log_.begin(), log_.end(), std::back_inserter(frames),
                 [&](const Received& frame) { return frame.command == command; });
    return frames;
}

void SimUnit::Answer(uint8_t command, uint8_t instance, std::span<const uint8_t> payload) {
    if (!silent) SendFrame(command, instance, payload);
}

void SimUnit::OnFrame(const Received& frame) {
    if (frame.command >= 1 && frame.command < kFirstUncountedCommand && frame.counter != 0)
        programCount_ = NextCounter(programCount_);

    switch (frame.command) {
    case kCmdHandshake:
        portOffset_ = frame.payload.empty() ? -1 : frame.payload[0];
        programCount_ = 0;
        linkUp_ = false;
        if (answerHandshake && !silent) {
            unitCounter_ = 0;
            Answer(kCmdHandshake, frame.instance);
        }
        break;
    case kCmdLinkOnReply: linkUp_ = true; break;
    case kCmdKeepAlive:
        if (answerKeepAlive && frame.payload.size() >= 4) {
            const uint8_t payload[4] = {uint8_t(programCount_ & 0xFF), uint8_t(programCount_ >> 8),
                                        uint8_t(unitCounter_ & 0xFF), uint8_t(unitCounter_ >> 8)};
            Answer(kCmdKeepAlive, frame.instance, payload);
        }
        break;
    default: break;
    }
}
