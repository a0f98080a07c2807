/*
 * Bounds every read by position, so callers can follow declared lengths without checking them
 * first.
 */
#include "formats/ChunkView.h"

#include "formats/ByteOrder.h"

#include <algorithm>
#include <cstring>

uint32_t ChunkView::UInt32At(int64_t pos) const {
    // All or nothing: a value cut by the end reads as 0, whereas CopyOut keeps the bytes that
    // exist.
    if (pos < 0 || pos + 4 > capacity_) return 0;
    return LoadUInt32LE(data_ + pos);
}

ChunkTag ChunkView::TagAt(int64_t pos) const {
    ChunkTag head;
    if (pos >= 0 && pos + 4 <= capacity_) std::memcpy(head.tag, data_ + pos, 4);
    head.length = UInt32At(pos + 4);
    return head;
}

void ChunkView::CopyOut(int64_t pos, void* dest, int32_t count) const {
    if (count <= 0) return;
    auto* out = static_cast<uint8_t*>(dest);
    std::memset(out, 0, static_cast<size_t>(count));
    const int64_t first = std::max<int64_t>(pos, 0);
    // With pos -2 and count 6, first is 0 and end is 4: four bytes land at out + 2, after two
    // zeros.
    const int64_t end = std::min<int64_t>(pos + count, capacity_);
    if (first < end) std::memcpy(out + (first - pos), data_ + first, static_cast<size_t>(end - first));
}

int32_t ChunkView::BytesFrom(int64_t pos) const {
    if (pos < 0 || pos >= capacity_) return 0;
    return static_cast<int32_t>(capacity_ - pos);
}

const uint8_t* ChunkView::At(int64_t pos) const {
    return pos >= 0 && pos < capacity_ ? data_ + pos : nullptr;
}
