#include <cmath>
#include <functional>
#include <limits>

#include "ModelFixture.h"
#include "model/ParamAccess.h"
#include "model/ParamTable.h"

namespace {

int Clamped(int v, const ParamInfo_t& row) {
    return v > row.max ? row.max : (v < row.min ? row.min : v);
}

// Indices whose rows exist but keep no value in the model.
bool HasNoStorage(int index) {
    return index == 0 || index == 39 || (index >= 576 && index <= 582) || (index >= 901 && index <= 906) ||
           index == 950 || index == 958;
}

// Byte-stored indices report whether the byte changed; the others report by rule.
bool ReportsChange(int index) {
    return index < 700 && !(index >= 174 && index <= 186);
}

} // namespace

using ParamAccessTest = ModelTest;

TEST_F(ParamAccessTest, EveryIndexStoresItsValueClampedToItsRow) {
    constexpr int program = 5;
    for (int mode = 1; mode <= 4; ++mode) {
        SetUp();
        Inst().opMode = static_cast<int8_t>(mode);
        Inst().currentProgram = program;
        Inst().pageCount = 4;
        InEffect(3, 1);
        MetaChains().current = 2;
        Bank(kBankNumChains, 16);
        Bank(kBankNumPrograms, 120);
        for (int index = 0; index < kParamCount; ++index) {
            const ParamInfo_t row = GetParamDef(Inst(), index);
            for (int v : {int(row.min), int(row.max), row.min - 1, row.max + 1}) {
                SCOPED_TRACE("mode " + std::to_string(mode) + " index " + std::to_string(index) + " value " +
                             std::to_string(v));
                const int before = GetParamValue(Inst(), index, program, true);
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
    struct Case {
        const char* what;
        std::function<void(ModelTest&)> setup;
        int index, value;
        bool result;
        int readIndex, read;
    };
    auto chainWithPrograms = [](int numPrograms) {
        return [numPrograms](ModelTest& t) {
            t.InEffect(1, -1);
            t.Bank(kBankNumPrograms, numPrograms);
        };
    };
    auto metaChain = [](int numPrograms, int numChains) {
        return [numPrograms, numChains](ModelTest& t) {
            MetaChains().current = 0;
            t.Bank(kBankNumPrograms, numPrograms);
            t.Bank(kBankNumChains, numChains);
        };
    };
    auto none = [](ModelTest&) {};
    const Case cases[] = {
        {"steps above the range", none, 40, 200, true, 40, 64},
        {"steps below the range", [](ModelTest& t) { t.Prog(kProgSteps, 16); }, 40, -5, true, 40, 0},
        {"the same value again", [](ModelTest& t) { t.Prog(kProgSteps, 64); }, 40, 64, false, 40, 64},
        {"variation without a chain", [](ModelTest& t) { t.Bank(kBankChainVariation, -1); }, 13, 1, false, 13,
         -1},
        {"no variation without a chain", [](ModelTest& t) { t.Bank(kBankChainVariation, 2); }, 13, -1, true,
         13, -1},
        {"variation with a chain", [](ModelTest& t) { t.InEffect(0, -1); }, 13, 2, true, 13, 2},
        {"sequence program beyond the bank", chainWithPrograms(8), 33, 127, true, 33, 15},
        {"sequence program without a chain", none, 33, 5, false, 33, -1},
        {"chain setting without a chain", none, 21, 5, false, 21, -1},
        {"meta entry, 128 programs", metaChain(120, 8), 174, -100, true, 174, -100},
        {"meta entry below the row", metaChain(120, 8), 174, -130, true, 174, -128},
        {"meta entry, 16 programs", metaChain(8, 8), 175, -100, true, 175, -17},
        {"meta entry, 8 chains", metaChain(8, 8), 176, 20, true, 176, 7},
        {"meta entry without a meta-chain", none, 174, 3, false, 174, -1},
        {"meta-chain count", none, 184, 40, true, 184, 16},
        {"format versions are the writers'", none, 0, 5, false, 0, 0},
        {"program format version", none, 39, 5, false, 39, 0},
        {"instance setting", none, 700, 9, true, 700, 7},
        {"octave numbering mirrors the unit", none, 953, 2, true, 843, 2},
        {"unit octave numbering mirrors the GUI", none, 843, 1, true, 953, 1},
        {"skin stores but reports no change", none, 951, 1, false, 951, 1},
        {"scale percent", none, 957, 1000, false, 957, 400},
        {"controller map row", none, 576, 5, false, 576, 0},
        {"unit clock row", none, 903, 5, false, 903, 0},
        {"page selected is the context row's", none, 958, 1, false, 958, 0},
        {"unnamed kind-0 row", none, 722, 5, false, 722, 0},
        {"outside the index space", none, 959, 5, false, 959, 0},
        {"negative index", none, -3, 5, false, -3, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        c.setup(*this);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SetParamValue(Inst(), c.index, 0, c.value, true), c.result);
        EXPECT_EQ(GetParamValue(Inst(), c.readIndex, 0, true), c.read);
    }
}

TEST_F(ParamAccessTest, WritesLandInTheRecordTheIndexNames) {
    struct Case {
        int index, program, value;
        std::function<int(ModelTest&)> stored;
    };
    const Case cases[] = {
        {21, 0, 9, [](ModelTest& t) { return t.Inst().chains[3].sendPatchNum; }},
        {24, 0, 5, [](ModelTest& t) { return t.Inst().chains[3].variations[1].nextChain; }},
        {33, 0, 6, [](ModelTest& t) { return t.Inst().chains[3].variations[1].programs[2]; }},
        {685, 0, 4, [](ModelTest& t) { return t.Inst().chains[3].variations[1].conditions[1].input; }},
        {176, 0, 3, [](ModelTest&) { return MetaChains().entries[5][2]; }},
        {186, 0, 32, [](ModelTest&) { return MetaChains().refLoopBeats; }},
        {60, 0, 1, [](ModelTest& t) { return t.Inst().pageLock; }},
        {62, 0, -4, [](ModelTest& t) { return t.Inst().patternShift; }},
        {45, 0, 40, [](ModelTest& t) { return t.Inst().bank.bytes[22]; }},
        {41, 9, 77, [](ModelTest& t) { return t.Inst().programs[9].bytes[2]; }},
        {200, 7, -5, [](ModelTest& t) { return t.Inst().lanes[7].lane[0][8]; }},
        {575, 127, 99, [](ModelTest& t) { return t.Inst().lanes[127].lane[5][63]; }},
        {957, 0, 150, [](ModelTest&) { return GuiSettingsBlock().guiScalePercent; }},
    };
    for (const Case& c : cases) {
        SetUp();
        InEffect(3, 1);
        MetaChains().current = 5;
        Bank(kBankNumChains, 16);
        SetParamValue(Inst(), c.index, c.program, c.value, true);
        EXPECT_EQ(c.stored(*this), c.value) << c.index;
    }
    InEffect(3, -1);
    SetParamValue(Inst(), 24, 0, 7, true);
    EXPECT_EQ(Inst().chains[3].nextChain, 7);
    EXPECT_EQ(Inst().chains[3].variations[1].nextChain, 0);
}

TEST_F(ParamAccessTest, BitSetStepsDecodeToOneValue) {
    const struct {
        int mode, oneStringPoly, index, bits, decoded;
    } cases[] = {
        {1, 0, 260, 0x24, 2},                        // -1 and +2: the highest value that is not the default
        {1, 0, 260, 0x08, 0},                        // only the default's bit
        {1, 0, 260, 0x00, -3},                       // no bit: the first value
        {1, 0, 260, 0x09, -3},                       // -3 and the default
        {2, 0, 330, 0x04, 1},                        // key select: its default "Rt"
        {2, 0, 330, 0x14, 3},                        // "Rt" and "k2"
        {4, 1, 192, 0x00, 0},                        // one-string lane: no bit is 0
        {4, 1, 192, 0x08, 2},                        // bit 3 is 2 (the value 0 has no bit)
        {4, 1, 192, 0x80, 6},  {4, 1, 192, 0x05, 1}, // "5th" and "s1": s1 is not the default
        {4, 1, 192, 0x03, -1},
    };
    for (const auto& c : cases) {
        SetUp();
        Inst().opMode = static_cast<int8_t>(c.mode);
        Prog(kProgOneStringPoly, c.oneStringPoly);
        Step(c.index, c.bits);
        EXPECT_EQ(GetParamValue(Inst(), c.index, 0, true), c.decoded) << c.index << " bits " << c.bits;
        EXPECT_EQ(GetParamValue(Inst(), c.index, 0, false), static_cast<int8_t>(c.bits));
        EXPECT_EQ(GetParamValueOffset(Inst(), c.index), c.bits);
    }
}

TEST_F(ParamAccessTest, BitSetStepsEncodeOneValueOrTakeRawBits) {
    const struct {
        int mode, index, value;
        bool encode;
        int byte;
    } cases[] = {
        {4, 192, 0, true, 0x00},    {4, 192, 2, true, 0x08}, {4, 192, -2, true, 0x01},
        {4, 192, 6, true, 0x80},    {4, 192, 9, true, 0x80}, {1, 260, 2, true, 0x20},
        {1, 260, -9, true, 0x01},   {2, 330, 5, true, 0x40}, {1, 260, 0x24, false, 0x24},
        {1, 260, 255, false, 0xFF},
    };
    for (const auto& c : cases) {
        SetUp();
        Inst().opMode = static_cast<int8_t>(c.mode);
        Prog(kProgOneStringPoly, 1);
        Step(c.index, 0x10);
        EXPECT_TRUE(SetParamValue(Inst(), c.index, 0, c.value, c.encode)) << c.index << " value " << c.value;
        EXPECT_EQ(StepByte(c.index), c.byte) << c.index << " value " << c.value;
    }
    EXPECT_FALSE(SetParamValue(Inst(), 260, 0, 300, false));
    EXPECT_FALSE(SetParamValue(Inst(), 260, 0, -200, false));
}

TEST_F(ParamAccessTest, ToggleKeepsAtLeastOneBitAndReplacesOnMonophonicLanes) {
    const struct {
        const char* what;
        int mode, poly, index, bits, value, byte;
    } cases[] = {
        {"poly: the only bit stays", 1, 1, 330, 0x04, 1, 0x04},
        {"poly: a second bit is added", 1, 1, 330, 0x04, 3, 0x14},
        {"poly: a set bit is removed", 1, 1, 330, 0x14, 3, 0x04},
        {"mono: a click replaces", 1, 0, 330, 0x04, 3, 0x10},
        {"mono: the set value stays", 1, 0, 330, 0x10, 3, 0x10},
        {"mono octave lane", 2, 0, 260, 0x08, 3, 0x40},
        {"one-string: 0 empties", 4, 1, 192, 0x28, 0, 0x00},
        {"one-string: 1 is bit 2", 4, 1, 192, 0x08, 1, 0x0C},
        {"one-string: -1 is bit 1", 4, 1, 192, 0x08, -1, 0x0A},
        {"outside the range", 1, 1, 330, 0x04, 9, 0x04},
    };
    for (const auto& c : cases) {
        SetUp();
        Inst().opMode = static_cast<int8_t>(c.mode);
        Prog(kProgPolyKeySel, c.poly);
        Prog(kProgPolyOctave, c.poly);
        Prog(kProgOneStringPoly, c.poly);
        Step(c.index, c.bits);
        ToggleStepValue(Inst(), c.index, c.value);
        EXPECT_EQ(StepByte(c.index), c.byte) << c.what;
    }
    SetUp();
    ToggleStepValue(Inst(), 520, 77);
    EXPECT_EQ(GetParamValue(Inst(), 520, 0, true), 77);
}

TEST_F(ParamAccessTest, PolyphonicLanesFollowTheirSwitch) {
    const struct {
        int mode, index, octave, keySel, oneString;
        bool poly;
    } cases[] = {
        {1, 260, 1, 0, 0, true}, {1, 260, 0, 1, 0, false}, {2, 330, 0, 1, 0, true},  {1, 330, 1, 0, 0, false},
        {4, 192, 0, 0, 1, true}, {4, 192, 0, 0, 0, false}, {3, 260, 1, 1, 1, false}, {1, 192, 1, 1, 1, false},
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
    const struct {
        int byte, value, velocity;
    } cases[] = {{0xFB, 3, 127}, {0x41, 1, 32}, {0x07, 7, 0}, {0xF0, 0, 120}};
    for (const auto& c : cases) {
        Step(300, c.byte);
        EXPECT_EQ(GetParamValue(Inst(), 300, 0, true), c.value) << c.byte;
        EXPECT_EQ(GetStepVelocity(Inst(), 300, 0), c.velocity) << c.byte;
        EXPECT_EQ(GetParamValueOffset(Inst(), 300), c.value);
    }
    Step(300, 0xF9);
    EXPECT_TRUE(SetParamValue(Inst(), 300, 0, 2, true));
    EXPECT_EQ(StepByte(300), 0xFA);
    EXPECT_EQ(GetStepVelocity(Inst(), 300, 128), 0);
    Inst().opMode = 1;
    EXPECT_EQ(GetStepVelocity(Inst(), 300, 0), 0);
}

TEST_F(ParamAccessTest, FloatSettingsRoundHalfAwayFromZero) {
    const struct {
        int index;
        float stored;
        int read;
    } cases[] = {
        {704, 119.5f, 120},
        {808, -2.5f, -3},
        {808, -2.49f, -2},
        {704, 0.49999997f, 0},
        {704, std::numeric_limits<float>::quiet_NaN(), 0},
        {828, 1e20f, std::numeric_limits<int32_t>::max()},
    };
    for (const auto& c : cases) {
        uint32_t* word = c.index < 800 ? &SystemSettingsBlock().element[c.index - 700]
                                       : &UnitSettingsBlock().element[c.index - 800];
        *word = FloatAsWord(c.stored);
        EXPECT_EQ(GetParamValue(Inst(), c.index, 0, false), c.read) << c.stored;
    }
}

TEST_F(ParamAccessTest, FloatSettingsAreSetOnlyOnFloatRowsWithFiniteValues) {
    EXPECT_TRUE(SetSettingFloat(704, 128.25f));
    EXPECT_FLOAT_EQ(GetSettingFloat(704), 128.25f);
    EXPECT_TRUE(SetSettingFloat(704, 500.0f));
    EXPECT_FLOAT_EQ(GetSettingFloat(704), 300.0f);
    EXPECT_TRUE(SetSettingFloat(850, -4.0f));
    EXPECT_FLOAT_EQ(GetSettingFloat(850), -1.0f);

    SystemSettingsBlock().element[0] = IntAsWord(3);
    EXPECT_FALSE(SetSettingFloat(700, 5.0f)); // an integer row keeps its integer
    EXPECT_EQ(GetParamValue(Inst(), 700, 0, false), 3);
    EXPECT_FALSE(SetSettingFloat(704, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(SetSettingFloat(704, std::numeric_limits<float>::infinity()));
    EXPECT_FLOAT_EQ(GetSettingFloat(704), 300.0f);
    EXPECT_FALSE(SetSettingFloat(5, 1.0f));
    EXPECT_FALSE(SetSettingFloat(806, 1.0f));

    EXPECT_TRUE(SetParamValue(Inst(), 704, 0, 140, true)); // through the index: stored as a float
    EXPECT_FLOAT_EQ(GetSettingFloat(704), 140.0f);
}

// Numbers that come from files and from the unit are checked before they address a record.
TEST_F(ParamAccessTest, BadNumbersAreRefusedAndNeverAddressOutsideARecord) {
    EXPECT_FALSE(SetParamValue(8, 40, 0, 10, true));
    EXPECT_FALSE(SetParamValue(-1, 40, 0, 10, true));
    EXPECT_EQ(GetParamValue(8, 40, 0, true), 0);
    EXPECT_TRUE(SetParamValue(7, 40, 0, 10, true));
    EXPECT_EQ(GetParamValue(7, 40, 0, true), 10);

    for (int program : {-1, 128, 1000}) {
        EXPECT_FALSE(SetParamValue(Inst(), 41, program, 50, true));
        EXPECT_FALSE(SetParamValue(Inst(), 300, program, 5, true));
        EXPECT_EQ(GetParamValue(Inst(), 41, program, true), 0);
        EXPECT_EQ(GetParamValue(Inst(), 300, program, true), 0);
    }

    InEffect(16, 0);
    EXPECT_FALSE(SetParamValue(Inst(), 21, 0, 5, true));
    EXPECT_FALSE(SetParamValue(Inst(), 682, 0, -1, true));
    EXPECT_EQ(GetParamValue(Inst(), 31, 0, true), -1);
    InEffect(-1, 1); // a variation without a chain is none
    EXPECT_FALSE(SetParamValue(Inst(), 680, 0, 3, true));
    EXPECT_EQ(GetParamValue(Inst(), 680, 0, true), -1);
    InEffect(2, 5); // a variation outside the chain: the chain's own settings
    EXPECT_TRUE(SetParamValue(Inst(), 34, 0, 4, true));
    EXPECT_EQ(Inst().chains[2].programs[3], 4);
    EXPECT_FALSE(SetParamValue(Inst(), 684, 0, -1, true));

    for (int current : {16, 100, -5}) {
        MetaChains().current = static_cast<int8_t>(current);
        EXPECT_FALSE(SetParamValue(Inst(), 181, 0, 2, true)) << current;
        EXPECT_EQ(GetParamValue(Inst(), 181, 0, true), -1) << current;
    }
}

TEST_F(ParamAccessTest, RowsWithoutDefinitionLeavePageLockAlone) {
    Inst().pageLock = 1;
    for (int mode : {1, 2, 3, 4}) {
        Inst().opMode = static_cast<int8_t>(mode);
        for (int index : {85, 92, 101, 105, 171}) {
            if (!IsEmptyRow(GetParamDef(Inst(), index))) continue;
            EXPECT_FALSE(SetParamValue(Inst(), index, 0, 0, true)) << mode << " " << index;
        }
    }
    EXPECT_EQ(Inst().pageLock, 1);
}

TEST_F(ParamAccessTest, OneEntryRangesStillReadTheirNone) {
    Bank(kBankNumChains, 1);
    Bank(kBankCurrentChain, -1);
    EXPECT_EQ(GetParamValue(Inst(), 11, 0, true), -1);
    MetaChains().count = 1;
    EXPECT_EQ(GetParamValue(Inst(), 185, 0, true), -1);
    Inst().pageCount = 0; // page row 0..-1 before the first page update
    Bank(kBankPatternPage, 2);
    EXPECT_TRUE(SetParamValue(Inst(), 61, 0, 3, true));
    EXPECT_EQ(GetParamValue(Inst(), 61, 0, true), 0);
}

TEST_F(ParamAccessTest, OffsetFormIsTheValueAboveTheMinimum) {
    Prog(kProgSwing, -50);
    EXPECT_EQ(GetParamValueOffset(Inst(), 55), 0);
    Bank(kBankMidiInChannel, 3);
    EXPECT_EQ(GetParamValueOffset(Inst(), 1), 4);
    SystemSettingsBlock().element[20] = IntAsWord(-300);
    EXPECT_EQ(GetParamValueOffset(Inst(), 720), 0);
    Inst().opMode = 3;
    Bank(kBankDrumVeloAmpValue, -3); // a factor keeps its signed byte
    EXPECT_EQ(GetParamValueOffset(Inst(), 87), -3);
}
