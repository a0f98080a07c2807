#include "framework/HeapBuf.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int64_t kPage = 4096;
constexpr int64_t kPageSpare = 96;         // left to the allocator's own header in a page block
constexpr int64_t kMaxPageSlack = 4194304; // 4 MB

// The block size for a used size of n bytes; more than INT_MAX when it cannot be had.
int64_t AllocationFor(int64_t n, int64_t granularity) {
    if (n == 0) return 0;
    int64_t slack = std::max(n / 2, granularity);
    if (granularity < kPage) return n + slack;
    slack = std::clamp(slack / kPage * kPage, kPage, kMaxPageSlack);
    return (n + kPageSpare + slack) / kPage * kPage - kPageSpare;
}

} // namespace

void* HeapBuf_Resize(HeapBuf& buffer, int n, bool shrink) {
    n = std::max(n, 0);
    const int a = buffer.allocated;
    const int u = buffer.used;
    int threshold = 0; // below this used size the block is made smaller
    if (n == u) {
        if (n > 0 && (!shrink || n >= a / 2)) return buffer.data;
    } else if (shrink && n < u) {
        threshold = std::max(1, std::min(a / 2, a - 4 * std::max(buffer.granularity, 0)));
    }
    if (n > 0 && n <= a && n >= threshold) {
        buffer.used = n;
        return buffer.data;
    }

    const int64_t size = AllocationFor(n, std::max(buffer.granularity, 1));
    if (size > INT_MAX) return u == 0 ? nullptr : buffer.data;
    if (size == 0) {
        std::free(buffer.data);
        buffer.data = nullptr;
        buffer.allocated = 0;
        buffer.used = 0;
        return nullptr;
    }
    if (size != a) {
        void* block = std::realloc(buffer.data, size_t(size));
        if (block == nullptr) {
            // realloc keeps the old block when it fails; a fresh block may still be had.
            block = std::malloc(size_t(size));
            if (block == nullptr) return u == 0 ? nullptr : buffer.data;
            if (buffer.data != nullptr) std::memcpy(block, buffer.data, size_t(std::min(u, n)));
            std::free(buffer.data);
        }
        buffer.data = block;
        buffer.allocated = int(size);
    }
    buffer.used = n;
    return buffer.data;
}

void HeapBuf_Free(HeapBuf& buffer) {
    std::free(buffer.data);
}
