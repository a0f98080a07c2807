/*
 * Runs each lane command in the same order: LaneTarget checks the numbers and finds the instance,
 * a ProgramRowContext covers the reads and writes of the 64 steps, and RefreshChangedSteps runs
 * once after that context has ended. The flip differs in that Program_FlipKeys does its work and
 * no context is opened here. The velocity commands share ChangeVelocities and differ only in the
 * function they hand to it.
 */
#include "model/StepLaneOps.h"

#include <algorithm>

#include "model/GlobalState.h"
#include "model/OpsSupport.h"
#include "model/ParamAccess.h"
#include "model/ParamTable.h"
#include "model/ProgramOps.h"

namespace {
constexpr int kKeySelectBase = LaneParam(2, 0);
constexpr int kMaxBitShift = 8;

// The instance and lane of a lane command; nullptr when any number is out of range.
InstanceModel* LaneTarget(int laneBase, int program, int instance) {
    // Base 320 gives offset 128, which is lane 2. The sign needs its own test because an offset of
    // -64 also divides evenly by 64.
    const int offset = laneBase - kFirstLaneParam;
    if (offset < 0 || offset % kStepCount != 0 || offset / kStepCount >= kLaneCount ||
        !IsProgramNumber(program))
        return nullptr;
    return GetInstance(instance);
}

// The lane (0..5) whose first step parameter this is.
int LaneOf(int laneBase) {
    // Does no checking, so the base must have passed LaneTarget first; StepByte relies on the same
    // check for its array indexes.
    return (laneBase - kFirstLaneParam) / kStepCount;
}

int8_t& StepByte(InstanceModel& instance, int laneBase, int program, int step) {
    return instance.lanes[program].lane[LaneOf(laneBase)][step];
}

// A drum step's velocity byte: bits 3..7; velocity 127 sets all five.
int8_t WithVelocity(int8_t step, int velocity) {
    // The five bits hold the velocity in units of 4: 100 doubles to 200, which is stored as 25 in
    // bits 3..7 and stands for 100 again, while 102 gives the same bits. The mask with 7 keeps the
    // low three bits of the step.
    velocity = std::clamp(velocity, 0, 127);
    return static_cast<int8_t>((step & 7) | ((2 * velocity) & 0xF8));
}

// Applies `change` to the velocity of every drum step of the lane.
template <typename Change>
void ChangeVelocities(int laneBase, int program, int instance, Change change) {
    InstanceModel* record = LaneTarget(laneBase, program, instance);
    if (!record) return;
    {
        ProgramRowContext context(*record, program);
        // A lane of another kind keeps its bytes, but the refresh below still runs.
        if (GetParamDef(*record, laneBase).kind == kKindStepByte) {
            for (int step = 0; step < kStepCount; ++step) {
                const int velocity = GetStepVelocity(*record, laneBase + step, program);
                int8_t& byte = StepByte(*record, laneBase, program, step);
                // `change` may return a number outside 0..127, since WithVelocity clamps it.
                byte = WithVelocity(byte, change(velocity));
            }
        }
    }
    RefreshChangedSteps(*record, program, LaneOf(laneBase));
}

// A bit set shifted by n: bits falling off the bottom keep the lowest value, bits falling off the
// top keep the highest one.
int ShiftBits(int bits, int n, int width) {
    // With width 5, bits 6 shifted by -1 give 3, and by -3 would give 0, so 1 is returned. Bits 16
    // shifted by 1 leave the mask and come back as 16. A set that was empty also comes out with
    // one bit.
    if (n <= 0) {
        const int shifted = bits >> std::min(-n, kMaxBitShift);
        return shifted != 0 ? shifted : 1;
    }
    const int shifted = (bits << std::min(n, kMaxBitShift)) & ((1 << width) - 1);
    return shifted != 0 ? shifted : 1 << (width - 1);
}
} // namespace

void StepLane_FlipKeys(int laneBase, int program, int instance) {
    InstanceModel* record = LaneTarget(laneBase, program, instance);
    // LaneTarget accepts all six lanes, so the key-select lane has to be tested for separately.
    if (!record || laneBase != kKeySelectBase) return;
    Program_FlipKeys(*record, program);
    RefreshChangedSteps(*record, program, LaneOf(laneBase));
}

void StepLane_Shift(int laneBase, int program, int instance, int n) {
    InstanceModel* record = LaneTarget(laneBase, program, instance);
    if (!record) return;
    {
        ProgramRowContext context(*record, program);
        const ParamInfo_t row = GetParamDef(*record, laneBase);
        for (int step = 0; step < kStepCount; ++step) {
            const int index = laneBase + step;
            if (row.kind == kKindByte || row.kind == kKindStepByte) {
                const int32_t value = GetParamValue(*record, index, program, false);
                // The limit on n keeps the sum of a byte-sized value and a huge n from
                // overflowing.
                SetParamValue(*record, index, program, value + std::clamp(n, -128, 128), true);
            } else if (row.kind == kKindBitSet) {
                const int width = std::min(row.max - row.min + 1, 8);
                // Without the unsigned cast a set with bit 7 would be negative, and a right shift
                // would pull in ones from the top.
                const int bits = static_cast<uint8_t>(StepByte(*record, laneBase, program, step));
                SetParamValue(*record, index, program, ShiftBits(bits, n, width), false);
            }
        }
    }
    RefreshChangedSteps(*record, program, LaneOf(laneBase));
}

void StepLane_SetAll(int laneBase, int program, int instance, int value) {
    InstanceModel* record = LaneTarget(laneBase, program, instance);
    if (!record) return;
    {
        ProgramRowContext context(*record, program);
        for (int step = 0; step < kStepCount; ++step)
            SetParamValue(*record, laneBase + step, program, value, true);
    }
    RefreshChangedSteps(*record, program, LaneOf(laneBase));
}

void StepLane_Quantize(int laneBase, int program, int instance) {
    InstanceModel* record = LaneTarget(laneBase, program, instance);
    if (!record) return;
    {
        ProgramRowContext context(*record, program);
        const bool chance = record->programs[program].bytes[kProgGateLaneMode] == 2;
        const int grid = chance ? 10 : 16;
        const int half = chance ? 4 : 7;
        const ParamInfo_t row = GetParamDef(*record, laneBase);
        for (int step = 0; step < kStepCount; ++step) {
            const int index = laneBase + step;
            const int x = GetParamValue(*record, index, program, true);
            // Division truncates toward zero, so the sign picks the direction of `half`. A value
            // exactly midway goes toward zero: on grid 16, 8 gives 0, 9 gives 16 and -9 gives -16;
            // on grid 10, 5 gives 0 and 6 gives 10.
            int rounded = x >= 0 ? grid * ((x + half) / grid) : grid * ((x - half) / grid);
            // The limits win over the grid, so the result can lie off it: with a maximum of 127,
            // 125 rounds to 128 and ends as 127.
            rounded = std::max<int>(std::min<int>(rounded, row.max), row.min);
            SetParamValue(*record, index, program, rounded, true);
        }
    }
    RefreshChangedSteps(*record, program, LaneOf(laneBase));
}

void StepLane_SetVelocity(int laneBase, int program, int instance, int velocity) {
    ChangeVelocities(laneBase, program, instance, [velocity](int) { return velocity; });
}

void StepLane_QuantizeVelocity(int laneBase, int program, int instance) {
    // Midway values go up here: 7 gives 0 and 8 gives 16. From 120 on the result is 128, which
    // WithVelocity cuts to 127.
    ChangeVelocities(laneBase, program, instance, [](int velocity) { return (velocity + 8) / 16 * 16; });
}

void StepLane_AddVelocity(int laneBase, int program, int instance, int n) {
    ChangeVelocities(laneBase, program, instance,
                     [n](int velocity) { return velocity + std::clamp(n, -127, 127); });
}
