#include "formats/LzssEncoder.h"

#include <algorithm>
#include <cstring>

// Sections: output bits, match search, states, driver loop.

namespace {

constexpr int kWindowSize = 256; // bytes of backlog, and of the input half
constexpr int kLookahead = 16;   // longest back-reference
constexpr int kIndexBits = 8;    // bits of the offset field
constexpr int kLengthBits = 4;   // bits of the length field
constexpr uint16_t kNoPosition = 0xFFFF;
constexpr uint8_t kFinishing = 1;

// The output area of one poll.
struct PollOutput {
    uint8_t* bytes;
    int capacity;
    int* produced;
    bool HasRoom() const { return *produced < capacity; }
    void Put(uint8_t byte) { bytes[(*produced)++] = byte; }
};

bool IsFinishing(const LzssEncoder& e) {
    return (e.flags & kFinishing) != 0;
}

// --- Output bits -----------------------------------------------------------------------

// Writes the low count bits (at most 8), most significant first; emits at most one byte, so
// the caller needs room for one.
void PushBits(LzssEncoder& e, int count, unsigned bits, PollOutput& out) {
    if (count == 8 && e.bit_index == 0x80) {
        out.Put(static_cast<uint8_t>(bits));
        return;
    }
    for (int i = count - 1; i >= 0; --i) {
        if ((bits >> i) & 1u) e.current_byte = static_cast<uint8_t>(e.current_byte | e.bit_index);
        e.bit_index = static_cast<uint8_t>(e.bit_index >> 1);
        if (e.bit_index == 0) {
            out.Put(e.current_byte);
            e.current_byte = 0;
            e.bit_index = 0x80;
        }
    }
}

// --- Match search ----------------------------------------------------------------------

// Chains every buffer position to the previous position holding the same byte value.
void BuildIndex(LzssEncoder& e) {
    uint16_t last[256];
    std::fill(last, last + 256, kNoPosition);
    const int end = kWindowSize + e.input_size;
    for (int i = 0; i < end; ++i) {
        const uint8_t value = e.buffer[i];
        e.search_index[i] = last[value];
        last[value] = static_cast<uint16_t>(i);
    }
}

// Longest match for the bytes at buffer position needle among the 256 positions before it;
// the nearest wins among equals. Returns the length (0 when below 2) and sets offset.
int FindLongestMatch(const LzssEncoder& e, int needle, int maxLength, int& offset) {
    const int start = e.match_scan_index; // needle - 256
    int bestLength = 0;
    int bestPos = 0;
    for (uint16_t pos = e.search_index[needle]; pos != kNoPosition && pos >= start;
         pos = e.search_index[pos]) {
        if (e.buffer[pos + bestLength] != e.buffer[needle + bestLength]) continue;
        int length = 1;
        while (length < maxLength && e.buffer[pos + length] == e.buffer[needle + length]) ++length;
        if (length > bestLength) {
            bestLength = length;
            bestPos = pos;
            if (length == maxLength) break;
        }
    }
    // A back-reference costs 13 bits, so it pays from 2 bytes on.
    if (bestLength < 2) return 0;
    offset = needle - bestPos;
    return bestLength;
}

// --- States ----------------------------------------------------------------------------

uint8_t StepSearch(LzssEncoder& e) {
    const int limit = e.input_size - (IsFinishing(e) ? 1 : kLookahead);
    const int scan = e.match_scan_index;
    if (scan > limit) return IsFinishing(e) ? kLzssEncFlushBits : kLzssEncSaveBacklog;
    const int maxLength = std::min(kLookahead, e.input_size - scan);
    int offset = 0;
    const int length = FindLongestMatch(e, kWindowSize + scan, maxLength, offset);
    if (length == 0) {
        ++e.match_scan_index;
        e.match_length = 0;
    } else {
        e.match_pos = static_cast<uint16_t>(offset);
        e.match_length = static_cast<uint16_t>(length);
    }
    return kLzssEncTagBit;
}

uint8_t StepTagBit(LzssEncoder& e, PollOutput& out) {
    if (!out.HasRoom()) return kLzssEncTagBit;
    if (e.match_length == 0) {
        PushBits(e, 1, 1, out);
        return kLzssEncLiteral;
    }
    PushBits(e, 1, 0, out);
    e.outgoing_bits = static_cast<uint16_t>(e.match_pos - 1);
    e.outgoing_bits_count = kIndexBits;
    return kLzssEncBackRefIndex;
}

uint8_t StepLiteral(LzssEncoder& e, PollOutput& out) {
    if (!out.HasRoom()) return kLzssEncLiteral;
    // The byte just passed over by the search.
    PushBits(e, 8, e.buffer[kWindowSize - 1 + e.match_scan_index], out);
    return kLzssEncSearch;
}

// Writes the whole outgoing field (at most 8 bits, so at most one byte).
void PushOutgoing(LzssEncoder& e, PollOutput& out) {
    PushBits(e, e.outgoing_bits_count, e.outgoing_bits, out);
    e.outgoing_bits_count = 0;
}

uint8_t StepBackRefIndex(LzssEncoder& e, PollOutput& out) {
    if (!out.HasRoom()) return kLzssEncBackRefIndex;
    PushOutgoing(e, out);
    e.outgoing_bits = static_cast<uint16_t>(e.match_length - 1);
    e.outgoing_bits_count = kLengthBits;
    return kLzssEncBackRefLength;
}

uint8_t StepBackRefLength(LzssEncoder& e, PollOutput& out) {
    if (!out.HasRoom()) return kLzssEncBackRefLength;
    PushOutgoing(e, out);
    e.match_scan_index = static_cast<uint16_t>(e.match_scan_index + e.match_length);
    e.match_length = 0;
    return kLzssEncSearch;
}

// Keeps the 256 bytes before the next position as the window, with the unencoded input
// after them.
void SaveBacklog(LzssEncoder& e) {
    const int scan = e.match_scan_index;
    std::memmove(e.buffer, e.buffer + scan, static_cast<size_t>(2 * kWindowSize - scan));
    e.input_size = static_cast<uint16_t>(e.input_size - scan);
    e.match_scan_index = 0;
}

uint8_t StepFlushBits(LzssEncoder& e, PollOutput& out) {
    if (e.bit_index == 0x80) return kLzssEncDone;
    if (!out.HasRoom()) return kLzssEncFlushBits;
    out.Put(e.current_byte);
    return kLzssEncDone;
}

} // namespace

void LzssEncoder_Reset(LzssEncoder& encoder) {
    encoder = LzssEncoder{};
}

int LzssEncoder_Sink(LzssEncoder& encoder, const uint8_t* bytes, int count) {
    if (!bytes || count <= 0 || IsFinishing(encoder) || encoder.state != kLzssEncNotFull) return 0;
    const int taken = std::min(count, kWindowSize - encoder.input_size);
    std::memcpy(encoder.buffer + kWindowSize + encoder.input_size, bytes, static_cast<size_t>(taken));
    encoder.input_size = static_cast<uint16_t>(encoder.input_size + taken);
    // A full input half is encoded before more is taken.
    if (encoder.input_size == kWindowSize) encoder.state = kLzssEncFilled;
    return taken;
}

void LzssEncoder_Finish(LzssEncoder& encoder) {
    encoder.flags = static_cast<uint8_t>(encoder.flags | kFinishing);
    if (encoder.state == kLzssEncNotFull) encoder.state = kLzssEncFilled;
}

int LzssEncoder_Poll(LzssEncoder& encoder, uint8_t* out, int capacity, int* produced) {
    if (!out || !produced) return -1;
    *produced = 0;
    if (capacity <= 0) return -2;
    PollOutput output{out, capacity, produced};
    for (;;) {
        const uint8_t before = encoder.state;
        switch (before) {
        case kLzssEncNotFull: return 0;
        case kLzssEncFilled:
            BuildIndex(encoder);
            encoder.state = kLzssEncSearch;
            break;
        case kLzssEncSearch: encoder.state = StepSearch(encoder); break;
        case kLzssEncTagBit: encoder.state = StepTagBit(encoder, output); break;
        case kLzssEncLiteral: encoder.state = StepLiteral(encoder, output); break;
        case kLzssEncBackRefIndex: encoder.state = StepBackRefIndex(encoder, output); break;
        case kLzssEncBackRefLength: encoder.state = StepBackRefLength(encoder, output); break;
        case kLzssEncSaveBacklog:
            SaveBacklog(encoder);
            encoder.state = kLzssEncNotFull;
            break;
        case kLzssEncFlushBits: encoder.state = StepFlushBits(encoder, output); return 0;
        case kLzssEncDone: return 0;
        default: return -2;
        }
        if (encoder.state == before && !output.HasRoom()) return 1;
    }
}

// --- Driver loop -----------------------------------------------------------------------

int Lzss_Compress(const uint8_t* in, int count, uint8_t* out, int capacity) {
    LzssEncoder encoder;
    int taken = 0;
    int written = 0;
    if (count <= 0) LzssEncoder_Finish(encoder);
    while (!LzssEncoder_IsDone(encoder)) {
        if (taken < count) {
            taken += LzssEncoder_Sink(encoder, in + taken, count - taken);
            if (taken == count) LzssEncoder_Finish(encoder);
        }
        int result = 1;
        while (result == 1) {
            int produced = 0;
            result = LzssEncoder_Poll(encoder, out + written, capacity - written, &produced);
            written += produced;
        }
        // Out of room (-2) or no progress with all input given: the output does not fit.
        if (result < 0 || (taken == count && !LzssEncoder_IsDone(encoder))) return -1;
    }
    return written;
}
