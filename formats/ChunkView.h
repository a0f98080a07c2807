#pragma once

#include "formats/ChunkTag.h"

#include <cstdint>

// Checked reads from one area: a chunk buffer or a decompressed body. Positions are 64-bit so
// that a position moved by a declared length (taken as unsigned) never wraps; every byte
// outside [0, capacity) reads as zero, so a tag expected there counts as missing.

class ChunkView {
  public:
    ChunkView(const uint8_t* data, int32_t capacity) : data_(data), capacity_(capacity) {}

    int32_t Capacity() const { return capacity_; }

    // The 4-byte little-endian value at pos, or 0 when pos + 4 passes the capacity.
    uint32_t UInt32At(int64_t pos) const;
    // The tag and length at pos; both read as zero beyond the capacity.
    ChunkTag TagAt(int64_t pos) const;
    // Copies count bytes from pos; bytes outside the area are written as zero.
    void CopyOut(int64_t pos, void* dest, int32_t count) const;
    // Bytes from pos to the end of the area (0 when pos lies outside).
    int32_t BytesFrom(int64_t pos) const;
    // A pointer to the byte at pos, or nullptr when pos lies outside.
    const uint8_t* At(int64_t pos) const;

  private:
    const uint8_t* data_;
    int32_t capacity_;
};
