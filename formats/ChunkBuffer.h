#pragma once

#include "formats/ChunkView.h"

#include <cstdint>
#include <span>
#include <vector>

// The fixed buffer in which every chunk is built and read. Writers append at data[size];
// readers take an offset, read through View() and never consult size.

constexpr int32_t kChunkCapacity = 92160;

struct ChunkBuffer {
    int32_t size = 0;                  // bytes written so far; the append position
    int32_t capacity = kChunkCapacity; // the read bound, always kChunkCapacity
    uint8_t data[kChunkCapacity] = {}; // the bytes

    // Size 0, capacity kChunkCapacity, every data byte zero.
    void Reset();

    // Appends at data[size] and advances size. Bytes that would pass the capacity are dropped
    // (the largest chunk ever built, an uncompressed bank of 128 programs, fits with room).
    void AppendBytes(const void* bytes, int32_t count);
    // Reset, then the bytes appended: they become the whole content.
    void Fill(std::span<const uint8_t> bytes);
    // A copy of the bytes written so far.
    std::vector<uint8_t> Contents() const { return std::vector<uint8_t>(data, data + size); }
    void AppendInt32(int32_t value);
    // A chunk head: the four tag characters, then the body length.
    void AppendTag(const char* tag, int32_t length);
    // Overwrites the int32 at offset at, for lengths written as 0 before the body was known.
    void PatchInt32(int32_t at, int32_t value);

    ChunkView View() const { return ChunkView(data, capacity); }
};

// The main object's state chunks and the bank stash of an operation-mode change.
extern ChunkBuffer StateBuffer;
// Every file load and save and every link transfer.
extern ChunkBuffer TransferBuffer;
// The factory bank image and the run-length work copy of the developer bank path.
extern ChunkBuffer ScratchBuffer;
