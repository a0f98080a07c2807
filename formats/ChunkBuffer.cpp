/*
 * Builds chunks in fixed storage, with AppendBytes as the one place that bounds appended data and
 * advances size; PatchInt32 rewrites bytes in place and leaves size alone.
 */
#include "formats/ChunkBuffer.h"

#include "formats/ByteOrder.h"

#include <algorithm>
#include <cstring>

ChunkBuffer StateBuffer;
ChunkBuffer TransferBuffer;
ChunkBuffer ScratchBuffer;

void ChunkBuffer::Reset() {
    size = 0;
    capacity = kChunkCapacity;
    std::memset(data, 0, sizeof data);
}

void ChunkBuffer::AppendBytes(const void* bytes, int32_t count) {
    const int32_t room = std::max(0, kChunkCapacity - size);
    // At size 92158 room is 2, so an int32 keeps only its two low bytes and size stops at 92160.
    const int32_t fits = std::clamp(count, 0, room);
    if (fits > 0) std::memcpy(data + size, bytes, static_cast<size_t>(fits));
    if (fits > 0) size += fits;
}

void ChunkBuffer::Fill(std::span<const uint8_t> bytes) {
    Reset();
    // Capped before the narrowing cast, so a huge span cannot become a negative count.
    AppendBytes(bytes.data(), static_cast<int32_t>(std::min<size_t>(bytes.size(), kChunkCapacity)));
}

void ChunkBuffer::AppendInt32(int32_t value) {
    uint8_t bytes[4];
    StoreInt32LE(bytes, value);
    AppendBytes(bytes, 4);
}

void ChunkBuffer::AppendTag(const char* tag, int32_t length) {
    AppendBytes(tag, 4);
    AppendInt32(length);
}

void ChunkBuffer::PatchInt32(int32_t at, int32_t value) {
    if (at >= 0 && at <= kChunkCapacity - 4) StoreInt32LE(data + at, value);
}
