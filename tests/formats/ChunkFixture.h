#pragma once

// Hand-made chunks for the reader tests, assembled byte by byte without the writers.

#include "formats/ChunkBuffer.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// One chunk: a tag, the length it declares and the body bytes actually there.
struct FixturePart {
    std::string tag;
    uint32_t length;
    Bytes body;
};

inline void PutUInt32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline Bytes Flatten(const std::vector<FixturePart>& parts) {
    Bytes out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.tag.begin(), p.tag.begin() + 4);
        PutUInt32(out, p.length);
        out.insert(out.end(), p.body.begin(), p.body.end());
    }
    return out;
}

// A container chunk around body, declaring body's size unless told otherwise.
inline Bytes Container(const char* tag, const Bytes& body, int64_t declared = -1) {
    Bytes out(tag, tag + 4);
    PutUInt32(out, declared < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(declared));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline Bytes Filled(size_t size, uint8_t first, uint8_t step = 1) {
    Bytes out(size);
    for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(first + i * step);
    return out;
}

inline Bytes TextBytes(const std::string& text, size_t size) {
    Bytes out(size, 0);
    std::memcpy(out.data(), text.data(), std::min(text.size(), size));
    return out;
}

// Resets the buffer and lays bytes in it at offset.
inline void Place(ChunkBuffer& buffer, const Bytes& bytes, int32_t offset = 0) {
    buffer.Reset();
    if (!bytes.empty()) std::memcpy(buffer.data + offset, bytes.data(), bytes.size());
    buffer.size = offset + static_cast<int32_t>(bytes.size());
}
