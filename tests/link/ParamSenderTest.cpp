/*
 * Checks when and in which form the editor's changes go out to the simulated unit. Edit stores a
 * value and applies the change, the sender either sends it at once or holds it back, and
 * bench.Tick flushes what is held. ParamFrames then lists the parameter frames received so far, in
 * order. The list keeps growing during a test, so the expected counts include earlier frames.
 */
#include "link/ParamSender.h"
#include "model/GlobalState.h"
#include "model/LinkCommand.h"
#include "model/ParamAccess.h"
#include "model/ParamChange.h"
#include "model/ParamNames.h"
#include "tests/support/LinkModelBench.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class ParamSenderTest : public ::testing::Test {
  protected:
    // A value changed in the editor: stored, then applied with the flags of a control.
    void Edit(int instance, int index, int value) {
        // The value is stored first because ApplyParamChange is given only the index: what goes
        // out is whatever the model holds.
        SetParamValue(bench.Inst(instance), index, bench.Inst(instance).currentProgram, value, false);
        ApplyParamChange(bench.Inst(instance), index, kChangeRefresh | kChangeInfo | kChangeSend);
    }
    // {instance, index, value} of every command 4 the unit got, in order.
    std::vector<std::vector<int>> ParamFrames() const {
        // The value byte is taken as unsigned, so a negative parameter shows up as value + 256: -2
        // is listed as 254.
        std::vector<std::vector<int>> frames;
        for (const SimUnit::Received& f : bench.unit.FramesOf(kCmdParamValue))
            frames.push_back({f.instance, f.payload[0] * 256 + f.payload[1], f.payload[2]});
        return frames;
    }

    LinkModelBench bench;
};

TEST_F(ParamSenderTest, ADragSendsItsFirstValueAtOnceAndItsLastAtTheNextTick) {
    // 10 goes out at once; 11 and 12 are replaced while they wait, and 13 is left for the tick.
    for (int value : {10, 11, 12, 13}) Edit(0, kParamFixedKey, value);
    EXPECT_EQ(bench.unit.FramesOf(kCmdParamValue).back().payload, (Bytes{0x00, 0x32, 10}));
    EXPECT_EQ(ParamFrames().size(), 1u);

    bench.Tick();
    ASSERT_EQ(ParamFrames().size(), 2u);
    EXPECT_EQ(bench.unit.FramesOf(kCmdParamValue).back().payload, (Bytes{0x00, 0x32, 13}));

    Edit(0, kParamFixedKey, 14); // the drag goes on after the flush
    ASSERT_EQ(ParamFrames().size(), 3u);
    EXPECT_EQ(bench.unit.FramesOf(kCmdParamValue).back().payload, (Bytes{0x00, 0x32, 14}));
    bench.Tick();
    EXPECT_EQ(ParamFrames().size(), 3u); // nothing waited
}

TEST_F(ParamSenderTest, BurstsOnTwoInstancesEachSendTheirFirstAtOnceAndTheirLastAtTheTick) {
    // The edits alternate between two instances, yet neither pushes out the other's waiting value,
    // so 200 edits make only four frames. The last values are 10 + 99 = 109 and 110 - 99 = 11.
    for (int i = 0; i < 100; ++i) {
        Edit(2, kParamFixedKey, 10 + i);
        Edit(5, kParamFixedKey, 110 - i);
    }
    EXPECT_EQ(ParamFrames(),
              (std::vector<std::vector<int>>{{2, kParamFixedKey, 10}, {5, kParamFixedKey, 110}}));

    bench.Tick();
    EXPECT_EQ(ParamFrames(), (std::vector<std::vector<int>>{{2, kParamFixedKey, 10},
                                                            {5, kParamFixedKey, 110},
                                                            {2, kParamFixedKey, 109},
                                                            {5, kParamFixedKey, 11}}));
}

TEST_F(ParamSenderTest, AMergedValueThatWaitsIsSentBeforeAnotherParameter) {
    Edit(0, kParamFixedKey, 10);
    Edit(0, kParamFixedKey, 11);
    // Another parameter of the same instance first pushes out the waiting 11, so the unit gets the
    // changes in the order they were made. The 12 after it starts a new burst and goes at once,
    // leaving nothing for the tick.
    Edit(0, kParamMasterTranspOct, -2);
    Edit(0, kParamFixedKey, 12);
    EXPECT_EQ(ParamFrames(), (std::vector<std::vector<int>>{{0, kParamFixedKey, 10},
                                                            {0, kParamFixedKey, 11},
                                                            {0, kParamMasterTranspOct, 254},
                                                            {0, kParamFixedKey, 12}}));
    bench.Tick();
    EXPECT_EQ(ParamFrames().size(), 4u);
}

TEST_F(ParamSenderTest, FloatSettingsGoOutAtOnceEveryTime) {
    Edit(0, kParamFixedKey, 10);
    Edit(0, kParamFixedKey, 11); // waits through the float sends
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(SetSettingFloat(kParamTempo, 120.0f));
        ApplyParamChange(bench.Inst(3), kParamTempo, kChangeSend);
    }
    const std::vector<SimUnit::Received> floats = bench.unit.FramesOf(kCmdSettingFloat);
    // The same tempo is set twice and sent twice: float settings are neither merged nor compared
    // with the last value sent.
    ASSERT_EQ(floats.size(), 2u);
    EXPECT_EQ(floats[0].instance, 3);
    EXPECT_EQ(floats[0].payload, (Bytes{0x02, 0xC0, 0x00, 0x00, 0xF0, 0x42}));

    bench.Tick();
    EXPECT_EQ(ParamFrames().back(), (std::vector<int>{0, kParamFixedKey, 11}));
}

TEST_F(ParamSenderTest, StepVelocityAndProgramSenders) {
    InstanceModel& current = bench.Inst(0);
    current.opMode = 3; // drum lanes carry velocities
    // The upper five bits are the velocity, here 31 and sent as 127; the step value 2 below them
    // is not part of the frame.
    current.CurLanes().lane[0][0] = static_cast<int8_t>(0xF8 | 2);
    ParamSender& sender = bench.link.Sender();

    sender.SendStepValue(DrumParam(0, kDrumTriggerChance));
    sender.SendStepValue(kParamCtrlModWheel);
    EXPECT_TRUE(bench.unit.FramesOf(kCmdStepVelocity).empty());
    sender.SendStepValue(LaneParam(0, 0));
    ASSERT_EQ(bench.unit.FramesOf(kCmdStepVelocity).size(), 1u);
    EXPECT_EQ(bench.unit.FramesOf(kCmdStepVelocity)[0].payload, (Bytes{0x00, 0xC0, 127}));

    current.currentProgram = 5;
    sender.SendProgramSelect();
    ASSERT_EQ(bench.unit.FramesOf(kCmdProgramSelect).size(), 1u);
    EXPECT_EQ(bench.unit.FramesOf(kCmdProgramSelect)[0].payload, Bytes{5});
}

TEST_F(ParamSenderTest, GuiSettingsWriteTheSettingsFileEvenWithoutAPort) {
    int writes = 0;
    bench.link.Sender().writeSettings = [&] { ++writes; };
    bench.link.SetPort(nullptr);
    // The eight indexes in this range lead to one write each, with no port set. kParamFixedKey
    // lies outside it and must not cause a write.
    for (int index = kParamReserved; index <= kParamPageSelected; ++index)
        bench.link.SendParamToUnit(0, index);
    EXPECT_EQ(writes, 8);
    bench.link.SendParamToUnit(0, kParamFixedKey);
    bench.link.SendParamToUnit(9, kParamGuiSkin); // no such instance
    bench.link.SendParamToUnit(0, kParamCount);   // no such parameter
    EXPECT_EQ(writes, 8);
}

} // namespace
