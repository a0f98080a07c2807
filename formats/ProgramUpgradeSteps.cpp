// Conversion steps of single programs.
//
// Sections:
//   1. Raw records (versions 8 to 14): one byte map per version on a 585-byte record
//   2. Raw record to "prog" chunk (version 15)
//   3. "prog" chunk to "prog" chunk (versions 16, 17 and 19)

#include "formats/ProgramUpgradeSteps.h"

#include "formats/UpgradeIo.h"
#include "model/ParamTable.h"

#include <array>
#include <cstring>

namespace {

using RawRecord = std::array<int8_t, kRawProgramSize>;

// The "prgp" of version 20.
constexpr int kV20ParamsSize = 83;

// ---------------------------------------------------------------------------------------------
// 1. Raw records

void CopyRange(const RawRecord& in, int from, int count, RawRecord& out, int to) {
    std::memcpy(out.data() + to, in.data() + from, static_cast<size_t>(count));
}

// 1 shifted left by `shift` modulo 32, kept to its low byte.
int8_t LowBit(int shift) {
    return static_cast<int8_t>((1u << (static_cast<unsigned>(shift) & 31u)) & 0xFFu);
}

// The 576-byte record of version 8: values, lanes and name move to the version 9 places.
RawRecord StepP8(const RawRecord& in) {
    RawRecord out{};
    out[0] = 9;
    CopyRange(in, 210, 23, out, 1);
    CopyRange(in, 256, 320, out, 25);
    CopyRange(in, 151, 48, out, kRawNameAt);
    // The length byte is taken as unsigned and limited to 47, so the name stays in its field.
    const int length = std::min(static_cast<uint8_t>(in[150]), uint8_t{47});
    out[static_cast<size_t>(kRawNameAt + length)] = 0;
    return out;
}

RawRecord StepP9(const RawRecord& in) {
    RawRecord out{};
    out[0] = 10;
    CopyRange(in, 1, 23, out, 1);
    out[25] = 127;
    CopyRange(in, 25, 384, out, kRawLanesAt);
    CopyRange(in, kRawNameAt, 48, out, kRawNameAt);
    return out;
}

RawRecord StepP10(const RawRecord& in) {
    static constexpr int8_t kByte10[] = {2, 3, 0, 1};
    RawRecord out{};
    out[0] = 11;
    CopyRange(in, 1, 25, out, 1);
    if (in[10] >= 0 && in[10] <= 3) out[10] = kByte10[in[10]];
    for (const int b : {18, 19})
        if (in[b] > 0) out[b] = static_cast<int8_t>(in[b] + 1);
    out[20] = 0;
    CopyRange(in, kRawLanesAt, 384, out, kRawLanesAt);
    for (int i = 281; i <= 344; ++i) {
        if (in[i] == 6) out[i] = 1;
        if (in[i] == 0) out[i] = -1;
    }
    for (int i = 345; i <= 408; ++i)
        if (in[i] == 1 && in[i + 64] == 6) out[i] = 4;
    CopyRange(in, kRawNameAt, 48, out, kRawNameAt);
    return out;
}

RawRecord StepP11(const RawRecord& in) {
    RawRecord out = in;
    out[0] = 12;
    return out;
}

RawRecord StepP12(const RawRecord& in) {
    RawRecord out = in;
    out[0] = 13;
    out[26] = 0;
    for (int i = 153; i <= 216; ++i) out[i] = in[i] > 4 ? int8_t{8} : LowBit(in[i] + 3);
    return out;
}

RawRecord StepP13(const RawRecord& in) {
    RawRecord out = in;
    out[0] = 14;
    out[27] = 0;
    for (int i = 281; i <= 344; ++i) out[i] = in[i] > 6 ? int8_t{8} : LowBit(in[i] + 1);
    return out;
}

RawRecord StepP14(const RawRecord& in) {
    RawRecord out = in;
    out[0] = 15;
    out[3] = static_cast<int8_t>(in[3] + 1);
    if (in[19] >= 3 && in[19] <= 6) {
        static constexpr int8_t kByte19[] = {6, 3, 4, 5}; // for 3, 4, 5, 6
        out[19] = kByte19[in[19] - 3];
    }
    return out;
}

using RawStep = RawRecord (*)(const RawRecord&);
constexpr RawStep kRawSteps[] = {StepP8, StepP9, StepP10, StepP11, StepP12, StepP13, StepP14}; // 8..14

RawRecord ReadRaw(const ChunkView& in, int64_t at) {
    RawRecord record{};
    CopyOld(in, at, record.data(), kRawProgramSize);
    return record;
}

// ---------------------------------------------------------------------------------------------
// 2. Raw record to "prog" chunk

void AppendP15(const ChunkView& in, int64_t at, ChunkBuffer& out) {
    const RawRecord raw = ReadRaw(in, at);
    const int32_t head = out.size;
    out.AppendTag("prog", 0);

    int8_t params[35] = {};
    std::memcpy(params + 1, raw.data() + 1, 34);
    params[0] = 16;
    // Byte 5 counted in threes from 1; byte 28 takes the place within the three.
    static constexpr int8_t kByte28[] = {0, 2, 1};
    const int v = raw[5];
    params[5] = static_cast<int8_t>(v == 0 ? 0 : (v - 1) / 3 + 1);
    params[28] = v == 0 ? int8_t{0} : kByte28[((v - 1) % 3 + 3) % 3];
    params[31] = params[32] = 0;
    AppendChunk(out, "prgp", params, 35);
    AppendChunk(out, "pgnm", raw.data() + kRawNameAt, 48);
    char tag[] = "stp0";
    for (int lane = 0; lane < 6; ++lane) {
        tag[3] = static_cast<char>('0' + lane);
        AppendChunk(out, tag, raw.data() + kRawLanesAt + 64 * lane, 64);
    }
    PatchChunkLength(out, head);
}

// ---------------------------------------------------------------------------------------------
// 3. "prog" chunk to "prog" chunk

// Copies prgp's first `size` bytes into params (zero beyond the chunk) and returns its length.
uint32_t ReadParams(const ChunkView& in, int64_t pos, int8_t* params, int32_t size) {
    const ChunkTag head = in.TagAt(pos);
    CopyOld(in, pos + kChunkHeadSize, params,
            static_cast<int32_t>(std::min<uint32_t>(head.length, uint32_t(size))));
    return head.length;
}

// "prgp" keeps its length with version 17; "pgnm" and the lane chunks are copied.
void AppendP16Body(const ChunkView& in, int64_t pos, ChunkBuffer& out) {
    const int32_t params = out.size;
    pos = CopyChunk(out, in, pos);
    if (out.size > params + kChunkHeadSize) out.data[params + kChunkHeadSize] = 17;
    if (!in.TagAt(pos).Is("pgnm")) return;
    pos = CopyChunk(out, in, pos);
    while (std::memcmp(in.TagAt(pos).tag, "stp", 3) == 0) pos = CopyChunk(out, in, pos);
}

// "prgp" grows to 109 bytes, the new ones at their defaults; lanes 2 and 3, and 4 and 5, swap.
void AppendP17Body(const InstanceModel& instance, const ChunkView& in, int64_t pos, int64_t end,
                   ChunkBuffer& out) {
    int8_t params[kV19ParamsSize] = {};
    ReadV19Params(instance, in, pos, params);
    AppendChunk(out, "prgp", params, kV19ParamsSize);
    pos = NextChunk(in, pos);
    if (!in.TagAt(pos).Is("pgnm")) return;
    pos = CopyChunk(out, in, pos);

    // The lanes land in fixed places; a lane the old chunk lacks stays empty, without its tag.
    static constexpr int kNewLane[6] = {0, 1, 3, 2, 5, 4};
    uint8_t lanes[kLaneChunksSize] = {};
    for (; pos < end && pos < in.Capacity(); pos = NextChunk(in, pos)) {
        const ChunkTag head = in.TagAt(pos);
        const int old = head.tag[3] - '0';
        if (std::memcmp(head.tag, "stp", 3) != 0 || old < 0 || old > 5) continue;
        uint8_t* const slot = lanes + 72 * kNewLane[old];
        std::memcpy(slot, "stp", 3);
        slot[3] = static_cast<uint8_t>('0' + kNewLane[old]);
        slot[4] = 64;
        CopyOld(in, pos + kChunkHeadSize, slot + kChunkHeadSize,
                static_cast<int32_t>(std::min<uint32_t>(head.length, 64)));
    }
    out.AppendBytes(lanes, kLaneChunksSize);
}

// "prgp" becomes the 83-byte record of version 20: each old value moves to the offset of its
// parameter when that parameter is stored per program in the instance's operation mode.
void AppendP19Body(const InstanceModel& instance, const ChunkView& in, int64_t pos, ChunkBuffer& out) {
    int8_t old[kV19ParamsSize] = {};
    const uint32_t length = ReadParams(in, pos, old, kV19ParamsSize);
    int8_t params[kV20ParamsSize] = {};
    params[0] = 20;
    const int count = static_cast<int>(std::min<uint32_t>(length, kV19ParamsSize));
    for (int j = 1; j < count; ++j) {
        const int index = kOldParamBase + j;
        const ParamInfo_t row = GetParamDef(instance, index);
        const int at = row.offset;
        if (row.storage != kStoreProgram || index == kParamPolyphonicOctave || at < 1 || at >= kV20ParamsSize)
            continue;
        if (index == kParamPolyphonicKeySel) {
            // "Polyphonic key sel." also switches the byte before it on when it is set.
            params[at - 1] = old[j] != 0 ? 1 : 0;
            if (old[j] != 0) params[at] = old[j];
        } else {
            params[at] = old[j];
        }
    }
    AppendChunk(out, "prgp", params, kV20ParamsSize);
    pos = NextChunk(in, pos);
    if (!in.TagAt(pos).Is("pgnm")) return;
    pos = CopyChunk(out, in, pos);
    AppendFrom(out, in, pos, kLaneChunksSize);
}

void AppendProgChunkStep(const InstanceModel& instance, int version, const ChunkView& in, int64_t at,
                         ChunkBuffer& out) {
    const int32_t head = out.size;
    out.AppendTag("prog", 0);
    const int64_t body = at + kChunkHeadSize;
    // A program without its "prgp" keeps only its head, and the reader then refuses it.
    if (in.TagAt(at).Is("prog") && in.TagAt(body).Is("prgp")) {
        if (version == 16) AppendP16Body(in, body, out);
        if (version == 17) AppendP17Body(instance, in, body, NextChunk(in, at), out);
        if (version == 19) AppendP19Body(instance, in, body, out);
    }
    PatchChunkLength(out, head);
}

} // namespace

void ReadV19Params(const InstanceModel& instance, const ChunkView& in, int64_t pos, int8_t* params) {
    const uint32_t length = ReadParams(in, pos, params, kV19ParamsSize);
    params[0] = 19;
    for (int j = 1; j < kV19ParamsSize; ++j)
        if (uint32_t(j) >= length)
            params[j] = static_cast<int8_t>(GetParamDef(instance, kOldParamBase + j).def);
}

void AppendUpgradedProgram(const InstanceModel& instance, int version, const ChunkView& in, int64_t at,
                           ChunkBuffer& out) {
    if (version >= 8 && version <= 14) {
        const RawRecord record = kRawSteps[version - 8](ReadRaw(in, at));
        out.AppendBytes(record.data(), kRawProgramSize);
    } else if (version == 15) {
        AppendP15(in, at, out);
    } else if (version == 16 || version == 17 || version == 19) {
        AppendProgChunkStep(instance, version, in, at, out);
    }
}
