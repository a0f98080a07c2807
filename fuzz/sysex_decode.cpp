// Any bytes as a message from the unit: the frame decoder into a buffer and in place, and the
// link's receive path with a heartbeat after it. Every frame the link sends in answer must
// itself decode cleanly.

#include "fuzz/FuzzSupport.h"
#include "link/LinkFrame.h"
#include "link/UnitLink.h"

#include <cstdint>
#include <vector>

namespace {

// The MIDI input queue refuses longer messages.
constexpr size_t kMaxMessage = 4096;

void CheckDecoder(const uint8_t* data, size_t size) {
    uint8_t out[kMaxUncountedPayload];
    DecodedFrame intoBuffer;
    const LinkFrameResult buffered = SysEx_Decode(data, int32_t(size), out, sizeof out, intoBuffer);

    const std::vector<uint8_t> original(data, data + size);
    std::vector<uint8_t> frame = original;
    DecodedFrame inPlace;
    const LinkFrameResult result = SysEx_Decode(frame.data(), int32_t(frame.size()), inPlace);

    if (result != kFrameOk && result != kFrameBadChecksum) {
        if (inPlace.count != 0 || inPlace.command != 0) __builtin_trap();
        if (frame != original) __builtin_trap();
        return;
    }
    const std::vector<uint8_t> unpacked(frame.begin(), frame.begin() + long(inPlace.count));
    if (inPlace.count <= sizeof out) {
        if (buffered != result || intoBuffer.count != inPlace.count) __builtin_trap();
        if (std::vector<uint8_t>(out, out + intoBuffer.count) != unpacked) __builtin_trap();
    } else if (buffered != kFrameTruncated) {
        __builtin_trap();
    }
    if (result != kFrameOk) return;

    // An accepted payload encodes to a frame that decodes to the same payload.
    std::vector<uint8_t> again(LinkFrameLength(unpacked.size()));
    SysEx_Encode(inPlace.command, inPlace.instance, inPlace.counter, unpacked.data(), unpacked.size(),
                 again.data());
    std::vector<uint8_t> payload(unpacked.size());
    DecodedFrame round;
    if (SysEx_Decode(again.data(), int32_t(again.size()), payload.data(), payload.size(), round) != kFrameOk)
        __builtin_trap();
    if (payload != unpacked) __builtin_trap();
}

void FeedLink(const uint8_t* data, size_t size) {
    TickingClock clock;
    CheckingPort port;
    UnitLink link(clock);
    link.SetPort(&port);
    link.Link_SendHandshake();
    std::vector<uint8_t> message(data, data + size);
    link.Link_HandleMessage(message.data(), message.size());
    for (int tick = 0; tick < 16; ++tick) link.Link_Heartbeat();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxMessage) return 0;
    CheckDecoder(data, size);
    FeedLink(data, size);
    return 0;
}
