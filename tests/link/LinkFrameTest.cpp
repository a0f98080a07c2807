/*
 * Checks the frame encoder and decoder against hand-written frames and against a second, slower
 * packing routine. A frame is F0, two id bytes, command, instance, two counter bytes, two checksum
 * bytes, the payload packed into seven-bit groups, and F7. Encode builds the frames for most
 * tests, which then decode them as they are or after damaging single bytes. The decoder is used in
 * two forms: one writes to a separate buffer, the other unpacks over the frame itself, so tests
 * that need the frame afterwards decode a copy.
 */
#include "link/LinkFrame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The buffer is sized by LinkFrameLength before encoding, so that function and the encoder's own
// count must agree. EXPECT is used because ASSERT cannot return from a function with a result.
Bytes Encode(uint8_t command, uint8_t instance, uint16_t counter, const Bytes& payload) {
    Bytes frame(LinkFrameLength(payload.size()));
    const size_t length =
        SysEx_Encode(command, instance, counter, payload.data(), payload.size(), frame.data());
    EXPECT_EQ(length, frame.size());
    return frame;
}

// Nine bytes stand before the packed payload and one F7 after it, so an empty payload gives an
// empty area.
Bytes PackedArea(const Bytes& frame) {
    return Bytes(frame.begin() + 9, frame.end() - 1);
}

// Packing worked out bit by bit: the payload as one little-endian bit stream, cut into
// groups of seven, first bit of a group in bit 0.
Bytes PackBitByBit(const Bytes& payload) {
    // Rounded up, so leftover bits get a byte of their own: 2 bytes are 16 bits and need (16 + 6)
    // / 7 = 3 groups, the last one holding only 2 bits.
    const size_t bits = payload.size() * 8;
    Bytes packed((bits + 6) / 7, 0);
    for (size_t i = 0; i < bits; ++i)
        if ((payload[i / 8] >> (i % 8)) & 1) packed[i / 7] = uint8_t(packed[i / 7] | (1 << (i % 7)));
    return packed;
}

// Gives the same bytes on every run, and a different sequence for each length. The top byte of the
// state is taken because the low bits of such a generator repeat after a short period.
Bytes Pattern(size_t n) {
    Bytes payload(n);
    uint32_t x = 0x9E3779B9u ^ uint32_t(n);
    for (uint8_t& b : payload) {
        x = x * 1664525u + 1013904223u;
        b = uint8_t(x >> 24);
    }
    return payload;
}

struct FrameExample {
    uint8_t command, instance;
    uint16_t counter;
    Bytes payload;
    Bytes frame;
};

TEST(LinkFrame, KnownFramesEncodeAndDecodeExactly) {
    // The checksum adds command, instance, both counter bytes and the payload before packing. In
    // the second example 4 + 0 + 0x1F + 0x7F + 0x32 + 0x0A = 222, sent as 222 >> 7 = 1 and 222 &
    // 0x7F = 0x5E.
    const FrameExample examples[] = {
        {2, 0, 1, {0x05}, {0xF0, 0x7D, 0x5A, 0x02, 0x00, 0x00, 0x01, 0x00, 0x08, 0x05, 0x00, 0xF7}},
        {4,
         0,
         4095,
         {0x00, 0x32, 0x0A},
         {0xF0, 0x7D, 0x5A, 0x04, 0x00, 0x1F, 0x7F, 0x01, 0x5E, 0x00, 0x64, 0x28, 0x00, 0xF7}},
        // Nine payload bytes: bytes 7 and 8 of the frame are overwritten by the payload when
        // decoding in place, so the checksum must have been read before.
        {4, 0, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {0xF0, 0x7D, 0x5A, 0x04, 0x00, 0x00, 0x01,
                                                0x00, 0x32, 0x01, 0x04, 0x0C, 0x20, 0x50,
                                                0x40, 0x41, 0x03, 0x08, 0x12, 0x00, 0xF7}},
        // Empty payload: the checksum covers command, instance and counter bytes only.
        {125, 3, 200, {}, {0xF0, 0x7D, 0x5A, 0x7D, 0x03, 0x01, 0x48, 0x01, 0x49, 0xF7}},
    };
    for (const FrameExample& ex : examples) {
        SCOPED_TRACE(int(ex.command));
        EXPECT_EQ(Encode(ex.command, ex.instance, ex.counter, ex.payload), ex.frame);

        Bytes frame = ex.frame;
        DecodedFrame decoded;
        ASSERT_EQ(SysEx_Decode(frame.data(), int32_t(frame.size()), decoded), kFrameOk);
        EXPECT_EQ(decoded.command, ex.command);
        EXPECT_EQ(decoded.instance, ex.instance);
        EXPECT_EQ(decoded.counter, ex.counter);
        ASSERT_EQ(decoded.count, ex.payload.size());
        // Decoded in place, the payload starts at the frame's first byte.
        EXPECT_EQ(Bytes(frame.begin(), frame.begin() + long(decoded.count)), ex.payload);
    }
}

TEST(LinkFrame, KnownPayloadsPackExactly) {
    const struct {
        Bytes payload;
        Bytes packed;
    } examples[] = {
        {{0x81, 0xFF}, {0x01, 0x7F, 0x03}},
        {{0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86}, {0x00, 0x03, 0x0A, 0x1C, 0x48, 0x30, 0x21, 0x43}},
        {Bytes(8, 0xFF), {0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x01}},
    };
    for (const auto& ex : examples) EXPECT_EQ(PackedArea(Encode(1, 0, 0, ex.payload)), ex.packed);
}

TEST(LinkFrame, PayloadsOfEveryKindOfLengthRoundTrip) {
    // The lengths lie around multiples of 7, where packing comes out even: 7 bytes fill exactly 8
    // groups, 8 bytes need 10. The largest, 428, makes a frame of 10 + 428 + 62 = 500 bytes.
    for (size_t n : {0, 1, 6, 7, 8, 13, 14, 15, 427, 428}) {
        SCOPED_TRACE(n);
        const Bytes payload = Pattern(n);
        const Bytes frame = Encode(7, 5, 0x2ABC, payload);
        EXPECT_EQ(frame.size(), 10 + n + (n + 6) / 7);
        EXPECT_EQ(PackedArea(frame), PackBitByBit(payload));
        // Between F0 and F7 MIDI allows only bytes below 0x80; a higher one would be taken for a
        // status byte and end the message.
        for (size_t i = 1; i + 1 < frame.size(); ++i) ASSERT_LT(frame[i], 0x80) << "byte " << i;

        Bytes out(n);
        DecodedFrame decoded;
        ASSERT_EQ(SysEx_Decode(frame.data(), int32_t(frame.size()), out.data(), out.size(), decoded),
                  kFrameOk);
        EXPECT_EQ(decoded.count, n);
        EXPECT_EQ(decoded.counter, 0x2ABC);
        EXPECT_EQ(out, payload);

        Bytes inPlace = frame;
        ASSERT_EQ(SysEx_Decode(inPlace.data(), int32_t(inPlace.size()), decoded), kFrameOk);
        EXPECT_EQ(Bytes(inPlace.begin(), inPlace.begin() + long(n)), payload);
    }
    EXPECT_EQ(LinkFrameLength(428), 500u);
}

TEST(LinkFrame, OnlyTheLowFourteenCounterBitsTravel) {
    // Two seven-bit bytes carry 14 bits, so bit 14 of 0x4005 is lost and 5 remains.
    Bytes frame = Encode(1, 0, 0x4005, {});
    DecodedFrame decoded;
    ASSERT_EQ(SysEx_Decode(frame.data(), int32_t(frame.size()), decoded), kFrameOk);
    EXPECT_EQ(decoded.counter, 5);
}

TEST(LinkFrame, ChecksumTestsItsLowEightBitsOnly) {
    const Bytes payload = Pattern(20);
    const Bytes good = Encode(9, 1, 33, payload);
    DecodedFrame decoded;

    Bytes highBits = good;
    // Byte 7 carries the sum from bit 7 upwards, so only its lowest bit belongs to the eight that
    // are compared.
    highBits[7] ^= 0x1E; // checksum bits 8 to 11
    EXPECT_EQ(SysEx_Decode(highBits.data(), int32_t(highBits.size()), decoded), kFrameOk);

    for (size_t at : {size_t(7), size_t(8)}) { // bit 7 of the sum in byte 7, bit 0 in byte 8
        Bytes bad = good;
        bad[at] ^= 0x01;
        Bytes out(payload.size());
        ASSERT_EQ(SysEx_Decode(bad.data(), int32_t(bad.size()), out.data(), out.size(), decoded),
                  kFrameBadChecksum);
        // Delivered all the same, for the caller to ignore.
        EXPECT_EQ(decoded.command, 9);
        EXPECT_EQ(out, payload);
    }
}

TEST(LinkFrame, BrokenFramesAreRefusedWithoutTouchingAnything) {
    const Bytes good = Encode(3, 2, 10, Pattern(12));
    const struct {
        const char* what;
        Bytes frame;
        LinkFrameResult result;
    } cases[] = {
        {"second id byte",
         [&] {
             Bytes f = good;
             f[2] = 0x5B;
             return f;
         }(),
         kFrameBadId},
        {"first id byte",
         [&] {
             Bytes f = good;
             f[1] = 0x7E;
             return f;
         }(),
         kFrameBadId},
        {"no F0",
         [&] {
             Bytes f = good;
             f[0] = 0xF1;
             return f;
         }(),
         kFrameTruncated},
        {"no F7", Bytes(good.begin(), good.end() - 1), kFrameTruncated},
        {"nine bytes", {0xF0, 0x7D, 0x5A, 0x01, 0x00, 0x00, 0x01, 0x00, 0xF7}, kFrameTruncated},
        {"empty", {}, kFrameTruncated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes frame = c.frame;
        DecodedFrame decoded;
        // Filled with 77 so that the zeros expected below prove that the decoder clears the result
        // even for a frame it refuses.
        decoded.command = 77;
        decoded.count = 77;
        EXPECT_EQ(SysEx_Decode(frame.data(), int32_t(frame.size()), decoded), c.result);
        EXPECT_EQ(decoded.count, 0u);
        EXPECT_EQ(decoded.command, 0);
        EXPECT_EQ(frame, c.frame);
    }
}

TEST(LinkFrame, PayloadLargerThanTheBufferIsRefused) {
    const Bytes payload = Pattern(30);
    const Bytes frame = Encode(75, 0, 0, payload);
    DecodedFrame decoded;

    // One byte too small. The 0xAA filling shows that the size is checked before the first byte is
    // written, not when the buffer runs full.
    Bytes small(29, 0xAA);
    EXPECT_EQ(SysEx_Decode(frame.data(), int32_t(frame.size()), small.data(), small.size(), decoded),
              kFrameTruncated);
    EXPECT_EQ(decoded.count, 0u);
    EXPECT_EQ(small, Bytes(29, 0xAA));

    Bytes exact(30);
    EXPECT_EQ(SysEx_Decode(frame.data(), int32_t(frame.size()), exact.data(), exact.size(), decoded),
              kFrameOk);
    EXPECT_EQ(exact, payload);
}

} // namespace
