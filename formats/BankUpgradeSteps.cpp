// Conversion steps of whole banks.
//
// Sections:
//   1. Raw banks (versions 8 to 14)
//   2. Raw bank to the first chunked form (version 15)
//   3. Chunked banks (versions 16, 17 and 19)

#include "formats/BankUpgradeSteps.h"

#include "formats/ProgramUpgradeSteps.h"
#include "formats/UpgradeIo.h"
#include "model/ParamTable.h"

#include <cstring>

namespace {

// The raw bank of versions 9 to 15: 20 bank bytes, then 16 chains of 19 bytes, then programs.
constexpr int kRawBankBytes = 20;
constexpr int kRawChainSize = 19;
constexpr int kRawHeadSize = kRawBankBytes + kChainCount * kRawChainSize; // 324
// Version 8: chain k lies at kV8ChainsAt + 576 k.
constexpr int kV8ChainsAt = 656;

void AppendOldBankMark(ChunkBuffer& out) {
    out.AppendBytes("tffp", 4);
    out.AppendInt32(kOldBankMark);
}

int8_t LessOne(int8_t v) {
    return static_cast<int8_t>(v - 1);
}

// ---------------------------------------------------------------------------------------------
// 1. Raw banks

void ReadV8Head(const ChunkView& in, int64_t at, int8_t* head) {
    for (int i = 1; i <= 9; ++i) head[i] = OldByte(in, at + i);
    head[10] = OldByte(in, at + 17);
    head[11] = OldByte(in, at + 18);
    head[12] = OldByte(in, at + 20);
    for (int k = 0; k < kChainCount; ++k) {
        const int64_t y = at + kV8ChainsAt + int64_t{kRawProgramV8Size} * k;
        int8_t* const chain = head + kRawBankBytes + kRawChainSize * k;
        for (int b = 0; b < 4; ++b) {
            const int8_t v = OldByte(in, y + b);
            chain[b] = v >= 0 ? LessOne(v) : v;
        }
        // Byte y + 4 is not carried over.
        for (int b = 0; b < 8; ++b) chain[4 + b] = OldByte(in, y + 5 + b);
    }
}

void AppendRawStep(InstanceModel& instance, int version, const ChunkView& in, int64_t at, ChunkBuffer& out) {
    int8_t head[kRawHeadSize] = {};
    if (version == 8) {
        ReadV8Head(in, at, head);
    } else {
        CopyOld(in, at, head, kRawHeadSize);
    }
    head[0] = static_cast<int8_t>(version + 1);
    if (version == 11) {
        head[11] = LessOne(head[11]);
        head[16] = head[17] = 0;
    }
    if (version == 14) {
        head[18] = 0;
        for (int k = 0; k < kChainCount; ++k)
            for (int b = 4; b < 12; ++b) {
                int8_t& program = head[kRawBankBytes + kRawChainSize * k + b];
                program = LessOne(program);
            }
    }
    AppendOldBankMark(out);
    out.AppendBytes(head, kRawHeadSize);
    // Version 15 has 128 programs; the new ones start as copies of program 0.
    const int count = version == 14 ? kProgramCount : 64;
    for (int k = 0; k < count; ++k) {
        const int source = k < 64 ? k : 0;
        const int64_t record = version == 8 ? at + int64_t{kRawProgramV8Size} * source
                                            : at + kRawHeadSize + int64_t{kRawProgramSize} * source;
        AppendUpgradedProgram(instance, version, in, record, out);
    }
}

// ---------------------------------------------------------------------------------------------
// 2. Raw bank to the first chunked form

void AppendFirstChunkedStep(InstanceModel& instance, const ChunkView& in, int64_t at, ChunkBuffer& out) {
    int8_t head[kRawHeadSize] = {};
    CopyOld(in, at, head, kRawHeadSize);
    head[0] = 16;
    AppendOldBankMark(out);
    const int32_t bank = out.size;
    out.AppendTag("bbnk", 0);
    AppendChunk(out, "fixp", head, kRawBankBytes);
    // The program-level values kept per bank come from program 0, its version byte included.
    out.AppendTag("fpgp", 28);
    AppendFrom(out, in, at + kRawHeadSize, 28);
    for (int k = 0; k < kChainCount; ++k) {
        const int8_t* const chain = head + kRawBankBytes + kRawChainSize * k;
        AppendChunk(out, "chnp", chain, 4);
        AppendChunk(out, "chns", chain + 4, 8);
    }
    for (int k = 0; k < kProgramCount; ++k)
        AppendUpgradedProgram(instance, 15, in, at + kRawHeadSize + int64_t{kRawProgramSize} * k, out);
    PatchChunkLength(out, bank);
}

// ---------------------------------------------------------------------------------------------
// 3. Chunked banks

// The first 20 "fixp" bytes of versions 16 and 17 as the next version has them.
void MapFixp(int version, int8_t* f) {
    if (version == 16) {
        f[0] = 17;
        f[1] = LessOne(f[1]);
        f[2] = LessOne(f[2]);
        f[5] = f[3] == 1 ? int8_t{1} : (f[4] == 1 ? int8_t{2} : int8_t{0});
        if (f[11] < -1) f[11] = -1;
        f[19] = 0;
    } else {
        static constexpr int8_t kLaneSwap[] = {0, 1, 3, 2, 5, 4}; // byte 9: 2 and 3, 4 and 5 swap
        f[0] = 19;
        f[6] = 1;
        if (f[9] >= 0 && f[9] <= 5) f[9] = kLaneSwap[f[9]];
        f[13] = -1;
    }
}

// "fixp" keeps its length: its first 20 bytes are mapped, the rest copied. Only the bytes the
// chunk has are written, so a short one never reaches into the chunk after it.
void AppendMappedFixp(int version, const ChunkView& in, int64_t pos, ChunkBuffer& out) {
    const ChunkTag head = in.TagAt(pos);
    const int count = static_cast<int>(std::min<uint32_t>(head.length, kRawBankBytes));
    int8_t f[kRawBankBytes] = {};
    CopyOld(in, pos + kChunkHeadSize, f, count);
    MapFixp(version, f);
    out.AppendTag("fixp", static_cast<int32_t>(head.length));
    out.AppendBytes(f, count);
    AppendFrom(out, in, pos + kChunkHeadSize + count, head.length - static_cast<uint32_t>(count));
}

bool IsChainTag(const ChunkTag& head, int version) {
    if (version == 19) return head.tag[0] == 'c' && head.tag[1] == 'h';
    return head.Is("chnp") || head.Is("chns") || (version == 17 && head.Is("chnn"));
}

// Copies the chain chunks from pos on and returns the position after them. Version 16 gives a
// 4-byte "chnp" a fifth byte 255; version 17 drops its first byte.
int64_t AppendChains(int version, const ChunkView& in, int64_t pos, ChunkBuffer& out) {
    for (ChunkTag head = in.TagAt(pos); IsChainTag(head, version); head = in.TagAt(pos)) {
        const int64_t body = pos + kChunkHeadSize;
        if (version == 16 && head.Is("chnp") && head.length == 4) {
            out.AppendTag("chnp", 5);
            AppendFrom(out, in, body, 4);
            const uint8_t none = 255;
            out.AppendBytes(&none, 1);
        } else if (version == 17 && head.Is("chnp") && head.length > 0) {
            out.AppendTag("chnp", static_cast<int32_t>(head.length - 1));
            AppendFrom(out, in, body + 1, head.length - 1);
        } else {
            CopyChunk(out, in, pos);
        }
        pos = NextChunk(in, pos);
    }
    return pos;
}

// Converts the "prog" chunks from pos on, at most 128.
void AppendPrograms(InstanceModel& instance, int version, const ChunkView& in, int64_t pos,
                    ChunkBuffer& out) {
    for (int m = 0; m < kProgramCount && in.TagAt(pos).Is("prog"); ++m, pos = NextChunk(in, pos))
        AppendUpgradedProgram(instance, version, in, pos, out);
}

// Version 17's "fpgp" grows to 109 bytes, the new ones at their parameters' defaults.
void AppendV19Fpgp(const InstanceModel& instance, const ChunkView& in, int64_t pos, ChunkBuffer& out) {
    int8_t p[kV19ParamsSize] = {};
    ReadV19Params(instance, in, pos, p);
    if (p[39] > 2) p[39] = 2;
    AppendChunk(out, "fpgp", p, kV19ParamsSize);
}

// Version 19 to 20: "fixp" and the bank-level values of "fpgp" make the 62-byte "bnkp".
void AppendV20(InstanceModel& instance, const ChunkView& in, int64_t fixp, int64_t fpgp, ChunkBuffer& out) {
    const ChunkTag fixpHead = in.TagAt(fixp);
    int8_t bank[kBankSize] = {};
    bank[0] = 20;
    for (int i = 1; i <= 20; ++i)
        bank[i] = uint32_t(i) < fixpHead.length ? OldByte(in, fixp + kChunkHeadSize + i)
                                                : static_cast<int8_t>(GetParamDefStatic(i).def);
    if (bank[kBankArpState] > 2) ++bank[kBankArpState];
    // Operation modes: drum sequencer, guitar strum and fixed input keys were 2, 3 and 4.
    static constexpr int8_t kNewMode[] = {0, 1, 3, 4, 2};
    int8_t& mode = bank[kBankOperationMode];
    if (mode >= 0 && mode <= 4) mode = kNewMode[mode];

    // Values are placed, and programs converted, by the definitions for the bank's new mode.
    const int8_t ownMode = instance.opMode;
    instance.opMode = mode;
    const ChunkTag fpgpHead = in.TagAt(fpgp);
    const int count = static_cast<int>(std::min<uint32_t>(fpgpHead.length, kV19ParamsSize));
    for (int j = 1; j < count; ++j) {
        const ParamInfo_t row = GetParamDef(instance, kOldParamBase + j);
        const bool bankLevel = row.storage == kStoreBank || row.storage == kStoreBankMarked;
        if (bankLevel && row.offset >= 1 && row.offset < kBankSize)
            bank[row.offset] = OldByte(in, fpgp + kChunkHeadSize + j);
    }
    AppendChunk(out, "bnkp", bank, kBankSize);
    const int64_t programs = AppendChains(19, in, NextChunk(in, fpgp), out);
    AppendPrograms(instance, 19, in, programs, out);
    instance.opMode = ownMode;
}

void AppendChunkedStep(InstanceModel& instance, int version, const ChunkView& in, int64_t at,
                       ChunkBuffer& out) {
    AppendOldBankMark(out);
    const int32_t bank = out.size;
    out.AppendTag("bbnk", 0);
    const int64_t fixp = at + kChunkHeadSize;
    const int64_t fpgp = NextChunk(in, fixp);
    // The old bank must begin with "fixp" and "fpgp"; otherwise it stays empty.
    if (in.TagAt(at).Is("bbnk") && in.TagAt(fixp).Is("fixp") && in.TagAt(fpgp).Is("fpgp")) {
        if (version == 19) {
            AppendV20(instance, in, fixp, fpgp, out);
        } else {
            AppendMappedFixp(version, in, fixp, out);
            if (version == 16) {
                CopyChunk(out, in, fpgp);
            } else {
                AppendV19Fpgp(instance, in, fpgp, out);
            }
            const int64_t programs = AppendChains(version, in, NextChunk(in, fpgp), out);
            AppendPrograms(instance, version, in, programs, out);
        }
    }
    PatchChunkLength(out, bank);
}

} // namespace

void AppendUpgradedBank(InstanceModel& instance, int version, const ChunkView& in, int64_t at,
                        ChunkBuffer& out) {
    if (version >= 8 && version <= 14) {
        AppendRawStep(instance, version, in, at, out);
    } else if (version == 15) {
        AppendFirstChunkedStep(instance, in, at, out);
    } else if (version == 16 || version == 17 || version == 19) {
        AppendChunkedStep(instance, version, in, at, out);
    }
}
