/*
 * Checks the operations that change one lane of a program across its 64 steps. A lane is named by
 * the parameter number of its first step, together with a program and an instance. What a step
 * byte means depends on the lane: a bit for each value in the octave and key select lanes, a plain
 * number in the gate and velocity lanes, and value plus velocity in a drum lane. The tests write
 * raw bytes, run one operation, and read the bytes back.
 */
#include "model/StepLaneOps.h"
#include "model/ParamNames.h"

#include "ModelOpsFixture.h"
#include "model/ParamAccess.h"

namespace {
using StepLaneOpsTest = ModelOpsTest;

constexpr int kOctaveBase = LaneParam(1, 0), kVelocityBase = LaneParam(5, 0), kGateBase = LaneParam(4, 0),
              kKeySelectBase = LaneParam(2, 0);

// The bit of a value, counted from the lowest value of its lane: octave 2 in a lane that starts at
// -3 is 1 << 5.
int Bit(int value, int min) {
    return 1 << (value - min);
}

TEST_F(StepLaneOpsTest, BitLaneShiftKeepsAValueAtTheEnds) {
    struct Case {
        int bits;
        int n;
        int expected;
    };
    // Bits that would leave the lane gather at its end: 2 and 3 shifted up by one both become 3. A
    // count of 200 has to be limited first, because C++ leaves a shift beyond the type's width
    // undefined.
    const Case cases[] = {
        {Bit(-3, -3), -1, Bit(-3, -3)},
        {Bit(3, -3), 1, Bit(3, -3)},
        {Bit(2, -3) | Bit(3, -3), 1, Bit(3, -3)},
        {Bit(0, -3), 2, Bit(2, -3)},
        {Bit(0, -3), -200, Bit(-3, -3)}, // a shift count from the unit far beyond the lane
        {Bit(0, -3), 200, Bit(3, -3)},
    };
    for (const Case& c : cases) {
        Step(0, 3, 1, 0) = static_cast<int8_t>(c.bits);
        StepLane_Shift(kOctaveBase, 3, 0, c.n);
        EXPECT_EQ(static_cast<uint8_t>(Step(0, 3, 1, 0)), c.expected) << c.bits << " " << c.n;
    }
}

TEST_F(StepLaneOpsTest, OneStringLaneShiftKeepsItsTopValue) {
    ResetQuietly(0, 4);
    SetProgramByte(0, 0, kProgOneStringPoly, 1);
    // This lane uses all eight bits, so moving the top one further up would push it out of the
    // byte and empty the step.
    Step(0, 0, 0, 0) = static_cast<int8_t>(0x80); // value 6, the lane's top bit
    StepLane_Shift(LaneParam(0, 0), 0, 0, 1);
    EXPECT_EQ(static_cast<uint8_t>(Step(0, 0, 0, 0)), 0x80);
}

TEST_F(StepLaneOpsTest, ValueShiftClampsAndKeepsDrumVelocity) {
    Step(0, 0, 5, 0) = 120;
    Step(0, 0, 5, 1) = 10;
    StepLane_Shift(kVelocityBase, 0, 0, 20);
    EXPECT_EQ(Step(0, 0, 5, 0), 127);
    EXPECT_EQ(Step(0, 0, 5, 1), 30);

    ResetQuietly(1, 3);
    // The value grows from 1 to 3 in the lower three bits, and the velocity bits above them stay
    // as they were.
    StepLane_Shift(LaneParam(0, 0), 0, 1, 2);
    EXPECT_EQ(static_cast<uint8_t>(Step(1, 0, 0, 0)), 0x83);
    EXPECT_EQ(static_cast<uint8_t>(Step(1, 0, 0, 1)), 0x82);
}

TEST_F(StepLaneOpsTest, SetAllEncodesTheValue) {
    // The lane starts at -1, so value 3 is stored as bit 4.
    StepLane_SetAll(kKeySelectBase, 2, 0, 3); // k2
    for (int step = 0; step < kStepCount; ++step) ASSERT_EQ(Step(0, 2, 2, step), Bit(3, -1));
    EXPECT_TRUE(editor.Called("RefreshProgramHeader(0)"));
}

TEST_F(StepLaneOpsTest, QuantizeRoundsToTheGrid) {
    // Gates round to multiples of 16, and -47 stays although the nearest multiple is -48. In
    // chance mode the grid is ten, and the tie at 95 goes down to 90.
    const int8_t gates[] = {7, 9, -9, 80, -47};
    const int8_t rounded[] = {0, 16, -16, 80, -47};
    for (int i = 0; i < 5; ++i) Step(0, 0, 4, i) = gates[i];
    StepLane_Quantize(kGateBase, 0, 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Step(0, 0, 4, i), rounded[i]) << int(gates[i]);

    // A "Chance" gate lane of another program rounds to tens by that program's own mode.
    SetProgramByte(0, 6, kProgGateLaneMode, 2);
    Step(0, 6, 4, 0) = 95;
    Step(0, 6, 4, 1) = 96;
    StepLane_Quantize(kGateBase, 6, 0);
    EXPECT_EQ(Step(0, 6, 4, 0), 90);
    EXPECT_EQ(Step(0, 6, 4, 1), 100);
}

TEST_F(StepLaneOpsTest, DrumVelocities) {
    ResetQuietly(0, 3);
    auto velocity = [&](int step) { return GetStepVelocity(Inst(), LaneParam(0, step), 0); };
    const int velocities[] = {4, 8, 120};
    for (int i = 0; i < 3; ++i)
        Step(0, 0, 0, i) = static_cast<int8_t>((Step(0, 0, 0, i) & 7) | (velocities[i] / 4) << 3);
    // 4 goes to 0 and 8 to 16. 120 goes to the top, which reads as 127.
    StepLane_QuantizeVelocity(LaneParam(0, 0), 0, 0);
    EXPECT_EQ(velocity(0), 0);
    EXPECT_EQ(velocity(1), 16);
    EXPECT_EQ(velocity(2), 127);
    EXPECT_EQ(Step(0, 0, 0, 0) & 7, 1); // the value bits stay

    StepLane_SetVelocity(LaneParam(0, 0), 0, 0, 200); // from the unit, beyond 127
    EXPECT_EQ(velocity(5), 127);
    // Velocity is kept in steps of four, so 127 - 40 = 87 reads back as 21 * 4 = 84.
    StepLane_AddVelocity(LaneParam(0, 0), 0, 0, -40);
    EXPECT_EQ(velocity(5), 84);
    StepLane_AddVelocity(LaneParam(0, 0), 0, 0, -200);
    EXPECT_EQ(velocity(5), 0);
    StepLane_SetVelocity(LaneParam(0, 0), 0, 0, 64);
    EXPECT_EQ(velocity(5), 64);
}

// Each call breaks one condition: a number that is not the first step of a lane, program 128,
// instance 8, or a lane of the wrong kind. The whole instance is compared, so a stray write to any
// other field would show too.
TEST_F(StepLaneOpsTest, OnlyTheSixLaneBasesAreLanes) {
    const InstanceModel before = Inst();
    StepLane_SetAll(LaneParam(0, 1), 0, 0, 1);
    StepLane_SetAll(kParamCtrlModWheel, 0, 0, 1);
    StepLane_SetAll(kFirstLaneParam - kStepCount, 0, 0, 1);
    StepLane_SetAll(LaneParam(0, 0), 128, 0, 1);
    StepLane_SetAll(LaneParam(0, 0), 0, 8, 1);
    StepLane_FlipKeys(kOctaveBase, 0, 0);
    StepLane_SetVelocity(kVelocityBase, 0, 0, 10); // not a drum lane
    EXPECT_EQ(std::memcmp(&before, &Inst(), sizeof before), 0);
}

TEST_F(StepLaneOpsTest, FlipKeysOnTheKeySelectLane) {
    Step(0, 1, 2, 0) = 1 << 2; // k1
    Step(0, 1, 2, 1) = 1 << 3; // k2
    // Only k1 and k2 are in use, so they change places. With k3 in use as well, k2 would be the
    // middle and stay.
    StepLane_FlipKeys(kKeySelectBase, 1, 0);
    EXPECT_EQ(Step(0, 1, 2, 0), 1 << 3);
    EXPECT_EQ(Step(0, 1, 2, 1), 1 << 2);
}
} // namespace
