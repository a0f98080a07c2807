#include "formats/ProjectChunk.h"

#include "formats/AutomationChunk.h"
#include "model/AutomationState.h"
#include "model/GlobalState.h"
#include "model/ParamAccess.h"
#include "model/ParamChange.h"
#include "model/ParamNames.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kMaxPartLength = kChunkCapacity - 1; // longest body a part may declare
constexpr int kTempoElement = 4;                        // SystemSettings element of "Tempo"
constexpr int kInstanceElement = 0;                     // SystemSettings element of "Instance"

bool IsPart(const ChunkTag& head, const char* tag) {
    return head.Is(tag) && head.length >= 1 && head.length <= kMaxPartLength;
}

// Copies min(length, size) bytes of a body into a record.
void CopyBody(const ChunkView& view, int64_t body, uint32_t length, void* dest, size_t size) {
    view.CopyOut(body, dest, static_cast<int32_t>(std::min<uint32_t>(length, static_cast<uint32_t>(size))));
}

// Names read from a file may lack their terminator or be shorter than the record: the record is
// cleared first and every name ends in a NUL.
template <size_t Count, size_t Size>
void ReadNames(const ChunkView& view, int64_t body, uint32_t length, char (&names)[Count][Size]) {
    std::memset(names, 0, sizeof names);
    CopyBody(view, body, length, names, sizeof names);
    for (auto& name : names) name[Size - 1] = '\0';
}

// A meta-chain count or current meta-chain outside its range is brought into it.
void ClampMetaChainIndex(int index) {
    InstanceModel& instance = CurrentInstance();
    const int program = instance.CurrentProgramIndex();
    SetParamValue(instance, index, program, GetParamValue(instance, index, program, false), false);
}

void ReadSystemSettings(const ChunkView& view, int64_t body, uint32_t length) {
    float tempo = 0;
    if (length >= 4 * (kTempoElement + 1)) view.CopyOut(body + 4 * kTempoElement, &tempo, 4);
    if (!(tempo > 0)) return;
    SystemSettings& system = SystemSettingsBlock();
    CopyBody(view, body, length, system.element, sizeof system.element);
    // "Instance" names an instance record, so it must name one of the eight.
    const int instance = std::clamp(WordAsInt(system.element[kInstanceElement]), 0, kInstanceCount - 1);
    system.element[kInstanceElement] = IntAsWord(instance);
    ApplyParamChange(instance, kParamTempo, 0);
}

void ReadInstanceNames(const ChunkView& view, int64_t body, uint32_t length) {
    ReadNames(view, body, length, InstanceNameTable().names);
}

void ReadMetaChains(const ChunkView& view, int64_t body, uint32_t length) {
    CopyBody(view, body, length, &MetaChains(), sizeof(MetaChainTable));
    ClampMetaChainIndex(kParamNumMetaChains);
    ClampMetaChainIndex(kParamCurMetaChain);
}

void ReadMetaChainNames(const ChunkView& view, int64_t body, uint32_t length) {
    ReadNames(view, body, length, MetaChainNameTable().names);
}

// The parts after "gsys", in file order; each may be missing.
struct OptionalPart {
    const char* tag;
    void (*read)(const ChunkView& view, int64_t body, uint32_t length);
};
constexpr OptionalPart kOptionalParts[] = {
    {"insn", ReadInstanceNames}, {"mcha", ReadMetaChains}, {"mchn", ReadMetaChainNames}};

} // namespace

void Project_GetHeaderChunks(ChunkBuffer& buffer) {
    const int32_t start = buffer.size;
    buffer.AppendTag("prj1", 0);
    const SystemSettings& system = SystemSettingsBlock();
    buffer.AppendTag("gsys", sizeof system.element);
    for (const uint32_t element : system.element) buffer.AppendInt32(WordAsInt(element));
    buffer.AppendTag("insn", sizeof(InstanceNames));
    buffer.AppendBytes(InstanceNameTable().names, sizeof(InstanceNames));
    buffer.AppendTag("mcha", sizeof(MetaChainTable));
    buffer.AppendBytes(&MetaChains(), sizeof(MetaChainTable));
    buffer.AppendTag("mchn", sizeof(MetaChainNames));
    buffer.AppendBytes(MetaChainNameTable().names, sizeof(MetaChainNames));
    if (Automation_RowCount() > 0) Automation_GetChunk(buffer);
    buffer.PatchInt32(start + 4, buffer.size - start - kChunkHeadSize);
}

void Project_SetHeaderChunks(const ChunkBuffer& buffer, ResultText& result) {
    result.Clear();
    const ChunkView view = buffer.View();
    int64_t pos = kChunkHeadSize;
    const ChunkTag gsys = view.TagAt(pos);
    if (!IsPart(gsys, "gsys")) {
        result.Set("error: gsys chunk expected");
        return;
    }
    ReadSystemSettings(view, pos + kChunkHeadSize, gsys.length);
    pos += kChunkHeadSize + int64_t{gsys.length};

    for (const OptionalPart& part : kOptionalParts) {
        const ChunkTag head = view.TagAt(pos);
        if (!IsPart(head, part.tag)) continue;
        part.read(view, pos + kChunkHeadSize, head.length);
        pos += kChunkHeadSize + int64_t{head.length};
    }
    Automation_SetChunk(buffer, static_cast<int32_t>(std::min<int64_t>(pos, view.Capacity())));
}
