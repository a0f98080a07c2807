#pragma once

#include <cstdint>

// LZSS decompression of the stream LzssEncoder writes (heatshrink bit format, 8-bit window,
// 4-bit lookahead). Driving it: sink compressed bytes while it takes them and poll out the
// output while the poll returns 1. The stream has no end mark: decoding stops when the input
// is used up, and leftover bits that make no whole token are ignored. Damaged data is not
// detected; it decodes to whatever bytes its bits give.

// State of one decompression.
struct LzssDecoder {
    uint16_t input_size = 0;        // bytes in the input buffer
    uint16_t input_index = 0;       // next input byte to take
    uint16_t output_count = 0;      // bytes of the current back-reference still to produce
    uint16_t output_index = 0;      // offset of the current back-reference
    uint16_t head_index = 0;        // bytes produced so far; window position = head_index % 256
    uint8_t state = 0;              // LzssDecoderState
    uint8_t current_byte = 0;       // input byte being read
    uint8_t bit_index = 0;          // mask of the next bit to read from current_byte; 0 = take a new byte
    uint8_t buffers[32 + 256] = {}; // the 32-byte input buffer, then the 256-byte window
};

enum LzssDecoderState : uint8_t {
    kLzssDecTagBit = 0,
    kLzssDecLiteral = 1,
    kLzssDecIndexHigh = 2, // not used with an 8-bit window
    kLzssDecIndex = 3,
    kLzssDecCountHigh = 4, // not used with a 4-bit lookahead
    kLzssDecCount = 5,
    kLzssDecBackRef = 6,
};

void LzssDecoder_Reset(LzssDecoder& decoder);

// Takes at most 32 - input_size bytes and returns how many it took.
int LzssDecoder_Sink(LzssDecoder& decoder, const uint8_t* bytes, int count);

// Writes output into out (capacity bytes); *produced is the number written. Returns 0 when it
// needs input, 1 when out is full and more output is pending, -1 for a missing argument, -2
// for a capacity of 0 (nothing could ever be written) or an invalid state.
int LzssDecoder_Poll(LzssDecoder& decoder, uint8_t* out, int capacity, int* produced);

// Decompresses count bytes of in into out (the two must not overlap) and returns the number
// of bytes produced. Output that would pass capacity is cut: decoding stops when out is full.
int Lzss_Decompress(const uint8_t* in, int count, uint8_t* out, int capacity);
