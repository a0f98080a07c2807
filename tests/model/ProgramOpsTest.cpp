/*
 * Checks the operations on whole programs: initializing, selecting, inserting, copying, rotating,
 * mirroring, pasting drum notes and naming. A program's data is spread over parameter bytes, step
 * lanes and a name, and its number is also held by chains, chain variations, meta-chains and the
 * clipboard, so an operation that moves programs has to correct those references too. The tests
 * prepare this state directly, run one operation, and compare both the data and what the editor
 * and the link recorded.
 */
#include "model/ProgramOps.h"
#include "model/ParamNames.h"

#include "ModelOpsFixture.h"
#include "model/EditClipboard.h"
#include "model/ParamAccess.h"

namespace {
using ProgramOpsTest = ModelOpsTest;

// In a key select step, bits 2 to 4 are the keys k1 to k3, and the two lowest bits are marks that
// can be set beside a key.
constexpr int8_t kK1 = 1 << 2, kK2 = 1 << 3, kK3 = 1 << 4, kFix = 1, kRt = 2;

TEST_F(ProgramOpsTest, StatusOnlyWithFlagEightAndWithTheInstancePrefix) {
    for (int flags : {0, 1, 4, 8, 9}) {
        editor.Clear();
        // Only 8 and 9 contain bit 8, so only they leave a status line. The line counts from one:
        // instance 2 and program 5 read as i3:P006.
        Program_Initialize(Inst(2), 5, 0, flags);
        if (flags & 8)
            EXPECT_EQ(editor.status, std::vector<std::string>{"Program i3:P006 was initialized"});
        else
            EXPECT_TRUE(editor.status.empty()) << flags;
        EXPECT_TRUE(link.params.empty());
    }
}

TEST_F(ProgramOpsTest, SelectLimitsToTheBankAndIgnoresTheCurrentProgram) {
    SetBankByte(0, kBankNumPrograms, 8); // 16 programs
    // 200 is limited to the last program, 15, and the result goes into both the instance and the
    // bank byte.
    Program_Select(Inst(), 200, 5);
    EXPECT_EQ(Inst().currentProgram, 15);
    EXPECT_EQ(Inst().Bank(kBankCurrentProgram), 15);
    EXPECT_EQ(link.programSelects, 1);
    // The header and the step editor, which now shows the program's lanes.
    EXPECT_TRUE(editor.Called("RefreshProgramHeader(1)"));

    editor.Clear();
    // Selecting the program that is already current ends early, so neither the link nor the editor
    // hears of it.
    Program_Select(Inst(), 15, 5);
    EXPECT_EQ(link.programSelects, 1);
    EXPECT_TRUE(editor.calls.empty());
}

// Inserting at 5 moves programs 5 to 126 up by one and drops program 127. A reference below 5
// stays, one from 5 on grows by one, and one to the dropped program becomes -1.
TEST_F(ProgramOpsTest, InsertMovesProgramsAndTheirReferencesUp) {
    InstanceModel& record = Inst(1);
    // Gives each program a recognizable gate value that fits a signed byte. Program 126 gets 126 %
    // 100 + 1 = 27, which is looked for in slot 127 after the insert.
    for (int p = 0; p < kProgramCount; ++p) SetProgramByte(1, p, kProgGate, p % 100 + 1);
    record.chains[0].programs[0] = 127;
    record.chains[0].programs[1] = 126;
    record.chains[2].variations[1].programs[7] = 5;
    record.chains[2].variations[1].programs[6] = 4;
    // A meta-chain entry holds -2 - program. Program 126 gives -128, the lowest value of a signed
    // byte, so there is no room for 127.
    MetaChains().entries[0][1] = -2 - 126; // this instance, program 126
    MetaChains().entries[1][1] = -2 - 5;
    MetaChains().entries[1][2] = -2 - 5; // another instance's program 5

    Program_InsertInitial(record, 5, 9);

    EXPECT_EQ(record.programs[4].bytes[kProgGate], 5);
    EXPECT_EQ(record.programs[5].bytes[kProgGate], 90); // a fresh program
    EXPECT_STREQ(record.programNames[5], "Program 06");
    EXPECT_EQ(record.programs[6].bytes[kProgGate], 6);
    EXPECT_EQ(record.programs[127].bytes[kProgGate], 27); // was 126
    EXPECT_EQ(record.chains[0].programs[0], -1);
    EXPECT_EQ(record.chains[0].programs[1], 127);
    EXPECT_EQ(record.chains[2].variations[1].programs[7], 6);
    EXPECT_EQ(record.chains[2].variations[1].programs[6], 4);
    // Program 127 cannot be named by a meta-chain entry: the reference is cleared, not wrapped.
    EXPECT_EQ(MetaChains().entries[0][1], -1);
    EXPECT_EQ(MetaChains().entries[1][1], -2 - 6);
    EXPECT_EQ(MetaChains().entries[1][2], -2 - 5);
    EXPECT_TRUE(editor.Called("RefreshProgramView(1)"));
    EXPECT_EQ(LastStatus(), "Inserted initial Program at i2:P006");
}

// The clipboard remembers its source by number and is shared by all instances, so inserting before
// the source in the same instance has to raise that number, while an insert in another instance
// must leave it alone.
TEST_F(ProgramOpsTest, InsertMovesTheCopiedProgramWithIt) {
    Clipboard_Record(kClipProgram, Inst(1)).program = 10;
    Program_InsertInitial(Inst(1), 3, 0);
    EXPECT_EQ(Clipboard().program, 11);
    Program_InsertInitial(Inst(2), 3, 0); // another instance's programs
    EXPECT_EQ(Clipboard().program, 11);
    // The source would move to 127 here, and the clipboard is emptied instead of following it.
    Clipboard().program = 126;
    Program_InsertInitial(Inst(1), 0, 0);
    EXPECT_EQ(Clipboard().kind, kClipNothing);

    // A chain copy keeps its chain whatever its program byte holds.
    Clipboard_Record(kClipChain, Inst(1)).program = 126;
    Program_InsertInitial(Inst(1), 0, 0);
    EXPECT_EQ(Clipboard().kind, kClipChain);
}

TEST_F(ProgramOpsTest, CopyTakesAtMost47CharactersOfAName) {
    std::memset(Inst(1).programNames[9], 'x', kNameSize); // a loaded name without a NUL
    // The source name has no end mark, so the copy has to stop by itself after 47 characters and
    // add the NUL. The next name in the array is checked to show that nothing ran over.
    Program_Copy(Inst(0), 3, 9, Inst(1));
    EXPECT_EQ(std::string(Inst(0).programNames[3]), std::string(47, 'x'));
    EXPECT_STREQ(Inst(0).programNames[4], "Program 05");
}

TEST_F(ProgramOpsTest, ShiftPatternRotatesTheUsedSteps) {
    SetProgramByte(0, 0, kProgSteps, 16);
    // Each step holds its own index, so its value tells where it came from after a rotation.
    for (int step = 0; step < kStepCount; ++step) Step(0, 0, 5, step) = static_cast<int8_t>(step);
    // A shift by one brings step 15 round to step 0. Step 16 lies beyond the 16 used steps and
    // does not take part.
    Program_ShiftPattern(Inst(), 1, 0);
    EXPECT_EQ(Step(0, 0, 5, 0), 15);
    EXPECT_EQ(Step(0, 0, 5, 1), 0);
    EXPECT_EQ(Step(0, 0, 5, 16), 16);
    EXPECT_TRUE(link.params.empty());

    // The shifts +1, -4 and +3 add up to zero, so the lane is back in its first order. Only the
    // call with 4 as its last argument reports to the link, which leaves one entry.
    Program_ShiftPattern(Inst(), -4, 4);
    Program_ShiftPattern(Inst(), 3, 0);
    for (int step = 0; step < kStepCount; ++step) EXPECT_EQ(Step(0, 0, 5, step), step);
    EXPECT_EQ(link.params, (std::vector<std::pair<int, int>>{{0, kParamPatternShift}}));
}

TEST_F(ProgramOpsTest, ShiftPatternStopsCountingAtEight) {
    SetProgramByte(0, 0, kProgSteps, 16);
    Step(0, 0, 5, 0) = 99;
    // The counters stop at 8 while the data goes on rotating: after nine shifts the 99 from step 0
    // is on step 9.
    for (int i = 0; i < 9; ++i) Program_ShiftPattern(Inst(), 1, 0);
    EXPECT_EQ(Inst().patternShift, 8);
    EXPECT_EQ(Inst().appliedShift, 8);
    EXPECT_EQ(Step(0, 0, 5, 9), 99);
}

// The step count is limited before the lane is rotated: 0 and 1 leave nothing to rotate, and 100
// counts as 64, which brings step 63 round to step 0. A longer rotation would run into the next
// lane in memory, so lane 1 is compared as well.
TEST_F(ProgramOpsTest, ShiftPatternKeepsToTheLaneWhateverStepsHolds) {
    for (int steps : {0, 1, 100}) {
        SetProgramByte(0, 0, kProgSteps, steps);
        const StepLanes before = Inst().lanes[0];
        Step(0, 0, 0, 63) = 7;
        Program_ShiftPattern(Inst(), 1, 0);
        if (steps <= 1) {
            EXPECT_EQ(Step(0, 0, 0, 63), 7) << steps;
        } else {
            EXPECT_EQ(Step(0, 0, 0, 0), 7); // 64 steps rotate, lane 1 is untouched
            EXPECT_EQ(std::memcmp(before.lane[1] + 1, Inst().lanes[0].lane[1] + 1, 63), 0);
        }
        // Undoes the shift, so that the shift counters do not add up over the three cases.
        Program_ShiftPattern(Inst(), -1, 0);
    }
}

// The mirror spans the keys in use, here k1 to k3, so k1 and k3 change places and k2 stays. The
// fix and rt bits remain on their steps.
TEST_F(ProgramOpsTest, FlipKeysMirrorsTheUsedKeys) {
    const int8_t steps[] = {kK1, kK2, static_cast<int8_t>(kK3 | kFix), static_cast<int8_t>(kK1 | kRt)};
    for (int i = 0; i < 4; ++i) Step(0, 2, 2, i) = steps[i];
    Program_FlipKeys(Inst(), 2);
    EXPECT_EQ(Step(0, 2, 2, 0), kK3);
    EXPECT_EQ(Step(0, 2, 2, 1), kK2);
    EXPECT_EQ(Step(0, 2, 2, 2), kK1 | kFix);
    EXPECT_EQ(Step(0, 2, 2, 3), kK3 | kRt);
}

TEST_F(ProgramOpsTest, FreshDrumAndStrumBanks) {
    ResetQuietly(1, 3);
    for (int p : {0, 77})
        for (int lane = 0; lane < kLaneCount; ++lane)
            for (int step = 0; step < kStepCount; ++step) {
                const bool note = p == 0 && lane == 0 && step % 4 == 0;
                // A drum step packs the velocity divided by four into the upper five bits and the
                // value into the lower three: 0x81 is 16 * 4 = 64 with value 1. An empty step
                // keeps that velocity, hence 0x80 and not 0.
                ASSERT_EQ(static_cast<uint8_t>(Step(1, p, lane, step)), note ? 0x81 : 0x80);
                // Steps are numbered on from 192 with 64 to a lane, so lane 1 step 2 is 258.
                ASSERT_EQ(GetStepVelocity(Inst(1), 192 + 64 * lane + step, p), 64);
            }

    ResetQuietly(2, 4);
    for (int step = 0; step < kStepCount; ++step)
        EXPECT_EQ(Step(2, 0, 3, step), step % 4 == 0 ? 1 : step % 4 == 2 ? 2 : 0) << step;
    EXPECT_EQ(Step(2, 1, 3, 0), 0);
}

TEST_F(ProgramOpsTest, InitializingAnotherProgramUsesItsOwnLaneRows) {
    SetProgramByte(0, 0, kProgGateLaneMode, 2); // the current program's lane 4 is "Chance"
    SetProgramByte(0, 6, kProgGateLaneMode, 2);
    // Program 0 is current and stays in mode 2, so the default 0 in program 6 shows that the lane
    // follows the target's own mode after its reset.
    Program_Initialize(Inst(), 6, 0, 0);
    EXPECT_EQ(Inst().programs[6].bytes[kProgGateLaneMode], 0);
    EXPECT_EQ(Step(0, 6, 4, 0), 0); // the gate lane's default, not the chance default 100
}

TEST_F(ProgramOpsTest, StepNumbersOutsideTheLaneChangeNothing) {
    const StepLanes before = Inst().lanes[0];
    // Steps run from 0 to 63. Unchecked, 200 or 64 would reach into another lane, which is why all
    // lanes of the program are compared.
    Program_SwapSteps(Inst(), 3, 200, 1);
    Program_ResetStep(Inst(), 64, 0);
    Program_ResetStep(Inst(), 3, 128);
    EXPECT_EQ(std::memcmp(&before, &Inst().lanes[0], sizeof before), 0);

    Step(0, 0, 5, 3) = 11;
    Program_SwapSteps(Inst(), 3, 7, 1);
    EXPECT_EQ(Step(0, 0, 5, 7), 11);
    Program_ResetStep(Inst(), 7, 0);
    EXPECT_EQ(Step(0, 0, 5, 7), 96);
}

// State 1 runs without a held key and its result depends on the step count: 1 for none, 3 for one,
// 4 for 16. State 4 needs two held keys and state 6 needs three before they give 4, and with one
// key fewer they give 0.
TEST_F(ProgramOpsTest, RunStateByArpState) {
    KeyList& keys = Inst().keyProcessor.lists[1];
    struct Case {
        int arpState;
        int steps;
        int heldKeys;
        int runState;
    };
    const Case cases[] = {
        {1, 0, 0, 1},  {1, 1, 0, 3},  {1, 16, 0, 4}, {2, 16, 0, 1}, {4, 16, 1, 0}, {4, 16, 2, 4},
        {5, 16, 1, 2}, {6, 16, 2, 0}, {6, 16, 3, 4}, {7, 16, 2, 2}, {0, 16, 3, 0}, {3, 16, 3, 0},
    };
    for (const Case& c : cases) {
        SetBankByte(0, kBankArpState, c.arpState);
        SetProgramByte(0, 0, kProgSteps, c.steps);
        // The reference writes into the instance itself, which all cases share, so the keys of the
        // case before have to be cleared.
        keys = KeyList{};
        for (int k = 0; k < c.heldKeys; ++k) keys.notes[k].state = 1;
        // In state 4 with one held key the count is 2, and the result must still be 0: held
        // entries decide, not the length of the list.
        keys.count = static_cast<int8_t>(c.heldKeys + 1); // a released entry does not count
        EXPECT_EQ(GetRunState(Inst()), c.runState) << c.arpState << " " << c.heldKeys;
    }
}

TEST_F(ProgramOpsTest, OneStringLaneBetweenValuesAndBits) {
    ResetQuietly(0, 4);
    const int8_t values[] = {-2, -1, 0, 1, 6, 100};
    // Zero has no bit, so the numbering skips it: -2 and -1 are bits 0 and 1, and 1 to 6 are bits
    // 2 to 7.
    const int bits[] = {0x01, 0x02, 0x00, 0x04, 0x80, 0x80}; // a raw 100 counts as 6
    for (int i = 0; i < 6; ++i) Step(0, 0, 0, i) = values[i];
    ConvertOneStringLane(Inst(), 1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(static_cast<uint8_t>(Step(0, 0, 0, i)), bits[i]) << i;
    // The way back restores the values, except that the 100 was limited to 6 on the way in and
    // returns as 6.
    ConvertOneStringLane(Inst(), 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Step(0, 0, 0, i), values[i]) << i;
    EXPECT_EQ(Step(0, 0, 0, 5), 6);
}

TEST_F(ProgramOpsTest, CollapseKeepsOneValuePerStep) {
    Step(0, 0, 1, 0) = (1 << 2) | (1 << 5); // octaves -1 and +2
    SetProgramByte(0, 0, kProgPolyOctave, 1);
    CollapseBitLane(Inst(), kParamPolyphonicOctave);
    // While the polyphonic setting is on, both bits are kept. Once it is off, the highest one, +2,
    // remains.
    EXPECT_EQ(Step(0, 0, 1, 0), (1 << 2) | (1 << 5));
    SetProgramByte(0, 0, kProgPolyOctave, 0);
    CollapseBitLane(Inst(), kParamPolyphonicOctave);
    EXPECT_EQ(Step(0, 0, 1, 0), 1 << 5);
    EXPECT_TRUE(editor.Called("RepaintLane(1)"));
}

TEST_F(ProgramOpsTest, DrumNotesPasteAllLanesOrOneIntoTheSelectedLane) {
    ResetQuietly(0, 3);
    ResetQuietly(1, 3);
    // Each byte holds its own number, so a pasted byte shows which source byte it came from.
    for (int b = 31; b < 90; ++b) SetProgramByte(1, 4, b, b);
    DrumNotes_Copy(Inst(), 0, 0); // nothing copied yet
    EXPECT_TRUE(editor.status.empty());

    Clipboard_Record(kClipDrumNotes, Inst(1)).program = 4;
    // -1 stands for all drum lanes, and a lane number for that lane alone.
    Clipboard().drumLane = -1;
    DrumNotes_Copy(Inst(), 0, 2);
    EXPECT_EQ(Inst().programs[0].bytes[31], 31);
    EXPECT_EQ(Inst().programs[0].bytes[85], 85);
    EXPECT_EQ(Inst().programs[0].bytes[36], 100); // trigger chance stays
    EXPECT_EQ(LastStatus(), "Drum notes copy i2:P005 -> i1:P001");

    ResetQuietly(0, 3);
    Clipboard().drumLane = 1;
    SetBankByte(0, kBankDrumLaneSelected, 3);
    // Each lane has ten bytes starting at 31, so source lane 1 begins at 41 and target lane 3 at
    // 61. Byte 61 therefore receives 41, while byte 31 of lane 0 keeps its reset value 42.
    DrumNotes_Copy(Inst(), 0, 3);
    EXPECT_EQ(Inst().programs[0].bytes[61], 41);
    EXPECT_EQ(Inst().programs[0].bytes[31], 42);
    EXPECT_EQ(LastStatus(), "Drum notes copy i2:P005/2. SNARE -> i1:P001/4. CRASH");

    // A selected drum lane read from a file beyond the six lanes pastes nothing.
    editor.Clear();
    SetBankByte(0, kBankDrumLaneSelected, 9);
    const ProgramParams before = Inst().programs[0];
    DrumNotes_Copy(Inst(), 0, 3);
    EXPECT_EQ(std::memcmp(&before, &Inst().programs[0], sizeof before), 0);
    EXPECT_TRUE(editor.status.empty());
}

TEST_F(ProgramOpsTest, SetNameCutsAt47Characters) {
    const std::string longName(60, 'n');
    Program_SetName(Inst(), 2, longName.c_str());
    EXPECT_EQ(std::string(Inst().programNames[2]), std::string(47, 'n'));
    // Program 128 does not exist: the call is ignored and does not fall back to the last program.
    Program_SetName(Inst(), 128, "x");
    EXPECT_STREQ(Inst().programNames[127], "Program 128");
}
} // namespace
