/*
 * Checks reading and writing of parameters by index, from the index through its row to the byte,
 * word or float that stores it. Most tests are tables: a row resets the model, sets the mode,
 * chain or switch that the index depends on, performs one access and compares the result with a
 * worked value. One sweep covers the whole index space, and the other tests look at single rules,
 * such as steps stored as bit sets, drum steps that share a byte with their velocity, rounding of
 * floats and refused numbers.
 */
#include <cmath>
#include <functional>
#include <limits>

#include "ModelFixture.h"
#include "model/ParamAccess.h"
#include "model/ParamTable.h"

namespace {

// The expected value is worked out here, not taken from the code under test. For a row of 0 to 64,
// 65 gives 64 and -1 gives 0.
int Clamped(int v, const ParamInfo_t& row) {
    return v > row.max ? row.max : (v < row.min ? row.min : v);
}

// Indices whose rows exist but keep no value in the model.
bool HasNoStorage(int index) {
    // A write to one of these must be refused and a read must not change, although GetParamDef may
    // give a range for them. Both ends of the two index ranges belong to them.
    return index == kParamPatchVer || index == kParamPatchVerProg ||
           (index >= kParamCtrlModWheel && index <= kParamCtrlPolyPressure) ||
           (index >= kParamRtcHour && index <= kParamRtcYear) || index == kParamReserved ||
           index == kParamPageSelected;
}

// Byte-stored indices report whether the byte changed; the others report by rule.
bool ReportsChange(int index) {
    // For the settings and for the indices from kParamMetaChainI1 to kParamRefLoopBeats the sweep
    // checks the stored value but not the returned flag.
    return index < kFirstSystemParam && !(index >= kParamMetaChainI1 && index <= kParamRefLoopBeats);
}

} // namespace

using ParamAccessTest = ModelTest;

TEST_F(ParamAccessTest, EveryIndexStoresItsValueClampedToItsRow) {
    constexpr int program = 5;
    // The row of an index can depend on the operation mode, so the whole index space is gone
    // through once per mode.
    for (int mode = 1; mode <= 4; ++mode) {
        SetUp();
        Inst().opMode = static_cast<int8_t>(mode);
        Inst().currentProgram = program;
        // The page count, the chain with its variation, the meta-chain and the large counts give
        // the rows that depend on them a record to write to and a range wide enough to test.
        Inst().pageCount = 4;
        InEffect(3, 1);
        MetaChains().current = 2;
        Bank(kBankNumChains, 16);
        Bank(kBankNumPrograms, 120);
        for (int index = 0; index < kParamCount; ++index) {
            // The model is not reset between indices, so earlier writes are still in effect. The
            // row is therefore fetched when its turn comes and kept by value for its four writes.
            const ParamInfo_t row = GetParamDef(Inst(), index);
            // Both ends of the range and the first value beyond each.
            for (int v : {int(row.min), int(row.max), row.min - 1, row.max + 1}) {
                SCOPED_TRACE("mode " + std::to_string(mode) + " index " + std::to_string(index) + " value " +
                             std::to_string(v));
                const int before = GetParamValue(Inst(), index, program, true);
                // The flag is judged by the raw value, because different bytes can decode alike:
                // 0x00 and 0x09 in an octave step both read as -3.
                const int rawBefore = GetParamValue(Inst(), index, program, false);
                const bool changed = SetParamValue(Inst(), index, program, v, true);
                const int after = GetParamValue(Inst(), index, program, true);
                if (IsEmptyRow(row) || HasNoStorage(index)) {
                    EXPECT_FALSE(changed);
                    EXPECT_EQ(after, before);
                    continue;
                }
                EXPECT_EQ(after, Clamped(v, row));
                if (ReportsChange(index)) {
                    EXPECT_EQ(changed, rawBefore != GetParamValue(Inst(), index, program, false));
                }
            }
        }
    }
}

TEST_F(ParamAccessTest, WritesClampAndRefuseByTheRules) {
    // One write and the read that follows it. The read may use another index, which is how
    // settings that mirror each other are checked.
    struct Case {
        const char* what;
        std::function<void(ModelTest&)> setup;
        int index, value;
        bool result;
        int readIndex, read;
    };
    // The argument is the raw bank byte, which lies 8 below the number of programs: 8 means 16
    // programs and 120 means 128.
    auto chainWithPrograms = [](int numPrograms) {
        return [numPrograms](ModelTest& t) {
            t.InEffect(1, -1);
            t.Bank(kBankNumPrograms, numPrograms);
        };
    };
    // The two counts bound a meta entry on both sides: with 16 programs -100 stops at -17, and
    // with 8 chains 20 stops at 7. With 128 programs the low end is -128, the lowest value the
    // signed byte can hold.
    auto metaChain = [](int numPrograms, int numChains) {
        return [numPrograms, numChains](ModelTest& t) {
            MetaChains().current = 0;
            t.Bank(kBankNumPrograms, numPrograms);
            t.Bank(kBankNumChains, numChains);
        };
    };
    auto none = [](ModelTest&) {};
    // A returned false does not always mean that nothing was stored: the skin and the scale take
    // their value and still report no change. A variation needs a chain, yet -1 is accepted
    // without one, so a variation left over can be cleared. Reading a sequence program or a chain
    // setting without a chain gives -1, while indices outside the index space read as 0.
    const Case cases[] = {
        {"steps above the range", none, kParamSteps, 200, true, kParamSteps, 64},
        {"steps below the range", [](ModelTest& t) { t.Prog(kProgSteps, 16); }, kParamSteps, -5, true,
         kParamSteps, 0},
        {"the same value again", [](ModelTest& t) { t.Prog(kProgSteps, 64); }, kParamSteps, 64, false,
         kParamSteps, 64},
        {"variation without a chain", [](ModelTest& t) { t.Bank(kBankChainVariation, -1); },
         kParamChainVariation, 1, false, kParamChainVariation, -1},
        {"no variation without a chain", [](ModelTest& t) { t.Bank(kBankChainVariation, 2); },
         kParamChainVariation, -1, true, kParamChainVariation, -1},
        {"variation with a chain", [](ModelTest& t) { t.InEffect(0, -1); }, kParamChainVariation, 2, true,
         kParamChainVariation, 2},
        {"sequence program beyond the bank", chainWithPrograms(8), kParamChainProg3, 127, true,
         kParamChainProg3, 15},
        {"sequence program without a chain", none, kParamChainProg3, 5, false, kParamChainProg3, -1},
        {"chain setting without a chain", none, kParamSendPatchNum, 5, false, kParamSendPatchNum, -1},
        {"meta entry, 128 programs", metaChain(120, 8), kParamMetaChainI1, -100, true, kParamMetaChainI1,
         -100},
        {"meta entry below the row", metaChain(120, 8), kParamMetaChainI1, -130, true, kParamMetaChainI1,
         -128},
        {"meta entry, 16 programs", metaChain(8, 8), kParamMetaChainI2, -100, true, kParamMetaChainI2, -17},
        {"meta entry, 8 chains", metaChain(8, 8), kParamMetaChainI3, 20, true, kParamMetaChainI3, 7},
        {"meta entry without a meta-chain", none, kParamMetaChainI1, 3, false, kParamMetaChainI1, -1},
        {"meta-chain count", none, kParamNumMetaChains, 40, true, kParamNumMetaChains, 16},
        {"format versions are the writers'", none, kParamPatchVer, 5, false, kParamPatchVer, 0},
        {"program format version", none, kParamPatchVerProg, 5, false, kParamPatchVerProg, 0},
        {"instance setting", none, kParamInstance, 9, true, kParamInstance, 7},
        {"octave numbering mirrors the unit", none, kParamOctNumbering, 2, true, kParamUnitOctaveNumbering,
         2},
        {"unit octave numbering mirrors the GUI", none, kParamUnitOctaveNumbering, 1, true,
         kParamOctNumbering, 1},
        {"skin stores but reports no change", none, kParamGuiSkin, 1, false, kParamGuiSkin, 1},
        {"scale percent", none, kParamGuiScalePercent, 1000, false, kParamGuiScalePercent, 400},
        {"controller map row", none, kParamCtrlModWheel, 5, false, kParamCtrlModWheel, 0},
        {"unit clock row", none, kParamRtcSec, 5, false, kParamRtcSec, 0},
        {"page selected is the context row's", none, kParamPageSelected, 1, false, kParamPageSelected, 0},
        {"unnamed kind-0 row", none, kLastSystemParam, 5, false, kLastSystemParam, 0},
        {"outside the index space", none, kParamCount, 5, false, kParamCount, 0},
        {"negative index", none, -3, 5, false, -3, 0},
    };
    for (const Case& c : cases) {
        // The reset must come before the row's own setup, or it would wipe what the setup has
        // written.
        SetUp();
        c.setup(*this);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SetParamValue(Inst(), c.index, 0, c.value, true), c.result);
        EXPECT_EQ(GetParamValue(Inst(), c.readIndex, 0, true), c.read);
    }
}

TEST_F(ParamAccessTest, WritesLandInTheRecordTheIndexNames) {
    // The write goes through the index, but `stored` reads the field directly, so a wrong address
    // cannot be hidden by a read that makes the same mistake.
    struct Case {
        int index, program, value;
        std::function<int(ModelTest&)> stored;
    };
    // Numbers in the parameter names count from one: kParamChainProg3 lands in programs[2] and
    // kParamCondInput2 in conditions[1]. With a variation in effect, the next chain, the programs
    // and the conditions go to the variation, while sendPatchNum stays with the chain.
    const Case cases[] = {
        {kParamSendPatchNum, 0, 9, [](ModelTest& t) { return t.Inst().chains[3].sendPatchNum; }},
        {kParamNextChain, 0, 5, [](ModelTest& t) { return t.Inst().chains[3].variations[1].nextChain; }},
        {kParamChainProg3, 0, 6, [](ModelTest& t) { return t.Inst().chains[3].variations[1].programs[2]; }},
        {kParamCondInput2, 0, 4,
         [](ModelTest& t) { return t.Inst().chains[3].variations[1].conditions[1].input; }},
        {kParamMetaChainI3, 0, 3, [](ModelTest&) { return MetaChains().entries[5][2]; }},
        {kParamRefLoopBeats, 0, 32, [](ModelTest&) { return MetaChains().refLoopBeats; }},
        {kParamPageLock, 0, 1, [](ModelTest& t) { return t.Inst().pageLock; }},
        {kParamPatternShift, 0, -4, [](ModelTest& t) { return t.Inst().patternShift; }},
        {kParamInputRangeLow, 0, 40, [](ModelTest& t) { return t.Inst().bank.bytes[22]; }},
        {kParamGate, 9, 77, [](ModelTest& t) { return t.Inst().programs[9].bytes[2]; }},
        {LaneParam(0, 8), 7, -5, [](ModelTest& t) { return t.Inst().lanes[7].lane[0][8]; }},
        {LaneParam(5, 63), 127, 99, [](ModelTest& t) { return t.Inst().lanes[127].lane[5][63]; }},
        {kParamGuiScalePercent, 0, 150, [](ModelTest&) { return GuiSettingsBlock().guiScalePercent; }},
    };
    for (const Case& c : cases) {
        SetUp();
        // Chain 3, variation 1 and meta-chain 5 differ from each other and from zero, so a write
        // that ignored or swapped them would miss the field read later.
        InEffect(3, 1);
        MetaChains().current = 5;
        Bank(kBankNumChains, 16);
        SetParamValue(Inst(), c.index, c.program, c.value, true);
        EXPECT_EQ(c.stored(*this), c.value) << c.index;
    }
    // With no variation in effect the same index addresses the chain's own field, and variation 1
    // must keep its value.
    InEffect(3, -1);
    SetParamValue(Inst(), kParamNextChain, 0, 7, true);
    EXPECT_EQ(Inst().chains[3].nextChain, 7);
    EXPECT_EQ(Inst().chains[3].variations[1].nextChain, 0);
}

TEST_F(ParamAccessTest, BitSetStepsDecodeToOneValue) {
    const struct {
        // In the octave lane bit n stands for n - 3, so 0x24, bits 2 and 5, holds -1 and 2. In the
        // key-select lane bit n stands for n - 1. In the one-string lane bits 0 and 1 are -2 and
        // -1 and bits 2 to 7 are 1 to 6. The default gives way to another set bit, even a lower
        // one: 0x09 reads as -3, not 0.
        int mode, oneStringPoly, index, bits, decoded;
    } cases[] = {
        {1, 0, LaneParam(1, 4), 0x24, 2},  // -1 and +2: the highest value that is not the default
        {1, 0, LaneParam(1, 4), 0x08, 0},  // only the default's bit
        {1, 0, LaneParam(1, 4), 0x00, -3}, // no bit: the first value
        {1, 0, LaneParam(1, 4), 0x09, -3}, // -3 and the default
        {2, 0, LaneParam(2, 10), 0x04, 1}, // key select: its default "Rt"
        {2, 0, LaneParam(2, 10), 0x14, 3}, // "Rt" and "k2"
        {4, 1, LaneParam(0, 0), 0x00, 0},  // one-string lane: no bit is 0
        {4, 1, LaneParam(0, 0), 0x08, 2},  // bit 3 is 2 (the value 0 has no bit)
        {4, 1, LaneParam(0, 0), 0x80, 6},
        {4, 1, LaneParam(0, 0), 0x05, 1}, // "5th" and "s1": s1 is not the default
        {4, 1, LaneParam(0, 0), 0x03, -1},
    };
    for (const auto& c : cases) {
        SetUp();
        Inst().opMode = static_cast<int8_t>(c.mode);
        Prog(kProgOneStringPoly, c.oneStringPoly);
        Step(c.index, c.bits);
        EXPECT_EQ(GetParamValue(Inst(), c.index, 0, true), c.decoded) << c.index << " bits " << c.bits;
        // The raw read returns the signed byte and the offset form the unsigned one: for 0x80 they
        // give -128 and 128.
        EXPECT_EQ(GetParamValue(Inst(), c.index, 0, false), static_cast<int8_t>(c.bits));
        EXPECT_EQ(GetParamValueOffset(Inst(), c.index), c.bits);
    }
}

TEST_F(ParamAccessTest, BitSetStepsEncodeOneValueOrTakeRawBits) {
    // Encoding clamps first and then picks the bit: 9 in the one-string lane becomes 6, which is
    // 0x80, and -9 in the octave lane becomes -3, which is 0x01. Without encoding the value is the
    // whole byte, so several bits can be set at once.
    const struct {
        int mode, index, value;
        bool encode;
        int byte;
    } cases[] = {
        {4, LaneParam(0, 0), 0, true, 0x00},     {4, LaneParam(0, 0), 2, true, 0x08},
        {4, LaneParam(0, 0), -2, true, 0x01},    {4, LaneParam(0, 0), 6, true, 0x80},
        {4, LaneParam(0, 0), 9, true, 0x80},     {1, LaneParam(1, 4), 2, true, 0x20},
        {1, LaneParam(1, 4), -9, true, 0x01},    {2, LaneParam(2, 10), 5, true, 0x40},
        {1, LaneParam(1, 4), 0x24, false, 0x24}, {1, LaneParam(1, 4), 255, false, 0xFF},
    };
    for (const auto& c : cases) {
        SetUp();
        Inst().opMode = static_cast<int8_t>(c.mode);
        Prog(kProgOneStringPoly, 1);
        // No row expects 0x10, so each write changes the byte and has to return true.
        Step(c.index, 0x10);
        EXPECT_TRUE(SetParamValue(Inst(), c.index, 0, c.value, c.encode)) << c.index << " value " << c.value;
        EXPECT_EQ(StepByte(c.index), c.byte) << c.index << " value " << c.value;
    }
    // Raw bits must fit into one byte. 300 is refused instead of being cut down to 0x2C.
    EXPECT_FALSE(SetParamValue(Inst(), LaneParam(1, 4), 0, 300, false));
    EXPECT_FALSE(SetParamValue(Inst(), LaneParam(1, 4), 0, -200, false));
}

TEST_F(ParamAccessTest, ToggleKeepsAtLeastOneBitAndReplacesOnMonophonicLanes) {
    // On a polyphonic lane a click flips one bit but never removes the last one; on a monophonic
    // lane it leaves exactly the clicked bit. The one-string lane can become empty, since 0 has no
    // bit and clears them all: 0x28 becomes 0x00. Adding 1 to 0x08 sets bit 2 and gives 0x0C.
    const struct {
        const char* what;
        int mode, poly, index, bits, value, byte;
    } cases[] = {
        {"poly: the only bit stays", 1, 1, LaneParam(2, 10), 0x04, 1, 0x04},
        {"poly: a second bit is added", 1, 1, LaneParam(2, 10), 0x04, 3, 0x14},
        {"poly: a set bit is removed", 1, 1, LaneParam(2, 10), 0x14, 3, 0x04},
        {"mono: a click replaces", 1, 0, LaneParam(2, 10), 0x04, 3, 0x10},
        {"mono: the set value stays", 1, 0, LaneParam(2, 10), 0x10, 3, 0x10},
        {"mono octave lane", 2, 0, LaneParam(1, 4), 0x08, 3, 0x40},
        {"one-string: 0 empties", 4, 1, LaneParam(0, 0), 0x28, 0, 0x00},
        {"one-string: 1 is bit 2", 4, 1, LaneParam(0, 0), 0x08, 1, 0x0C},
        {"one-string: -1 is bit 1", 4, 1, LaneParam(0, 0), 0x08, -1, 0x0A},
        {"outside the range", 1, 1, LaneParam(2, 10), 0x04, 9, 0x04},
    };
    for (const auto& c : cases) {
        SetUp();
        Inst().opMode = static_cast<int8_t>(c.mode);
        // The three switches get the same value, because a lane looks only at its own.
        Prog(kProgPolyKeySel, c.poly);
        Prog(kProgPolyOctave, c.poly);
        Prog(kProgOneStringPoly, c.poly);
        Step(c.index, c.bits);
        ToggleStepValue(Inst(), c.index, c.value);
        EXPECT_EQ(StepByte(c.index), c.byte) << c.what;
    }
    SetUp();
    // Lane 5 holds plain numbers here, so the toggle simply stores the value.
    ToggleStepValue(Inst(), LaneParam(5, 8), 77);
    EXPECT_EQ(GetParamValue(Inst(), LaneParam(5, 8), 0, true), 77);
}

TEST_F(ParamAccessTest, PolyphonicLanesFollowTheirSwitch) {
    // The octave lane, the key-select lane and the one-string lane each have a switch of their
    // own. The second and fourth rows turn on the neighbour's switch instead, which must not
    // count. In the last two rows all switches are on, yet the lane stays monophonic in that mode.
    const struct {
        int mode, index, octave, keySel, oneString;
        bool poly;
    } cases[] = {
        {1, LaneParam(1, 4), 1, 0, 0, true},  {1, LaneParam(1, 4), 0, 1, 0, false},
        {2, LaneParam(2, 10), 0, 1, 0, true}, {1, LaneParam(2, 10), 1, 0, 0, false},
        {4, LaneParam(0, 0), 0, 0, 1, true},  {4, LaneParam(0, 0), 0, 0, 0, false},
        {3, LaneParam(1, 4), 1, 1, 1, false}, {1, LaneParam(0, 0), 1, 1, 1, false},
    };
    for (const auto& c : cases) {
        SetUp();
        Inst().opMode = static_cast<int8_t>(c.mode);
        Prog(kProgPolyOctave, c.octave);
        Prog(kProgPolyKeySel, c.keySel);
        Prog(kProgOneStringPoly, c.oneString);
        EXPECT_EQ(IsPolyphonicParam(Inst(), c.index), c.poly) << c.mode << " " << c.index;
    }
}

TEST_F(ParamAccessTest, DrumStepsHoldValueAndVelocity) {
    Inst().opMode = 3;
    // The low three bits are the value and the upper five the velocity in steps of four: 0x41 is
    // value 1 with 8 * 4 = 32, and 0xF0 is value 0 with 30 * 4 = 120. The highest step, 31, gives
    // 127 instead of 124.
    const struct {
        int byte, value, velocity;
    } cases[] = {{0xFB, 3, 127}, {0x41, 1, 32}, {0x07, 7, 0}, {0xF0, 0, 120}};
    for (const auto& c : cases) {
        Step(LaneParam(1, 44), c.byte);
        EXPECT_EQ(GetParamValue(Inst(), LaneParam(1, 44), 0, true), c.value) << c.byte;
        EXPECT_EQ(GetStepVelocity(Inst(), LaneParam(1, 44), 0), c.velocity) << c.byte;
        EXPECT_EQ(GetParamValueOffset(Inst(), LaneParam(1, 44)), c.value);
    }
    // Writing a value replaces the low three bits and keeps the velocity bits: 0xF9 with value 2
    // becomes 0xFA.
    Step(LaneParam(1, 44), 0xF9);
    EXPECT_TRUE(SetParamValue(Inst(), LaneParam(1, 44), 0, 2, true));
    EXPECT_EQ(StepByte(LaneParam(1, 44)), 0xFA);
    // Program 128 is one past the last, so there is no step to read and the velocity is 0.
    EXPECT_EQ(GetStepVelocity(Inst(), LaneParam(1, 44), 128), 0);
    // The byte is still 0xFA, but outside mode 3 a step carries no velocity.
    Inst().opMode = 1;
    EXPECT_EQ(GetStepVelocity(Inst(), LaneParam(1, 44), 0), 0);
}

TEST_F(ParamAccessTest, FloatSettingsRoundHalfAwayFromZero) {
    // Halves go away from zero, so -2.5 reads as -3. Adding 0.5 to 0.49999997 in single precision
    // would round up to 1, yet the result must be 0. Not-a-number reads as 0, and 1e20 stops at
    // the largest 32-bit integer, since converting it directly is undefined in C++.
    const struct {
        int index;
        float stored;
        int read;
    } cases[] = {
        {kParamTempo, 119.5f, 120},
        {kParamCvBGateVOff, -2.5f, -3},
        {kParamCvBGateVOff, -2.49f, -2},
        {kParamTempo, 0.49999997f, 0},
        {kParamTempo, std::numeric_limits<float>::quiet_NaN(), 0},
        {kParamCvAZeroShift, 1e20f, std::numeric_limits<int32_t>::max()},
    };
    for (const auto& c : cases) {
        // System and unit settings are two blocks of 32-bit words, each counted from the first
        // index of its group. Writing the word directly gets values in that SetSettingFloat
        // refuses, such as not-a-number.
        uint32_t* word = c.index < kFirstUnitParam
                             ? &SystemSettingsBlock().element[c.index - kFirstSystemParam]
                             : &UnitSettingsBlock().element[c.index - kFirstUnitParam];
        *word = FloatAsWord(c.stored);
        EXPECT_EQ(GetParamValue(Inst(), c.index, 0, false), c.read) << c.stored;
    }
}

TEST_F(ParamAccessTest, FloatSettingsAreSetOnlyOnFloatRowsWithFiniteValues) {
    EXPECT_TRUE(SetSettingFloat(kParamTempo, 128.25f));
    EXPECT_FLOAT_EQ(GetSettingFloat(kParamTempo), 128.25f);
    // A finite value outside the range is clamped and still accepted: 500 is stored as 300, and -4
    // as -1 for the threshold below.
    EXPECT_TRUE(SetSettingFloat(kParamTempo, 500.0f));
    EXPECT_FLOAT_EQ(GetSettingFloat(kParamTempo), 300.0f);
    EXPECT_TRUE(SetSettingFloat(kParamSyncThreshold, -4.0f));
    EXPECT_FLOAT_EQ(GetSettingFloat(kParamSyncThreshold), -1.0f);

    // Element 0 is the word behind kParamInstance. The bits of 5.0f, read as an integer, would be
    // 1084227584, so a float must not be written there.
    SystemSettingsBlock().element[0] = IntAsWord(3);
    EXPECT_FALSE(SetSettingFloat(kParamInstance, 5.0f)); // an integer row keeps its integer
    EXPECT_EQ(GetParamValue(Inst(), kParamInstance, 0, false), 3);
    // Not-a-number compares false with every limit, so comparisons alone would not stop it.
    // Infinity is refused as well, not clamped, and the tempo stays at 300.
    EXPECT_FALSE(SetSettingFloat(kParamTempo, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(SetSettingFloat(kParamTempo, std::numeric_limits<float>::infinity()));
    EXPECT_FLOAT_EQ(GetSettingFloat(kParamTempo), 300.0f);
    EXPECT_FALSE(SetSettingFloat(kParamArpState, 1.0f));
    EXPECT_FALSE(SetSettingFloat(kParamCvAUnnamed, 1.0f));

    EXPECT_TRUE(SetParamValue(Inst(), kParamTempo, 0, 140, true)); // through the index: stored as a float
    EXPECT_FLOAT_EQ(GetSettingFloat(kParamTempo), 140.0f);
}

// Numbers that come from files and from the unit are checked before they address a record.
TEST_F(ParamAccessTest, BadNumbersAreRefusedAndNeverAddressOutsideARecord) {
    // The form that takes an instance number accepts 0 to 7; a refused write returns false and a
    // refused read gives 0.
    EXPECT_FALSE(SetParamValue(8, kParamSteps, 0, 10, true));
    EXPECT_FALSE(SetParamValue(-1, kParamSteps, 0, 10, true));
    EXPECT_EQ(GetParamValue(8, kParamSteps, 0, true), 0);
    EXPECT_TRUE(SetParamValue(7, kParamSteps, 0, 10, true));
    EXPECT_EQ(GetParamValue(7, kParamSteps, 0, true), 10);

    // The programs are 0 to 127. The check must hold for program settings and for steps, which lie
    // in separate arrays.
    for (int program : {-1, 128, 1000}) {
        EXPECT_FALSE(SetParamValue(Inst(), kParamGate, program, 50, true));
        EXPECT_FALSE(SetParamValue(Inst(), LaneParam(1, 44), program, 5, true));
        EXPECT_EQ(GetParamValue(Inst(), kParamGate, program, true), 0);
        EXPECT_EQ(GetParamValue(Inst(), LaneParam(1, 44), program, true), 0);
    }

    // Chain 16 is one past the last, so chain and variation settings are both refused, and a
    // sequence program reads as -1.
    InEffect(16, 0);
    EXPECT_FALSE(SetParamValue(Inst(), kParamSendPatchNum, 0, 5, true));
    EXPECT_FALSE(SetParamValue(Inst(), kParamCondValueLo1, 0, -1, true));
    EXPECT_EQ(GetParamValue(Inst(), kParamChainProg1, 0, true), -1);
    InEffect(-1, 1); // a variation without a chain is none
    EXPECT_FALSE(SetParamValue(Inst(), kParamCondInput1, 0, 3, true));
    EXPECT_EQ(GetParamValue(Inst(), kParamCondInput1, 0, true), -1);
    InEffect(2, 5); // a variation outside the chain: the chain's own settings
    // The sequence program lands in the chain's own list, while a condition value finds no
    // variation to go to and is refused.
    EXPECT_TRUE(SetParamValue(Inst(), kParamChainProg4, 0, 4, true));
    EXPECT_EQ(Inst().chains[2].programs[3], 4);
    EXPECT_FALSE(SetParamValue(Inst(), kParamCondValueHi1, 0, -1, true));

    // 16 is one past the last meta-chain. Its entries read as -1, like those of a fresh
    // meta-chain.
    for (int current : {16, 100, -5}) {
        MetaChains().current = static_cast<int8_t>(current);
        EXPECT_FALSE(SetParamValue(Inst(), kParamMetaChainI8, 0, 2, true)) << current;
        EXPECT_EQ(GetParamValue(Inst(), kParamMetaChainI8, 0, true), -1) << current;
    }
}

TEST_F(ParamAccessTest, RowsWithoutDefinitionLeavePageLockAlone) {
    // The lock is 1 and the loop writes 0, so a write that strayed from an undefined index to the
    // page lock would show.
    Inst().pageLock = 1;
    for (int mode : {1, 2, 3, 4}) {
        Inst().opMode = static_cast<int8_t>(mode);
        for (int index :
             {kParamClockOffset + 1, GuitarParam(kGuitarOneStringPoly) + 1,
              GuitarParam(kGuitarVeloAmpBaseVelocity) + 1, DrumParam(0, kDrumRoll) + 1, kLastProgramParam}) {
            // An index can be defined in one mode and empty in another; it is tried just in the
            // modes where its row is empty.
            if (!IsEmptyRow(GetParamDef(Inst(), index))) continue;
            EXPECT_FALSE(SetParamValue(Inst(), index, 0, 0, true)) << mode << " " << index;
        }
    }
    EXPECT_EQ(Inst().pageLock, 1);
}

TEST_F(ParamAccessTest, OneEntryRangesStillReadTheirNone) {
    // With a single chain or meta-chain the range is at its smallest, and a stored -1 must still
    // come back as -1 instead of being raised to 0.
    Bank(kBankNumChains, 1);
    Bank(kBankCurrentChain, -1);
    EXPECT_EQ(GetParamValue(Inst(), kParamCurrentChain, 0, true), -1);
    MetaChains().count = 1;
    EXPECT_EQ(GetParamValue(Inst(), kParamCurMetaChain, 0, true), -1);
    Inst().pageCount = 0; // page row 0..-1 before the first page update
    Bank(kBankPatternPage, 2);
    // The upper limit, -1, lies below the lower one here. The page must end at 0, not -1, and
    // since page 2 was stored before, the write reports a change.
    EXPECT_TRUE(SetParamValue(Inst(), kParamPatternPage, 0, 3, true));
    EXPECT_EQ(GetParamValue(Inst(), kParamPatternPage, 0, true), 0);
}

TEST_F(ParamAccessTest, OffsetFormIsTheValueAboveTheMinimum) {
    // The result is the value less the row's minimum: a swing of -50 gives 0, and input channel 3
    // gives 4 because that row starts at -1.
    Prog(kProgSwing, -50);
    EXPECT_EQ(GetParamValueOffset(Inst(), kParamSwing), 0);
    Bank(kBankMidiInChannel, 3);
    EXPECT_EQ(GetParamValueOffset(Inst(), kParamMidiInChannel), 4);
    // Element 20 is the word behind kParamClockShift, and -300 is the lowest value of that row, so
    // the offset is 0.
    SystemSettingsBlock().element[20] = IntAsWord(-300);
    EXPECT_EQ(GetParamValueOffset(Inst(), kParamClockShift), 0);
    Inst().opMode = 3;
    Bank(kBankDrumVeloAmpValue, -3); // a factor keeps its signed byte
    EXPECT_EQ(GetParamValueOffset(Inst(), kParamVeloAmpValue), -3);
}
