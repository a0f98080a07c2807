#include "formats/ChunkUpgrade.h"

#include "formats/BankUpgradeSteps.h"
#include "formats/ProgramUpgradeSteps.h"
#include "formats/UpgradeIo.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

// "Sync" values of versions below 22, 0..14, in the version 22 list; others become 5.
constexpr int8_t kSyncMap[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 3, 7, 10, 13, 14, 16};

int8_t Clamp8(int value, int lo, int hi) {
    return static_cast<int8_t>(std::clamp(value, lo, hi));
}

// The byte at pos, 0 outside the buffer.
int ByteAt(const ChunkView& view, int64_t pos) {
    const uint8_t* at = view.At(pos);
    return at ? *at : 0;
}

// Where a converted bank's "bbnk" begins, after "tffp" and its int32.
constexpr int32_t kConvertedBankAt = 8;

using UpgradeStep = void (*)(InstanceModel&, int, const ChunkView&, int64_t, ChunkBuffer&);

// Runs the steps from version up to 20. Each reads a copy of the buffer as it stands, resets the
// buffer and writes the next form from offset 0; the old form begins at start, and after the
// first step at `after`.
void RunSteps(InstanceModel& instance, ChunkBuffer& buffer, int version, int64_t start, int32_t after,
              UpgradeStep step) {
    const auto old = std::make_unique<uint8_t[]>(kChunkCapacity);
    const ChunkView in(old.get(), kChunkCapacity);
    for (int v = version; UpgradeTarget(v) != 0; v = UpgradeTarget(v)) {
        std::memcpy(old.get(), buffer.data, kChunkCapacity);
        buffer.Reset();
        step(instance, v, in, start, buffer);
        start = after;
    }
}

} // namespace

void Program_UpgradeParams(InstanceModel& instance, int program) {
    if (program < 0 || program >= kProgramCount) return;
    int8_t* const p = instance.programs[program].bytes;
    int8_t* const bank = instance.bank.bytes;
    const int mode = bank[kBankOperationMode];
    if (p[kProgPatchVerProg] < 21) {
        p[kProgPatchVerProg] = 21;
        // The five fixed input keys of mode 2 moved up by one; they stay notes (0..127).
        if (mode == kModeFixedKeys)
            for (int k = 0; k < 5; ++k)
                p[kProgFixedInputKey + k] = Clamp8(p[kProgFixedInputKey + k] + 1, 0, 127);
    }
    if (p[kProgPatchVerProg] >= 22) return;
    p[kProgPatchVerProg] = 22;
    if (mode == kModeGuitarStrum && program == bank[kBankCurrentProgram])
        for (int k = 0; k < 4; ++k) bank[kBankPalmMuteNote + k] = p[24 + k];
    const int sync = p[kProgSync];
    p[kProgSync] = sync >= 0 && sync < static_cast<int>(std::size(kSyncMap)) ? kSyncMap[sync] : 5;
    if ((mode == kModeArpeggiator || mode == kModeFixedKeys) && p[kProgGateLaneMode] == 0) {
        int8_t* const gate = instance.lanes[program].lane[4];
        for (int s = 0; s < kStepCount; ++s) gate[s] = Clamp8(gate[s] * 16, -47, 80);
    }
}

int Convert_Bank(InstanceModel& instance, ChunkBuffer& buffer, int32_t& offset) {
    const ChunkView view = buffer.View();
    const int64_t x = offset;
    int64_t bankStart = x; // where the raw bank or the "bbnk" begins
    bool chunked = false;
    if (view.TagAt(x).Is("tffp")) {
        bankStart = x + 8;
        chunked = view.TagAt(bankStart).Is("bbnk");
    } else if (ByteAt(view, x) != 8) {
        if (!view.TagAt(x).Is("bbnk")) return 0;
        chunked = true;
    }
    // The first body byte of the first chunk inside "bbnk", or the raw bank's first byte.
    int version = ByteAt(view, chunked ? bankStart + 16 : bankStart);
    // A raw bank without a version byte takes that of its first program.
    if (version == 0 && !chunked) {
        version = ByteAt(view, bankStart + 324);
        if (version < 9) return 0;
    }
    if (UpgradeTarget(version) != 0) {
        RunSteps(instance, buffer, version, bankStart, kConvertedBankAt, AppendUpgradedBank);
        offset = kConvertedBankAt;
    } else if (chunked) {
        offset = static_cast<int32_t>(bankStart);
    }
    return version;
}

void Convert_Program(InstanceModel& instance, ChunkBuffer& buffer, int32_t& offset) {
    const ChunkView view = buffer.View();
    const int64_t x = offset;
    const bool chunk = view.TagAt(x).Is("prog");
    const int version = ByteAt(view, chunk ? x + 16 : x);
    if (UpgradeTarget(version) == 0) return;
    // The raw steps read the record from its version byte.
    const int64_t start = chunk && version <= 15 ? x + 16 : x;
    RunSteps(instance, buffer, version, start, 0,
             [](InstanceModel& inst, int v, const ChunkView& in, int64_t at, ChunkBuffer& out) {
                 AppendUpgradedProgram(inst, v, in, at, out);
             });
    offset = 0;
}
