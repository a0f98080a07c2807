/*
 * Decodes a bit stream as a state machine that can stop at any token field and resume on the next
 * poll. A tag bit of 1 leads to an 8-bit literal, a 0 to an 8-bit offset, a 4-bit count and then
 * the copy. LzssDecoder_Sink fills the input buffer, GetBits drains it, and Emit writes each byte
 * both to the output and to the window that later copies read. A step that lacks bits or room
 * returns its own state, which is how LzssDecoder_Poll knows to stop.
 */
#include "formats/LzssDecoder.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kInputSize = 32;   // bytes of the input buffer
constexpr int kWindowMask = 255; // window positions are head_index modulo 256
constexpr int kNoBits = -1;

// The output area of one poll.
struct PollOutput {
    uint8_t* bytes;
    int capacity;
    int* produced;
    int Room() const { return capacity - *produced; }
    void Put(uint8_t byte) { bytes[(*produced)++] = byte; }
};

uint8_t* Window(LzssDecoder& d) {
    return d.buffers + kInputSize;
}

// Reads count bits (at most 15), most significant first, or kNoBits when the input does not
// hold them yet; then nothing is taken.
int GetBits(LzssDecoder& d, int count) {
    // The mask shows how many bits are left: 0x08 means four, enough for a count of 4 (1 << 3) but
    // not of 8 (1 << 7). Checking first keeps a field from being half read.
    if (d.input_size == 0 && d.bit_index < (1u << (count - 1))) return kNoBits;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        if (d.bit_index == 0) {
            if (d.input_size == 0) return kNoBits;
            d.current_byte = d.buffers[d.input_index++];
            // Space is reclaimed only once every buffered byte has been taken; until then
            // LzssDecoder_Sink appends behind input_size.
            if (d.input_index == d.input_size) {
                d.input_index = 0;
                d.input_size = 0;
            }
            d.bit_index = 0x80;
        }
        value = (value << 1) | ((d.current_byte & d.bit_index) ? 1 : 0);
        d.bit_index = static_cast<uint8_t>(d.bit_index >> 1);
    }
    return value;
}

void Emit(LzssDecoder& d, uint8_t byte, PollOutput& out) {
    Window(d)[d.head_index & kWindowMask] = byte;
    d.head_index = static_cast<uint16_t>(d.head_index + 1);
    out.Put(byte);
}

uint8_t StepTagBit(LzssDecoder& d) {
    const int bit = GetBits(d, 1);
    if (bit == kNoBits) return kLzssDecTagBit;
    if (bit == 1) return kLzssDecLiteral;
    d.output_index = 0;
    return kLzssDecIndex;
}

uint8_t StepLiteral(LzssDecoder& d, PollOutput& out) {
    if (out.Room() == 0) return kLzssDecLiteral;
    const int byte = GetBits(d, 8);
    if (byte == kNoBits) return kLzssDecLiteral;
    Emit(d, static_cast<uint8_t>(byte), out);
    return kLzssDecTagBit;
}

uint8_t StepIndex(LzssDecoder& d) {
    const int bits = GetBits(d, 8);
    if (bits == kNoBits) return kLzssDecIndex;
    // Stored less one: 0 means the previous byte and 255 an offset of 256, the oldest byte in the
    // window.
    d.output_index = static_cast<uint16_t>(bits + 1);
    d.output_count = 0;
    return kLzssDecCount;
}

uint8_t StepCount(LzssDecoder& d) {
    const int bits = GetBits(d, 4);
    if (bits == kNoBits) return kLzssDecCount;
    d.output_count = static_cast<uint16_t>(bits + 1);
    return kLzssDecBackRef;
}

uint8_t StepBackRef(LzssDecoder& d, PollOutput& out) {
    // A copy may be split between polls. The offset is relative to head_index, which moves with
    // each byte, so only the remaining count has to be kept.
    const int count = std::min<int>(d.output_count, out.Room());
    // Going byte by byte lets a copy read its own output: offset 1 with count 5 repeats the last
    // byte five times. The mask also wraps negative positions, so head 3 with offset 5 reads 254.
    for (int i = 0; i < count; ++i) Emit(d, Window(d)[(d.head_index - d.output_index) & kWindowMask], out);
    d.output_count = static_cast<uint16_t>(d.output_count - count);
    return d.output_count == 0 ? kLzssDecTagBit : kLzssDecBackRef;
}

} // namespace

void LzssDecoder_Reset(LzssDecoder& decoder) {
    decoder = LzssDecoder{};
}

int LzssDecoder_Sink(LzssDecoder& decoder, const uint8_t* bytes, int count) {
    if (!bytes || count <= 0) return 0;
    const int taken = std::min(count, kInputSize - decoder.input_size);
    if (taken <= 0) return 0;
    std::memcpy(decoder.buffers + decoder.input_size, bytes, static_cast<size_t>(taken));
    decoder.input_size = static_cast<uint16_t>(decoder.input_size + taken);
    return taken;
}

int LzssDecoder_Poll(LzssDecoder& decoder, uint8_t* out, int capacity, int* produced) {
    if (!out || !produced) return -1;
    *produced = 0;
    // With no room at all a pending byte could never go out, and a caller polling while the
    // result is 1 would spin for ever.
    if (capacity <= 0) return -2;
    PollOutput output{out, capacity, produced};
    for (;;) {
        const uint8_t before = decoder.state;
        switch (before) {
        case kLzssDecTagBit: decoder.state = StepTagBit(decoder); break;
        case kLzssDecLiteral: decoder.state = StepLiteral(decoder, output); break;
        case kLzssDecIndex: decoder.state = StepIndex(decoder); break;
        case kLzssDecCount: decoder.state = StepCount(decoder); break;
        case kLzssDecBackRef: decoder.state = StepBackRef(decoder, output); break;
        default: return -2;
        }
        // The step stalled. A full out gives 1; otherwise it was waiting for bits.
        if (decoder.state == before) return output.Room() == 0 ? 1 : 0;
    }
}

int Lzss_Decompress(const uint8_t* in, int count, uint8_t* out, int capacity) {
    LzssDecoder decoder;
    int taken = 0;
    int written = 0;
    while (written < capacity) {
        // A poll that returns 0 has emptied the input buffer, so with enough room 100 bytes go in
        // as 32, 32, 32 and 4.
        if (taken < count) taken += LzssDecoder_Sink(decoder, in + taken, count - taken);
        int produced = 0;
        const int result = LzssDecoder_Poll(decoder, out + written, capacity - written, &produced);
        written += produced;
        // 0: the decoder wants input; with none left the stream is over.
        if (result == 0 && taken == count) break;
        if (result < 0) break;
    }
    return written;
}
