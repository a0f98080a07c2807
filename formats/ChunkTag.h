#pragma once

#include <cstdint>
#include <cstring>

// The 8-byte head in front of every chunk body: four ASCII characters in file order, then the
// body length as a little-endian int32. Readers take the length as unsigned, so a negative
// one moves a position forward past the end of its area instead of backward.

struct ChunkTag {
    char tag[4] = {};    // the tag characters in file order
    uint32_t length = 0; // body length in bytes

    // True when the tag is the given four characters, compared byte by byte.
    bool Is(const char* name) const { return std::memcmp(tag, name, 4) == 0; }
};

// Size of a chunk head.
constexpr int32_t kChunkHeadSize = 8;
