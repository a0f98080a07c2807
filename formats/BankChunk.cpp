#include "formats/BankChunk.h"

#include "formats/ChunkUpgrade.h"
#include "formats/LzssDecoder.h"
#include "formats/LzssEncoder.h"
#include "formats/ProgramChunk.h"
#include "model/EditorHooks.h"
#include "model/GlobalState.h"
#include "model/ParamAccess.h"
#include "model/ParamChange.h"
#include "model/ParamNames.h"
#include "model/PlayState.h"
#include "model/ProgramOps.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

// Sections: layout helpers, writing, reading the bank part, reading the programs, aligning the
// instance with the loaded bank.

namespace {

constexpr int32_t kWorkArea = 4096; // room for the bank part, compressed or not
constexpr int kLastCount = 120;     // "Num. programs" of a full bank of 128

// Instances into which a bank chunk has been read, by instance number.
bool gBankLoaded[kInstanceCount] = {};

// Byte ranges of the records as the chunks carry them.
constexpr size_t kChainSettings = offsetof(ChainRecord, sendPatchNum);  // 4 bytes
constexpr size_t kChainPrograms = offsetof(ChainRecord, programs);      // 8 bytes
constexpr size_t kChainName = offsetof(ChainRecord, name);              // 48 bytes
constexpr size_t kVarSettings = offsetof(ChainVariation, sendPatchNum); // 4 bytes
constexpr size_t kVarPrograms = offsetof(ChainVariation, programs);     // 8 bytes
constexpr size_t kVarConditions = offsetof(ChainVariation, conditions); // 10 bytes
static_assert(kChainPrograms == 4 && kChainName == 12 && kVarPrograms == 4 && kVarConditions == 12);

uint8_t* Raw(void* record) {
    return static_cast<uint8_t*>(record);
}
const uint8_t* Raw(const void* record) {
    return static_cast<const uint8_t*>(record);
}

// "Chain quantize" and "Input quantize" values 0..10 of versions below 22.
constexpr int8_t kQuantizeMap[] = {0, 1, 2, 3, 4, 6, 8, 9, 10, 11, 12};

// BankParams bytes that load type 2 takes from the chunk.
bool TakenByKeepSetup(int byte) {
    return (byte >= 10 && byte <= 20) || byte >= 24;
}

// --- Writing -----------------------------------------------------------------------------

void AppendChunk(ChunkBuffer& buffer, const char* tag, const void* bytes, int32_t size) {
    buffer.AppendTag(tag, size);
    buffer.AppendBytes(bytes, size);
}

void AppendBankPart(const InstanceModel& instance, ChunkBuffer& buffer) {
    AppendChunk(buffer, "bnkp", instance.bank.bytes, kBankSize);
    for (const ChainRecord& chain : instance.chains) {
        AppendChunk(buffer, "chnp", Raw(&chain) + kChainSettings, 4);
        AppendChunk(buffer, "chns", Raw(&chain) + kChainPrograms, 8);
        AppendChunk(buffer, "chnn", Raw(&chain) + kChainName, kNameSize);
        for (const ChainVariation& variation : chain.variations) {
            AppendChunk(buffer, "chvp", Raw(&variation) + kVarSettings, 4);
            AppendChunk(buffer, "chvs", Raw(&variation) + kVarPrograms, 8);
            AppendChunk(buffer, "chvc", Raw(&variation) + kVarConditions, 10);
        }
    }
}

// --- Reading the bank part -----------------------------------------------------------------

// Reads "bnkp" and the chains from the view at pos onward. Returns false with the error text
// on a missing chunk; pos ends after the last chunk read.
class BankPartReader {
  public:
    BankPartReader(InstanceModel& instance, const ChunkView& view, int64_t pos, int loadType,
                   ResultText& result)
        : instance_(instance), view_(view), pos_(pos), loadType_(loadType), result_(result) {}

    bool Read() {
        if (!ReadParams()) return false;
        for (ChainRecord& chain : instance_.chains)
            if (!ReadChain(chain)) return false;
        return true;
    }

    int64_t Position() const { return pos_; }
    int8_t LoadedVersion() const { return loadedVersion_; }

  private:
    bool Fail(const char* text) {
        result_.Format("error loading bank:\nBank_SetChunk: %s", text);
        return false;
    }

    // The chunk at the position when it has the tag; it then moves past by its declared length.
    bool Take(const char* tag, ChunkTag& head, int64_t& body) {
        head = view_.TagAt(pos_);
        if (!head.Is(tag)) return false;
        body = pos_ + kChunkHeadSize;
        pos_ = body + head.length;
        return true;
    }

    // Copies min(length, size) bytes of a body into a record.
    void CopyBody(const ChunkTag& head, int64_t body, void* dest, int32_t size) const {
        view_.CopyOut(body, dest,
                      static_cast<int32_t>(std::min<uint32_t>(head.length, static_cast<uint32_t>(size))));
    }

    bool ReadParams() {
        ChunkTag head;
        int64_t body = 0;
        if (!Take("bnkp", head, body)) return Fail("bnkp chunk not found");
        BankParams loaded = instance_.bank;
        CopyBody(head, body, loaded.bytes, kBankSize);
        loadedVersion_ = loaded.bytes[kBankPatchVer];
        for (int i = 0; i < kBankSize; ++i)
            if (loadType_ != kBankLoadKeepSetup || TakenByKeepSetup(i))
                instance_.bank.bytes[i] = loaded.bytes[i];
        return true;
    }

    bool ReadChain(ChainRecord& chain) {
        ChunkTag head;
        int64_t body = 0;
        if (!Take("chnp", head, body)) return Fail("chnp chunk not found");
        CopyBody(head, body, Raw(&chain) + kChainSettings, 4);
        if (!Take("chns", head, body)) return Fail("chns chunk not found");
        CopyBody(head, body, Raw(&chain) + kChainPrograms, 8);
        if (Take("chnn", head, body)) {
            // Whatever the chunk holds, the name ends up NUL-terminated with no old tail.
            std::memset(chain.name, 0, kNameSize);
            CopyBody(head, body, chain.name, kNameSize);
            chain.name[kNameSize - 1] = '\0';
        }
        // Up to three variations; the next chain begins at the first tag that is not "chvp".
        for (ChainVariation& variation : chain.variations) {
            if (!Take("chvp", head, body)) break;
            CopyBody(head, body, Raw(&variation) + kVarSettings, 4);
            if (!Take("chvs", head, body)) return Fail("chvs chunk not found");
            CopyBody(head, body, Raw(&variation) + kVarPrograms, 8);
            if (!Take("chvc", head, body)) return Fail("chvs chunk not found");
            CopyBody(head, body, Raw(&variation) + kVarConditions, 10);
        }
        return true;
    }

    InstanceModel& instance_;
    const ChunkView& view_;
    int64_t pos_;
    int loadType_;
    ResultText& result_;
    int8_t loadedVersion_ = 0;
};

// Lifts bank parameters below version 22.
void UpgradeBankParams(InstanceModel& instance, int version) {
    if (version >= 22) return;
    int8_t* const bank = instance.bank.bytes;
    bank[kBankPatchVer] = 22;
    for (const int byte : {kBankChainQuantize, kBankInputQuantize})
        if (bank[byte] >= 0 && bank[byte] <= 10) bank[byte] = kQuantizeMap[bank[byte]];
    bank[kBankSampleAccurate] = 1;
    bank[kBankClockOffset] = 0;
}

// Loaded bytes that later serve as indexes are brought into their rows' ranges.
void ClampIndexBytes(InstanceModel& instance) {
    const int program = instance.CurrentProgramIndex();
    auto clamp = [&](int index) {
        SetParamValue(instance, index, program, GetParamValue(instance, index, program, false), false);
    };
    clamp(kParamOperationMode);
    clamp(kParamSelectedLane);
    clamp(kParamNumChains);
    const int mode = instance.bank.bytes[kBankOperationMode];
    if (mode == 3) clamp(kParamDrumLaneSelected);
    if (mode == 4) clamp(GuitarParam(kGuitarChuckStrumMode));
    // "Current chain" may also hold -2 - p, a direct program p.
    if (instance.bank.bytes[kBankCurrentChain] >= kChainCount) instance.bank.bytes[kBankCurrentChain] = -1;
}

// --- Reading the programs ------------------------------------------------------------------

// Reads the program chunks from pos on. Returns false when a program failed (result set).
bool ReadPrograms(InstanceModel& instance, ChunkBuffer& buffer, int64_t pos, ResultText& result) {
    int8_t* const bank = instance.bank.bytes;
    bank[kBankNumPrograms] = kLastCount;
    const ChunkView view = buffer.View();
    int read = kProgramCount;
    for (int m = 0; m < kProgramCount; ++m) {
        const ChunkTag head = view.TagAt(pos);
        if (m > 0 && !head.Is("prog") && !head.Is("prgc")) {
            bank[kBankNumPrograms] = static_cast<int8_t>(std::max(m - 8, 8));
            read = m;
            break;
        }
        const auto offset = static_cast<int32_t>(std::min<int64_t>(pos, view.Capacity()));
        pos = Program_SetChunk(instance, buffer, m, offset, 0, result);
        if (!result.Empty()) return false;
    }
    // The programs not read are fresh ones, numbered on from the last program read.
    if (read < kProgramCount) {
        Program_Initialize(instance, read, 0, 0);
        for (int q = read + 1; q < kProgramCount; ++q) {
            Program_Copy(instance, q, read, instance);
            std::snprintf(instance.programNames[q], kNameSize, "Program %02d", q + 1);
        }
    }
    return true;
}

// --- Aligning the instance -----------------------------------------------------------------

void AlignInstance(InstanceModel& instance, int refresh) {
    int8_t* const bank = instance.bank.bytes;
    Program_Select(instance, bank[kBankCurrentProgram], 0);
    instance.pageLock = 0;
    instance.patternShift = 0;
    instance.playingChain = bank[kBankCurrentChain];
    instance.prevArpState = bank[kBankArpState];
    bank[kBankChainVariation] = -1;
    instance.playingVariation = -1;
    instance.showConditions = 0;
    ApplyParamChange(instance, kParamNumChains, 0);
    const int8_t mode = bank[kBankOperationMode];
    if (mode != instance.opMode) {
        instance.opMode = mode;
        if (&instance == &CurrentInstance()) Editor().ApplyOperationMode(mode);
    }
    if (mode == 1 || mode == 2) ApplyParamChange(instance, kParamSemitoneRange, 0);
    if (mode == 3 && bank[kBankDrumLaneSelected] != bank[kBankSelectedLane]) {
        bank[kBankDrumLaneSelected] = bank[kBankSelectedLane];
        ApplyParamChange(instance, kParamDrumLaneSelected, 0);
    }
    instance.pageCount = instance.shownPage = instance.playingPage = 0;
    instance.litPlayingPage = instance.stepsOnPage = instance.selectedStep = 0;
    UpdatePageBounds(instance);
    const int count = bank[kBankNumPrograms];
    uint32_t& maxPrograms = SystemSettingsBlock().element[2];
    if (count >= 0 && count <= kLastCount &&
        (instance.instanceNumber == 0 || WordAsInt(maxPrograms) < count + 8))
        maxPrograms = IntAsWord(count + 8);
    if (refresh & 1) Editor().RefreshProgramView(instance.instanceNumber);
}

} // namespace

void Bank_GetChunk(InstanceModel& instance, ChunkBuffer& buffer, bool compress) {
    instance.bank.bytes[kBankPatchVer] = 22;
    const int32_t start = buffer.size;
    buffer.AppendTag("bbnk", 0);
    if (compress) buffer.AppendTag("bnkc", 0);
    const int32_t partStart = buffer.size;
    AppendBankPart(instance, buffer);
    if (compress) {
        // The compressed bytes take the place of the plain ones.
        uint8_t work[kWorkArea] = {};
        const int32_t n = std::min(buffer.size - partStart, kWorkArea);
        std::memcpy(work, buffer.data + partStart, static_cast<size_t>(n));
        uint8_t packed[kBankPartSize + kBankPartSize / 2 + 4];
        const int length = Lzss_Compress(work, n, packed, static_cast<int>(sizeof packed));
        buffer.size = partStart;
        buffer.AppendBytes(packed, length);
        buffer.PatchInt32(partStart - 4, length);
    }
    for (int p = 0; p < instance.ProgramCount(); ++p) Program_GetChunk(instance, buffer, p, compress);
    buffer.PatchInt32(start + 4, buffer.size - start - kChunkHeadSize);
}

void Bank_SetChunk(InstanceModel& instance, ChunkBuffer& buffer, int32_t offset, int loadType, int refresh,
                   ResultText& result) {
    if (instance.instanceNumber >= 0 && instance.instanceNumber < kInstanceCount)
        gBankLoaded[instance.instanceNumber] = true;
    result.Clear();
    const ChunkView view = buffer.View();
    const bool packed = view.TagAt(int64_t{offset} + kChunkHeadSize).Is("bnkc");
    // Only the compressed form is known to be current; the plain one may be of any version.
    if (!packed) {
        const int version = Convert_Bank(instance, buffer, offset);
        instance.loadedBankVersion = version;
        if (version == 0) {
            result.Set("error loading bank:\nBank_SetChunk: Convert_Bank returned 0");
            return;
        }
    }
    if (!view.TagAt(offset).Is("bbnk")) {
        result.Set("error loading bank:\nBank_SetChunk: bbnk chunk not found (2)");
        return;
    }

    int64_t programs = 0;
    int version = 0;
    if (packed) {
        // A declared length beyond the buffer is cut to the bytes there; a bank part that
        // decodes to more than the work area is cut too, and its tags then decide.
        const ChunkTag compressed = view.TagAt(int64_t{offset} + kChunkHeadSize);
        const int64_t body = int64_t{offset} + 2 * kChunkHeadSize;
        const auto available =
            static_cast<int32_t>(std::min<int64_t>(compressed.length, view.BytesFrom(body)));
        uint8_t area[kWorkArea] = {};
        if (available > 0) Lzss_Decompress(view.At(body), available, area, kWorkArea);
        const ChunkView part(area, kWorkArea);
        BankPartReader reader(instance, part, 0, loadType, result);
        if (!reader.Read()) return;
        programs = body + compressed.length;
        version = reader.LoadedVersion();
        instance.loadedBankVersion = version;
    } else {
        BankPartReader reader(instance, view, int64_t{offset} + kChunkHeadSize, loadType, result);
        if (!reader.Read()) return;
        programs = reader.Position();
        version = reader.LoadedVersion();
    }
    UpgradeBankParams(instance, version);
    ClampIndexBytes(instance);
    if (!ReadPrograms(instance, buffer, programs, result)) return;
    AlignInstance(instance, refresh);
}

bool IsBankLoaded(const InstanceModel& instance) {
    return instance.instanceNumber >= 0 && instance.instanceNumber < kInstanceCount &&
           gBankLoaded[instance.instanceNumber];
}
