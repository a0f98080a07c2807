#include "formats/ChunkUpgrade.h"

#include <algorithm>
#include <iterator>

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

} // namespace

void Program_UpgradeParams(InstanceModel& instance, int program) {
    if (program < 0 || program >= kProgramCount) return;
    int8_t* const p = instance.programs[program].bytes;
    int8_t* const bank = instance.bank.bytes;
    const int mode = bank[kBankOperationMode];
    if (p[kProgPatchVerProg] < 21) {
        p[kProgPatchVerProg] = 21;
        // The five fixed input keys of mode 2 moved up by one; they stay notes (0..127).
        if (mode == 2)
            for (int k = 0; k < 5; ++k)
                p[kProgFixedInputKey + k] = Clamp8(p[kProgFixedInputKey + k] + 1, 0, 127);
    }
    if (p[kProgPatchVerProg] >= 22) return;
    p[kProgPatchVerProg] = 22;
    if (mode == 4 && program == bank[kBankCurrentProgram])
        for (int k = 0; k < 4; ++k) bank[kBankPalmMuteNote + k] = p[24 + k];
    const int sync = p[kProgSync];
    p[kProgSync] = sync >= 0 && sync < static_cast<int>(std::size(kSyncMap)) ? kSyncMap[sync] : 5;
    if ((mode == 1 || mode == 2) && p[kProgGateLaneMode] == 0) {
        int8_t* const gate = instance.lanes[program].lane[4];
        for (int s = 0; s < kStepCount; ++s) gate[s] = Clamp8(gate[s] * 16, -47, 80);
    }
}

int Convert_Bank(InstanceModel& /*instance*/, ChunkBuffer& buffer, int32_t& offset) {
    const ChunkView view = buffer.View();
    const int64_t x = offset;
    int64_t rawStart = -1; // start of a raw bank record, -1 for the chunked forms
    int version = 0;
    if (view.TagAt(x).Is("tffp")) {
        if (view.TagAt(x + 8).Is("bbnk")) {
            version = ByteAt(view, x + 24);
        } else {
            rawStart = x + 8;
            version = ByteAt(view, rawStart);
        }
    } else if (ByteAt(view, x) == 8) {
        rawStart = x;
        version = 8;
    } else if (view.TagAt(x).Is("bbnk")) {
        version = ByteAt(view, x + 16);
    } else {
        return 0;
    }
    // A raw bank without a version byte takes that of its first program.
    if (version == 0 && rawStart >= 0) {
        version = ByteAt(view, rawStart + 324);
        if (version < 9) return 0;
    }
    return version;
}
