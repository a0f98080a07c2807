// Decodes arbitrary bytes as a compressed body, whole and in pieces, and checks that every
// input compresses and decodes back to itself.

#include "formats/LzssDecoder.h"
#include "formats/LzssEncoder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
uint8_t area[4096];
uint8_t packed[4096 + 4096 / 2 + 4];
uint8_t back[4096];
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int n = static_cast<int>(size < 4096 ? size : 4096);
    const int whole = Lzss_Decompress(data, n, area, sizeof area);

    // The same stream through the poll loop with small, changing output pieces.
    LzssDecoder decoder;
    int taken = 0;
    int produced = 0;
    for (int piece = 1;;) {
        if (taken < n) taken += LzssDecoder_Sink(decoder, data + taken, n - taken);
        const int room = static_cast<int>(sizeof back) - produced;
        int got = 0;
        const int result = LzssDecoder_Poll(decoder, back + produced, piece < room ? piece : room, &got);
        produced += got;
        piece = piece % 13 + 1;
        if (result < 0 || (result == 0 && taken == n)) break;
    }
    if (produced != whole || std::memcmp(back, area, static_cast<size_t>(whole)) != 0) __builtin_trap();

    const int length = Lzss_Compress(data, n, packed, sizeof packed);
    if (length < 0 || length > (9 * n + 7) / 8) __builtin_trap();
    if (Lzss_Decompress(packed, length, back, sizeof back) != n ||
        std::memcmp(back, data, static_cast<size_t>(n)) != 0)
        __builtin_trap();
    return 0;
}
