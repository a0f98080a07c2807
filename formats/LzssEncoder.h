#pragma once

#include <cstdint>

// LZSS compression in the heatshrink bit format with an 8-bit window (256 bytes) and a 4-bit
// lookahead (16 bytes). Bits go out most significant first; a literal is a 1 bit and the
// byte, a back-reference a 0 bit, offset - 1 in 8 bits and length - 1 in 4 bits. The window
// starts as 256 zero bytes. The stream has no end mark: the last byte is filled with zeros.
//
// Driving it: sink input while it takes bytes, finish when all input is in, and poll out
// the output while the poll returns 1. Lzss_Compress does this for a whole block.

// State of one compression.
struct LzssEncoder {
    uint16_t input_size = 0;         // bytes waiting in the input half of the buffer
    uint16_t match_scan_index = 0;   // next input position to encode, relative to the input half
    uint16_t match_length = 0;       // length of the pending back-reference (0 = none)
    uint16_t match_pos = 0;          // offset of the pending back-reference
    uint16_t outgoing_bits = 0;      // value still to be written (index or count field)
    uint8_t outgoing_bits_count = 0; // bits of outgoing_bits still to be written
    uint8_t flags = 0;               // bit 0: finishing (no more input will come)
    uint8_t state = 0;               // LzssEncoderState
    uint8_t current_byte = 0;        // output byte being filled
    uint8_t bit_index = 0x80;        // mask of the next bit to fill in current_byte
    uint16_t search_index[512] = {}; // per buffer position: the previous one with the same byte, or 0xFFFF
    uint8_t buffer[512] = {};        // bytes 0-255 the window (backlog), 256-511 the input
};

enum LzssEncoderState : uint8_t {
    kLzssEncNotFull = 0,
    kLzssEncFilled = 1,
    kLzssEncSearch = 2,
    kLzssEncTagBit = 3,
    kLzssEncLiteral = 4,
    kLzssEncBackRefIndex = 5,
    kLzssEncBackRefLength = 6,
    kLzssEncSaveBacklog = 7,
    kLzssEncFlushBits = 8,
    kLzssEncDone = 9,
};

void LzssEncoder_Reset(LzssEncoder& encoder);

// Takes at most 256 - input_size bytes and returns how many it took; nothing while finishing
// or while the encoder is busy with a full input half.
int LzssEncoder_Sink(LzssEncoder& encoder, const uint8_t* bytes, int count);

// No more input will come: what is buffered is encoded to the end.
void LzssEncoder_Finish(LzssEncoder& encoder);

// Writes output into out (capacity bytes); *produced is the number written. Returns 0 when it
// needs input or is done, 1 when out is full and more output is pending, -1 for a missing
// argument, -2 for a capacity of 0 or an invalid state.
int LzssEncoder_Poll(LzssEncoder& encoder, uint8_t* out, int capacity, int* produced);

// True once a finished encoder has written its last byte.
inline bool LzssEncoder_IsDone(const LzssEncoder& encoder) {
    return encoder.state == kLzssEncDone;
}

// Compresses count bytes of in into out (the two must not overlap). Returns the compressed
// length, or -1 when it does not fit in capacity.
int Lzss_Compress(const uint8_t* in, int count, uint8_t* out, int capacity);
