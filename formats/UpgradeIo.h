#pragma once

// Reading and writing shared by the conversion steps of the older bank and program forms. A step
// reads the old form through a ChunkView over a copy of the buffer (bytes outside it read as
// zero) and appends the new form to the reset buffer; appends stop at the buffer's capacity.

#include "formats/ChunkBuffer.h"
#include "model/ParamNames.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// The version a conversion step from `version` produces: 8 to 16 go up by one, 17 goes to 19 and
// 19 to 20; 0 for the versions that have no step (below 8, 18, 20 and above).
constexpr int UpgradeTarget(int version) {
    if (version >= 8 && version <= 16) return version + 1;
    if (version == 17) return 19;
    if (version == 19) return 20;
    return 0;
}

// The int32 after "tffp" in front of the older bank forms.
constexpr int32_t kOldBankMark = 65536;

// Programs of the raw forms: 576-byte records in version 8, 585 bytes from version 9 on.
constexpr int32_t kRawProgramV8Size = 576;
constexpr int32_t kRawProgramSize = 585;
// The 48-byte name of a raw program of version 9 to 15.
constexpr int32_t kRawNameAt = 537;
// Lane L of a raw program of version 10 to 15 starts at kRawLanesAt + 64 L.
constexpr int32_t kRawLanesAt = 89;
// Old parameter byte j of "fpgp" and of the chunked "prgp" is parameter kOldParamBase + j; the
// records of version 19 hold bytes 0 to 108.
constexpr int kOldParamBase = kFirstProgramParam;
constexpr int kV19ParamsSize = 109;
// The six lane chunks of a program, "stp0" to "stp5" with 64 bytes each.
constexpr int32_t kLaneChunksSize = 6 * (8 + 64);

// The byte at pos as stored (signed), 0 outside the area.
inline int8_t OldByte(const ChunkView& in, int64_t pos) {
    const uint8_t* at = in.At(pos);
    return at ? static_cast<int8_t>(*at) : 0;
}

// Copies count bytes of `in` from pos into dest; bytes outside the area are written as zero.
inline void CopyOld(const ChunkView& in, int64_t pos, void* dest, int32_t count) {
    if (count <= 0) return;
    auto* const out = static_cast<uint8_t*>(dest);
    std::memset(out, 0, static_cast<size_t>(count));
    const int64_t from = std::max<int64_t>(pos, 0);
    const int64_t to = std::min<int64_t>(pos + count, in.Capacity());
    if (from < to) std::memcpy(out + (from - pos), in.At(from), static_cast<size_t>(to - from));
}

// Appends count bytes of `in` from pos, as far as the buffer has room.
inline void AppendFrom(ChunkBuffer& out, const ChunkView& in, int64_t pos, uint32_t count) {
    const int64_t room = int64_t{kChunkCapacity} - out.size;
    const auto n = static_cast<int32_t>(std::min<int64_t>(count, room));
    if (n <= 0) return;
    CopyOld(in, pos, out.data + out.size, n);
    out.size += n;
}

// Appends the chunk at pos unchanged (its head and the body it declares) and returns the position
// after it in `in`.
inline int64_t CopyChunk(ChunkBuffer& out, const ChunkView& in, int64_t pos) {
    const ChunkTag head = in.TagAt(pos);
    out.AppendTag(head.tag, static_cast<int32_t>(head.length));
    AppendFrom(out, in, pos + kChunkHeadSize, head.length);
    return pos + kChunkHeadSize + head.length;
}

// The position after the chunk at pos.
inline int64_t NextChunk(const ChunkView& in, int64_t pos) {
    return pos + kChunkHeadSize + in.TagAt(pos).length;
}

// Appends a chunk whose body is the given bytes.
inline void AppendChunk(ChunkBuffer& out, const char* tag, const int8_t* bytes, int32_t size) {
    out.AppendTag(tag, size);
    out.AppendBytes(bytes, size);
}

// Sets the length of the chunk whose head was appended at `head` to the bytes appended after it.
inline void PatchChunkLength(ChunkBuffer& out, int32_t head) {
    out.PatchInt32(head + 4, out.size - head - kChunkHeadSize);
}
