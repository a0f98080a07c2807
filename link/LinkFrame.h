#pragma once
// One SysEx message of the link with the unit:
//   F0 7D 5A, command, instance, packet counter (2 bytes, 7 bits each, high first),
//   checksum (2 bytes: bits 7-11, bits 0-6), payload packed seven bits to the byte, F7.
// The packed payload is the payload read as a little-endian bit stream cut into 7-bit groups,
// so n payload bytes take n + ceil(n/7) bytes and the frame 10 + n + ceil(n/7).

#include <cstddef>
#include <cstdint>

enum LinkFrameResult : uint8_t {
    kFrameOk = 0,            // count, command, instance, counter and payload are valid
    kFrameBadId = 253,       // byte 1 is not 7D or byte 2 is not 5A
    kFrameTruncated = 254,   // shorter than 10 bytes, not F0 ... F7, or too long for the buffer
    kFrameBadChecksum = 255, // the payload was unpacked, but must not be acted on
};

// What a decoded frame carried.
struct DecodedFrame {
    size_t count = 0;     // payload bytes unpacked
    uint8_t command = 0;  // byte 3
    uint8_t instance = 0; // byte 4
    uint16_t counter = 0; // packet counter, bytes 5 and 6
};

inline constexpr size_t kFrameOverhead = 10;

// Bytes of a frame that carries n payload bytes.
constexpr size_t LinkFrameLength(size_t n) {
    return kFrameOverhead + n + (n + 6) / 7;
}

// Writes the whole frame into out, which must hold LinkFrameLength(n) bytes, and returns its
// length. Only the low 14 bits of the counter travel.
size_t SysEx_Encode(uint8_t command, uint8_t instance, uint16_t counter, const uint8_t* payload, size_t n,
                    uint8_t* out);

// Checks a frame and unpacks its payload into out, which holds capacity bytes; a payload that
// would not fit gives kFrameTruncated and writes nothing. After kFrameBadId or kFrameTruncated
// the count and the command are 0 and nothing was written.
LinkFrameResult SysEx_Decode(const uint8_t* frame, int32_t length, uint8_t* out, size_t capacity,
                             DecodedFrame& decoded);

// The same, unpacking into the frame's own bytes from offset 0 onward.
LinkFrameResult SysEx_Decode(uint8_t* frame, int32_t length, DecodedFrame& decoded);
