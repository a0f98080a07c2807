#include "formats/ChunkUpgrade.h"

#include <algorithm>
#include <iterator>

namespace {

// "Sync" values of versions below 22, 0..14, in the version 22 list; others become 5.
constexpr int8_t kSyncMap[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 3, 7, 10, 13, 14, 16};

int8_t Clamp8(int value, int lo, int hi) {
    return static_cast<int8_t>(std::clamp(value, lo, hi));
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
