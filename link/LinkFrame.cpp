#include "link/LinkFrame.h"

namespace {

constexpr uint8_t kSysExStart = 0xF0;
constexpr uint8_t kSysExEnd = 0xF7;
constexpr uint8_t kIdFirst = 0x7D;
constexpr uint8_t kIdSecond = 0x5A;
constexpr size_t kPackedStart = 9;

// Payload bytes that a packed area of the given size yields: every 8 packed bytes give 7,
// and a last byte that holds fewer than 8 bits gives none.
constexpr size_t UnpackedCount(size_t packed) {
    return packed * 7 / 8;
}

// Checks the frame and unpacks it into out. out may be the frame itself: the header and the
// checksum are read before anything is written, and payload byte k is written at k while the
// bytes read for it lie at 9 + k or later.
LinkFrameResult Decode(const uint8_t* frame, int32_t length, uint8_t* out, size_t capacity,
                       DecodedFrame& decoded) {
    decoded.count = 0;
    decoded.command = 0;
    if (length < int32_t(kFrameOverhead) || frame[length - 1] != kSysExEnd) return kFrameTruncated;
    if (frame[0] != kSysExStart) return kFrameTruncated;
    if (frame[1] != kIdFirst || frame[2] != kIdSecond) return kFrameBadId;

    const size_t packedSize = size_t(length) - kFrameOverhead;
    const size_t count = UnpackedCount(packedSize);
    if (count > capacity) return kFrameTruncated;

    const uint8_t command = frame[3];
    const uint8_t instance = frame[4];
    const uint16_t counter = uint16_t((frame[5] << 7) + frame[6]);
    const uint8_t sentSum = uint8_t((frame[7] << 7) + frame[8]);
    uint8_t sum = uint8_t(frame[3] + frame[4] + frame[5] + frame[6]);

    const uint8_t* packed = frame + kPackedStart;
    size_t q = 0;
    unsigned a = 0;
    for (size_t k = 0; k < count; ++k) {
        const uint8_t b = uint8_t(((packed[q + 1] << (7 - a)) | (packed[q] >> a)) & 0xFF);
        out[k] = b;
        sum = uint8_t(sum + b);
        q += a == 6 ? 2 : 1;
        a = a == 6 ? 0 : a + 1;
    }

    decoded.count = count;
    decoded.command = command;
    decoded.instance = instance;
    decoded.counter = counter;
    return sum == sentSum ? kFrameOk : kFrameBadChecksum;
}

} // namespace

size_t SysEx_Encode(uint8_t command, uint8_t instance, uint16_t counter, const uint8_t* payload, size_t n,
                    uint8_t* out) {
    size_t w = 0;
    out[w++] = kSysExStart;
    out[w++] = kIdFirst;
    out[w++] = kIdSecond;
    out[w++] = command;
    out[w++] = instance;
    out[w++] = uint8_t((counter >> 7) & 0x7F);
    out[w++] = uint8_t(counter & 0x7F);
    unsigned sum = unsigned(command) + instance + out[5] + out[6];
    w += 2; // checksum, written below

    unsigned e = 0;
    uint8_t carry = 0;
    size_t r = 0;
    while (r < n) {
        if (e == 7) {
            out[w++] = carry;
            carry = 0;
        } else {
            const uint8_t b = payload[r++];
            out[w++] = uint8_t(carry | ((b << e) & 0x7F));
            carry = uint8_t((b >> (7 - e)) & 0x7F);
            sum += b;
        }
        e = e == 7 ? 0 : e + 1;
    }
    if (n > 0) out[w++] = carry;

    sum %= 4096;
    out[7] = uint8_t(sum >> 7);
    out[8] = uint8_t(sum & 0x7F);
    out[w++] = kSysExEnd;
    return w;
}

LinkFrameResult SysEx_Decode(const uint8_t* frame, int32_t length, uint8_t* out, size_t capacity,
                             DecodedFrame& decoded) {
    return Decode(frame, length, out, capacity, decoded);
}

LinkFrameResult SysEx_Decode(uint8_t* frame, int32_t length, DecodedFrame& decoded) {
    return Decode(frame, length, frame, length > 0 ? size_t(length) : 0, decoded);
}
