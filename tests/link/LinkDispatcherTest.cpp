/*
 * Feeds the link frames from a simulated unit and checks what they write into the shared model and
 * which calls reach the status recorder. A test builds a payload with Text, FloatBytes and Concat,
 * hands it to FromUnit and reads the model back through the bench. Frames that must be refused go
 * through ExpectNoChange, which compares the model before and after. The model is global, so what
 * one frame leaves behind is still there for the next one in the same test.
 */
#include "link/GuiThread.h"
#include "model/GlobalState.h"
#include "model/LinkCommand.h"
#include "model/ParamAccess.h"
#include "model/ParamTable.h"
#include "model/PlayState.h"
#include "tests/support/LinkModelBench.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Text(const std::string& text, bool terminated = true) {
    Bytes bytes(text.begin(), text.end());
    if (terminated) bytes.push_back(0);
    return bytes;
}

// Low byte first on every host, because the shifts work on the value: 120.0f is 0x42F00000 and
// becomes 00 00 F0 42.
Bytes FloatBytes(float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    return {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
}

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class LinkDispatcherTest : public ::testing::Test {
  protected:
    // The unit sends a frame; nothing may go back but keep-alive traffic.
    void FromUnit(uint8_t command, uint8_t instance, const Bytes& payload = {}) {
        bench.FromUnit(command, instance, payload);
    }
    // The frame must leave every record of the model as it was.
    void ExpectNoChange(uint8_t command, uint8_t instance, const Bytes& payload) {
        const std::vector<uint8_t> before = LinkModelBench::ModelBytes();
        const uint8_t playing = bench.link.State().unitPlaying;
        FromUnit(command, instance, payload);
        EXPECT_EQ(LinkModelBench::ModelBytes(), before) << "command " << int(command);
        EXPECT_EQ(bench.link.State().unitPlaying, playing) << "command " << int(command);
    }

    LinkModelBench bench;
};

// ---- Parameters

TEST_F(LinkDispatcherTest, ParameterValuesAreReadSignedWhereTheRangeIsAndAreNotEchoed) {
    // The index decides how a byte is read: 0xFF is -1 where the range goes below zero, but 255
    // and then 15 for a 0..15 parameter. 0xF4 is 244 - 256 = -12.
    const struct {
        int index;
        uint8_t byte;
        int stored;
    } cases[] = {
        {kParamMidiInChannel, 0xFF, -1},  // -1..15
        {kParamMidiOutChannel, 0xFF, 15}, // 0..15: 255, limited
        {kParamFixedKey, 0x40, 64},
        {kParamMasterTranspSemi, 0xF4, -12},
    };
    for (const auto& c : cases) {
        FromUnit(kCmdParamValue, 4, {uint8_t(c.index >> 8), uint8_t(c.index), c.byte});
        EXPECT_EQ(GetParamValue(bench.Inst(4), c.index, bench.Inst(4).currentProgram, false), c.stored)
            << c.index;
    }
    bench.Tick(); // a merged value would go out now
    EXPECT_TRUE(bench.unit.FramesOf(kCmdParamValue).empty());
}

TEST_F(LinkDispatcherTest, StepParametersRepaintTheStepLanesOfTheCurrentInstanceOnly) {
    // 0x00C0 is the first step of lane 0, as the last check shows. Instance 3 goes first, while
    // instance 0 is current, so that no repaint has been logged yet when its absence is checked.
    FromUnit(kCmdParamValue, 3, {0x00, 0xC0, 5});
    EXPECT_FALSE(bench.status.Called("RefreshStepLanes"));
    FromUnit(kCmdParamValue, 0, {0x00, 0xC0, 5});
    EXPECT_TRUE(bench.status.Called("RefreshStepLanes"));
    EXPECT_EQ(bench.Inst(0).CurLanes().lane[0][0], 5);
}

TEST_F(LinkDispatcherTest, FloatSettingsTakeOnlyFiniteValues) {
    // Two byte orders meet in this payload: the index is high byte first (0x02C0), the float after
    // it low byte first.
    const Bytes tempo = {0x02, 0xC0};
    FromUnit(kCmdSettingFloat, 0, Concat(tempo, FloatBytes(120.0f)));
    EXPECT_EQ(GetSettingFloat(kParamTempo), 120.0f);
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        ExpectNoChange(kCmdSettingFloat, 0, Concat(tempo, FloatBytes(bad)));
    ExpectNoChange(kCmdSettingFloat, 0, Concat({0x00, 0x32}, FloatBytes(1.0f))); // not a float row
}

TEST_F(LinkDispatcherTest, StepVelocityGoesIntoTheTopFiveBitsOfDrumSteps) {
    InstanceModel& drums = bench.Inst(0);
    drums.opMode = 3;
    ASSERT_EQ(GetParamDef(drums, LaneParam(0, 0)).kind, kKindStepByte);
    // The low three bits hold the step value 5 and have to survive. Velocity 200 is limited and
    // fills the upper five bits with 31, giving 0xF8 | 5 = 0xFD; merely taking its own top five
    // bits would give 0xCD.
    drums.CurLanes().lane[0][0] = 0x05;
    FromUnit(kCmdStepVelocity, 0, {0x00, 0xC0, 200});
    EXPECT_EQ(uint8_t(drums.CurLanes().lane[0][0]), 0xFD);
    EXPECT_TRUE(bench.status.Called("RefreshStepLanes"));

    drums.opMode = 1; // no velocity in an arpeggiator lane
    ExpectNoChange(kCmdStepVelocity, 0, {0x00, 0xC0, 10});
}

// ---- Programs, steps and chains

TEST_F(LinkDispatcherTest, ProgramSelectStaysInsideTheBank) {
    FromUnit(kCmdProgramSelect, 1, {7});
    EXPECT_EQ(bench.Inst(1).currentProgram, 7);
    ExpectNoChange(kCmdProgramSelect, 1, {uint8_t(bench.Inst(1).ProgramCount())});
    ExpectNoChange(kCmdProgramSelect, 1, {200});
}

TEST_F(LinkDispatcherTest, StepSelectionAndItsNoneForm) {
    InstanceModel& instance = bench.Inst(0);
    // The step count is written straight into the program's bytes, so the page bounds have to be
    // worked out again. With 16 steps to a page, step 40 lies on page 40 / 16 = 2.
    instance.programs[0].bytes[kProgSteps] = 64;
    UpdatePageBounds(instance);
    FromUnit(kCmdStepSelect, 0, {40});
    EXPECT_EQ(instance.selectedStep, 40);
    EXPECT_EQ(instance.shownPage, 2);

    FromUnit(kCmdStepSelect, 0, {0xFF});
    EXPECT_EQ(instance.selectedStep, -1);
    EXPECT_EQ(instance.shownPage, 0);
    ExpectNoChange(kCmdStepSelect, 0, {64});
}

TEST_F(LinkDispatcherTest, SwapStepsOnlyForTheCurrentProgramAndRealSteps) {
    InstanceModel& instance = bench.Inst(0);
    instance.CurLanes().lane[5][1] = 11;
    instance.CurLanes().lane[5][2] = 22;
    // The payload is swap code, program, then the two steps. Each refused frame breaks one of
    // these and keeps the rest good, so a missing check would show as a change in the model.
    ExpectNoChange(kCmdSwapSteps, 0, {10, 3, 1, 2});  // another program
    ExpectNoChange(kCmdSwapSteps, 0, {11, 0, 1, 2});  // not the swap code
    ExpectNoChange(kCmdSwapSteps, 0, {10, 0, 1, 64}); // beyond the lane
    FromUnit(kCmdSwapSteps, 0, {10, 0, 1, 2});
    EXPECT_EQ(instance.CurLanes().lane[5][1], 22);
    EXPECT_EQ(instance.CurLanes().lane[5][2], 11);
}

TEST_F(LinkDispatcherTest, PlayingChainAndVariation) {
    InstanceModel& instance = bench.Inst(0);
    instance.bank.bytes[kBankNumChains] = 4;
    FromUnit(kCmdPlayingChain, 0, {2, 1});
    EXPECT_EQ(instance.playingChain, 2);
    EXPECT_EQ(instance.playingVariation, 1);
    EXPECT_TRUE(bench.status.Called("RefreshParamControls(" + std::to_string(kParamCurrentChain) + ")"));
    EXPECT_TRUE(bench.status.Called("RefreshProgramSequencePanel"));

    // Set by hand to see what clears it: repeating variation 1 leaves it alone, while going from 1
    // to none (0xFF, stored as -1) resets it.
    instance.showConditions = 1;
    FromUnit(kCmdPlayingChain, 0, {2, 1}); // nothing about the variation changes
    EXPECT_EQ(instance.showConditions, 1);
    FromUnit(kCmdPlayingChain, 0, {2, 0xFF});
    EXPECT_EQ(instance.playingVariation, -1);
    EXPECT_EQ(instance.showConditions, 0);

    ExpectNoChange(kCmdPlayingChain, 0, {4, 0}); // beyond "Num. chains"
    ExpectNoChange(kCmdPlayingChain, 0, {1, 3}); // no fourth variation
}

TEST_F(LinkDispatcherTest, SequencePositionAndPlayPosition) {
    InstanceModel& instance = bench.Inst(0);
    FromUnit(kCmdProgSeqPosition, 0, {5});
    EXPECT_EQ(instance.seqPosition, 5);
    EXPECT_TRUE(bench.status.Called("SetProgSeqPosition(0,5)"));
    ExpectNoChange(kCmdProgSeqPosition, 0, {8});

    instance.textsChanged = 0;
    FromUnit(kCmdPlayPosition, 0, Concat(Concat({7}, FloatBytes(12.5f)), FloatBytes(30.0f)));
    EXPECT_EQ(instance.playingStep, 7);
    EXPECT_EQ(instance.stepPosition, 7.0f);
    EXPECT_EQ(instance.position.chainPosition, 12.5f);
    EXPECT_EQ(instance.position.songPosition, 30.0f);
    EXPECT_EQ(instance.textsChanged, 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One bad float drops the whole frame: the song position of 0 beside the NaN is good, yet the
    // stored 30 has to stay.
    ExpectNoChange(kCmdPlayPosition, 0, Concat(Concat({7}, FloatBytes(nan)), FloatBytes(0.0f)));
    ExpectNoChange(kCmdPlayPosition, 0, Concat(Concat({64}, FloatBytes(0.0f)), FloatBytes(0.0f)));
}

TEST_F(LinkDispatcherTest, InstanceStateSwitchesTheCurrentInstance) {
    //                      b0 chain var prog seq play sel page b8 arp0 arp
    const Bytes state = {0, 0xFF, 0xFF, 9, 2, 3, 4, 0, 0, 1, 4};
    // The frame's instance byte, 3, picks the instance to fill and make current. The program is
    // kept twice, in currentProgram and in the bank's bytes, and both must follow.
    FromUnit(kCmdInstanceState, 3, state);
    InstanceModel& instance = bench.Inst(3);
    EXPECT_EQ(&CurrentInstance(), &instance);
    EXPECT_EQ(WordAsInt(SystemSettingsBlock().element[0]), 3);
    EXPECT_EQ(instance.currentProgram, 9);
    EXPECT_EQ(instance.bank.bytes[kBankCurrentProgram], 9);
    EXPECT_EQ(instance.seqPosition, 2);
    EXPECT_EQ(instance.playingStep, 3);
    EXPECT_EQ(instance.bank.bytes[kBankArpState], 4);
    EXPECT_TRUE(bench.status.Called("SetCurrentInstance(3)"));

    // Each entry puts one byte out of range and leaves the other ten good, so that byte alone has
    // to get the frame refused. 0xFF is accepted for chain and variation above, but 16 and 3 are
    // not.
    const struct {
        size_t byte;
        uint8_t value;
    } bad[] = {{0, 8}, {1, 16}, {2, 3}, {3, 128}, {4, 8}, {5, 64}, {6, 64}, {7, 4}, {10, 8}};
    for (const auto& b : bad) {
        Bytes damaged = state;
        damaged[b.byte] = b.value;
        ExpectNoChange(kCmdInstanceState, 5, damaged);
    }
}

// ---- Names and texts

TEST_F(LinkDispatcherTest, TextsAreCutToTheirSlotsAndAlwaysTerminated) {
    // Name frames carry no slot number: a chain name goes to the chain being played, a meta-chain
    // name to the current meta-chain. With 4 and 2 set here, a write to slot 0 would be noticed.
    MetaChains().current = 2;
    bench.Inst(1).playingChain = 4;
    const std::string longText(60, 'x');
    const struct {
        uint8_t command;
        uint8_t instance;
        // A plain function pointer takes only lambdas without captures, so the slots are reached
        // through global functions and not through bench.
        const char* (*slot)();
        size_t kept;
    } cases[] = {
        {kCmdProgramName, 1,
         []() -> const char* { return GetInstance(1)->programNames[GetInstance(1)->currentProgram]; }, 47},
        {kCmdChainName, 1, []() -> const char* { return GetInstance(1)->chains[4].name; }, 47},
        {kCmdMetaChainName, 1, []() -> const char* { return MetaChainNameTable().names[2]; }, 47},
        {kCmdInstanceName, 1, []() -> const char* { return InstanceNameTable().names[1]; }, 15},
        {kCmdInstanceText54, 1, []() -> const char* { return GetInstance(1)->infoTexts[4]; }, 31},
        {kCmdInstanceText55, 1, []() -> const char* { return GetInstance(1)->infoTexts[5]; }, 31},
        {kCmdInstanceText57, 1, []() -> const char* { return GetInstance(1)->infoTexts[2]; }, 31},
    };
    for (const auto& c : cases) {
        for (bool terminated : {true, false}) {
            FromUnit(c.command, c.instance, Text(longText, terminated));
            EXPECT_EQ(std::string(c.slot()), longText.substr(0, c.kept)) << int(c.command);
        }
        // A short text after a long one shows that the terminator is written too; otherwise the
        // x's of the last text would follow "Lead".
        FromUnit(c.command, c.instance, Text("Lead", false));
        EXPECT_EQ(std::string(c.slot()), "Lead") << int(c.command);
    }
    EXPECT_TRUE(bench.status.Called("RefreshInstanceName"));
}

TEST_F(LinkDispatcherTest, ChordTextsChooseTheirInstanceAndSlotsFromTheInstanceByte) {
    // The low four bits of the byte are the instance, the bits above choose the slots: 3 is the
    // first slot only, 18 = 16 + 2 the second, 34 = 32 + 2 both. In 8, 24 and 40 the low part is
    // 8, one too many.
    const struct {
        uint8_t frameInstance;
        int instance;
        bool first, second;
    } cases[] = {{34, 2, true, true}, {18, 2, false, true}, {3, 3, true, false}, {23, 7, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.frameInstance));
        // The first two cases share instance 2. Without a fresh model its first slot would still
        // hold "Cmaj7" from case 34, and a wrong write by case 18 would go unseen.
        StartFreshModel();
        const std::string before[2] = {bench.Inst(c.instance).infoTexts[6],
                                       bench.Inst(c.instance).infoTexts[7]};
        FromUnit(kCmdInstanceText56, c.frameInstance, Text("Cmaj7"));
        EXPECT_EQ(std::string(bench.Inst(c.instance).infoTexts[6]), c.first ? "Cmaj7" : before[0]);
        EXPECT_EQ(std::string(bench.Inst(c.instance).infoTexts[7]), c.second ? "Cmaj7" : before[1]);
    }
    for (int beyond : {8, 24, 40, 127}) ExpectNoChange(kCmdInstanceText56, uint8_t(beyond), Text("x"));
}

TEST_F(LinkDispatcherTest, KeyWaitShowsItsMessageAndItsEndClosesIt) {
    int closed = 0;
    bench.link.Dispatcher().closeStatus = [&] { ++closed; };
    // These numbers are 16 bits, low byte first, unlike the index of a parameter value: 32 00 is
    // kParamFixedKey and FF FF is -1. Parameter 0 ends the wait.
    FromUnit(kCmdKeyWait, 2, {0x32, 0x00, 0xFF, 0xFF});
    EXPECT_EQ(bench.Inst(2).keyWaitParam, kParamFixedKey);
    EXPECT_EQ(bench.Inst(2).keyWaitList, -1);
    ASSERT_FALSE(bench.status.Entries().empty());
    EXPECT_EQ(bench.status.Entries().back().text, "waiting for MIDI note...");
    EXPECT_EQ(bench.status.Entries().back().timeoutMs, -1);
    EXPECT_EQ(closed, 0);

    FromUnit(kCmdKeyWait, 2, {0, 0, 7, 0});
    EXPECT_EQ(bench.Inst(2).keyWaitParam, 0);
    EXPECT_EQ(closed, 1);
    ExpectNoChange(kCmdKeyWait, 2, {0xBF, 0x03, 0, 0}); // parameter 959
}

// ---- Play state and the snapshot

TEST_F(LinkDispatcherTest, PlayStateSetsTheUnitPlayingFlag) {
    // The frame names instance 6, but the flag belongs to the whole unit, and the play state shown
    // is that of the current instance, 0.
    FromUnit(kCmdPlayState, 6, {1});
    EXPECT_EQ(bench.link.State().unitPlaying, 1);
    EXPECT_TRUE(bench.status.Called("ShowPlayState(0,1)"));
    FromUnit(kCmdPlayState, 6, {0});
    EXPECT_EQ(bench.link.State().unitPlaying, 0);
}

TEST_F(LinkDispatcherTest, StateSnapshotSetsEveryInstance) {
    // Bytes 2 to 9 hold one chain per instance and bytes 10 to 17 one program per instance; byte
    // 18 is the lane selected in the current instance and byte 22 the play flag.
    Bytes snapshot(23, 0);
    snapshot[0] = 2;                                               // current instance
    snapshot[1] = 0xFF;                                            // no meta-chain
    for (int k = 0; k < 8; ++k) snapshot[2 + k] = 0xFF;            // no chains ...
    for (int k = 0; k < 8; ++k) snapshot[10 + k] = uint8_t(k + 1); // ... so these programs
    snapshot[2 + 5] = 100;                                         // a chain beyond the bank's: the last
    snapshot[18] = 4;
    snapshot[20] = 9;
    snapshot[22] = 1;
    FromUnit(kCmdStateSnapshot, 0, snapshot);

    EXPECT_EQ(&CurrentInstance(), &bench.Inst(2));
    for (int k = 0; k < 8; ++k) {
        if (k == 5) continue;
        EXPECT_EQ(bench.Inst(k).currentProgram, k + 1) << k;
        EXPECT_EQ(bench.Inst(k).playingChain, -1) << k;
    }
    const int lastChain = bench.Inst(5).ChainCount() - 1;
    EXPECT_EQ(bench.Inst(5).playingChain, lastChain);
    EXPECT_EQ(bench.Inst(5).bank.bytes[kBankCurrentChain], lastChain);
    EXPECT_EQ(bench.Inst(2).bank.bytes[kBankSelectedLane], 4);
    EXPECT_EQ(bench.link.State().unitPlaying, 1);
    EXPECT_TRUE(bench.status.Called("ShowPlayState(2,1)")); // the PLAY button of the instance shown

    // Unlike a chain number that is too big, these values are not limited but get the whole frame
    // refused. 0xFF means none for a chain but is no valid current instance.
    const struct {
        size_t byte;
        uint8_t value;
    } bad[] = {{0, 8}, {0, 0xFF}, {18, 6}, {20, 64}, {10, 200}};
    for (const auto& b : bad) {
        Bytes damaged = snapshot;
        damaged[b.byte] = b.value;
        ExpectNoChange(kCmdStateSnapshot, 0, damaged);
    }
}

// ---- Frames that must change nothing

TEST_F(LinkDispatcherTest, IgnoredAndNotYetHandledCommandsChangeNothing) {
    std::vector<uint8_t> commands = {1, 14, 19, 70, 71, 72, 73, 83, 84, 89, 123, 126, 127};
    for (int c = 94; c <= 99; ++c) commands.push_back(uint8_t(c));
    for (int c = 102; c <= 120; ++c) commands.push_back(uint8_t(c));
    // Longer than the 23-byte snapshot, the longest layout in these tests, so these frames cannot
    // be dropped just for being short.
    const Bytes payload(60, 3);
    for (uint8_t command : commands) ExpectNoChange(command, 0, payload);
    EXPECT_EQ(bench.unit.Log().size(), 0u); // no answer to any of them
}

TEST_F(LinkDispatcherTest, FramesForInstancesBeyondTheEightAndShortFramesAreDropped) {
    const struct {
        uint8_t command;
        Bytes payload;
    } frames[] = {
        {kCmdProgramSelect, {1}},
        {kCmdProgramName, Text("Lead")},
        {kCmdParamValue, {0x00, 0x32, 9}},
        {kCmdSettingFloat, Concat({0x02, 0xC0}, FloatBytes(99.0f))},
        {kCmdPlayPosition, Concat(Concat({3}, FloatBytes(1.0f)), FloatBytes(2.0f))},
        {kCmdInstanceState, {0, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 1, 1}},
        {kCmdStepSelect, {3}},
        {kCmdPlayingChain, {0xFF, 0xFF}},
        {kCmdChainName, Text("Verse")},
        {kCmdProgSeqPosition, {2}},
        {kCmdInstanceName, Text("Bass")},
        {kCmdSwapSteps, {10, 0, 1, 2}},
        {kCmdKeyWait, {0x32, 0, 0, 0}},
        {kCmdStepVelocity, {0x00, 0xC0, 50}},
        {kCmdInstanceText54, Text("C3")},
        {kCmdInstanceText57, Text("C3")},
    };
    for (const auto& f : frames) ExpectNoChange(f.command, 8, f.payload);

    // The shortest payload a command accepts, such as 2 + 4 bytes for a float setting. Each is
    // sent one byte short, so a layout of 1 arrives empty.
    const struct {
        uint8_t command;
        size_t layout;
    } layouts[] = {{kCmdProgramSelect, 1},  {kCmdParamValue, 3},      {kCmdSettingFloat, 6},
                   {kCmdPlayPosition, 9},   {kCmdInstanceState, 11},  {kCmdStepSelect, 1},
                   {kCmdPlayingChain, 2},   {kCmdProgSeqPosition, 1}, {kCmdPlayState, 1},
                   {kCmdSwapSteps, 4},      {kCmdKeyWait, 4},         {kCmdStepVelocity, 3},
                   {kCmdStateSnapshot, 23}, {kCmdProgramName, 1},     {kCmdInstanceText56, 1}};
    for (const auto& l : layouts) ExpectNoChange(l.command, 0, Bytes(l.layout - 1, 1));
}

// ---- The single-thread rule

TEST(LinkThreadRuleDeathTest, FramesAreHandledOnTheGuiThreadOnly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // With NDEBUG this macro only runs the statement and expects no death, so the statement has to
    // work to its end there. The thread is joined because destroying a joinable std::thread would
    // end the program by itself, for a reason other than the rule tested.
    EXPECT_DEBUG_DEATH(
        {
            LinkModelBench bench;
            MarkGuiThread();
            bench.unit.SendFrame(kCmdParamValue, 0, Bytes{0x00, 0x32, 9});
            std::vector<uint8_t> frame = bench.unit.TakeOutput();
            std::thread input([&] { bench.link.Link_HandleMessage(frame.data(), frame.size()); });
            input.join();
        },
        "OnGuiThread");
}

} // namespace
