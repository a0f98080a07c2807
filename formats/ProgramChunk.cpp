#include "formats/ProgramChunk.h"

#include "formats/ByteOrder.h"
#include "formats/ChunkUpgrade.h"
#include "formats/LzssDecoder.h"
#include "formats/LzssEncoder.h"
#include "model/GlobalState.h"
#include "model/OpsSupport.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kWorkArea = 768; // room for the body, compressed or not
constexpr const char* kLaneTags[kLaneCount] = {"stp0", "stp1", "stp2", "stp3", "stp4", "stp5"};

// Copies min(length, size) bytes of a chunk body into a record.
void CopyBody(const ChunkView& view, int64_t pos, uint32_t length, void* dest, int32_t size) {
    view.CopyOut(pos, dest, static_cast<int32_t>(std::min<uint32_t>(length, static_cast<uint32_t>(size))));
}

void Fail(ResultText& result, const char* tag, int program) {
    result.Format("error:\nProgram_SetChunk: %s, aProgram = %d", tag, program);
}

// Reads prgp, pgnm and the six lanes from pos onward; false with the error text on a missing tag.
bool ReadBody(InstanceModel& instance, const ChunkView& view, int64_t pos, int program, ResultText& result) {
    const ChunkTag params = view.TagAt(pos);
    if (!params.Is("prgp")) {
        Fail(result, "prgp", program);
        return false;
    }
    CopyBody(view, pos + kChunkHeadSize, params.length, instance.programs[program].bytes, kProgramSize);
    pos += kChunkHeadSize + int64_t{params.length};

    const ChunkTag name = view.TagAt(pos);
    if (!name.Is("pgnm")) {
        Fail(result, "pgnm", program);
        return false;
    }
    // A name that is shorter than the field or lacks its NUL still ends up NUL-terminated.
    char* const dest = instance.programNames[program];
    std::memset(dest, 0, kNameSize);
    CopyBody(view, pos + kChunkHeadSize, name.length, dest, kNameSize);
    dest[kNameSize - 1] = '\0';
    pos += kChunkHeadSize + int64_t{name.length};

    // Each lane is exactly 64 bytes, whatever length it declares.
    for (int lane = 0; lane < kLaneCount; ++lane) {
        if (!view.TagAt(pos).Is(kLaneTags[lane])) {
            result.Format("error:\nProgram_SetChunk: %s, aProgram =%d", kLaneTags[lane], program);
            return false;
        }
        view.CopyOut(pos + kChunkHeadSize, instance.lanes[program].lane[lane], kStepCount);
        pos += kChunkHeadSize + kStepCount;
    }
    return true;
}

} // namespace

void Program_GetChunk(InstanceModel& instance, ChunkBuffer& buffer, int program, bool compress) {
    if (!IsProgramNumber(program)) return;
    ProgramParams& params = instance.programs[program];
    params.bytes[kProgPatchVerProg] = 22;

    uint8_t body[kWorkArea] = {};
    int32_t n = 0;
    auto put = [&](const char* tag, const void* bytes, int32_t size) {
        std::memcpy(body + n, tag, 4);
        StoreInt32LE(body + n + 4, size);
        std::memcpy(body + n + kChunkHeadSize, bytes, static_cast<size_t>(size));
        n += kChunkHeadSize + size;
    };
    put("prgp", params.bytes, kProgramSize);
    put("pgnm", instance.programNames[program], kNameSize);
    for (int lane = 0; lane < kLaneCount; ++lane)
        put(kLaneTags[lane], instance.lanes[program].lane[lane], kStepCount);

    if (!compress) {
        buffer.AppendTag("prog", n);
        buffer.AppendBytes(body, n);
        return;
    }
    // Never more than a literal per byte, so the compressed body always fits.
    uint8_t packed[kProgramBodySize + kProgramBodySize / 2 + 4];
    const int length = Lzss_Compress(body, n, packed, static_cast<int>(sizeof packed));
    buffer.AppendTag("prgc", length);
    buffer.AppendBytes(packed, length);
}

int32_t Program_SetChunk(InstanceModel& instance, ChunkBuffer& buffer, int program, int32_t offset,
                         int refresh, ResultText& result) {
    // An older "prog" is rewritten as the only chunk of the buffer, at offset 0.
    if (buffer.View().TagAt(offset).Is("prog")) Convert_Program(instance, buffer, offset);
    const ChunkView view = buffer.View();
    const ChunkTag head = view.TagAt(offset);
    const bool packed = head.Is("prgc");
    if (!IsProgramNumber(program) || (!packed && !head.Is("prog"))) {
        Fail(result, "prog", program);
        return offset;
    }
    const int64_t bodyPos = int64_t{offset} + kChunkHeadSize;
    bool read = false;
    if (packed) {
        // A declared length beyond the buffer is cut to the bytes there; a body that decodes to
        // more than the work area is cut too, and its tags then decide.
        uint8_t area[kWorkArea] = {};
        const auto available = static_cast<int32_t>(std::min<int64_t>(head.length, view.BytesFrom(bodyPos)));
        if (available > 0) Lzss_Decompress(view.At(bodyPos), available, area, kWorkArea);
        read = ReadBody(instance, ChunkView(area, kWorkArea), 0, program, result);
    } else {
        read = ReadBody(instance, view, bodyPos, program, result);
    }
    if (!read) return offset;

    Program_UpgradeParams(instance, program);
    if (refresh & 1) RefreshChangedProgram(instance, program);
    return static_cast<int32_t>(std::min<int64_t>(bodyPos + head.length, view.Capacity()));
}
