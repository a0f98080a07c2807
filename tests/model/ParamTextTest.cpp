/*
 * Checks the conversion between parameter values and their texts in both directions: what a
 * control shows, what a typed text is read as, and what a parameter is called. Most tests walk a
 * table, put the fixture into the state a row asks for, call the formatter or parser and compare
 * the result. That state is spread over the instance (mode, bank, program and step bytes) and over
 * settings and meta-chains reached through free functions, so a setup has to run before the text
 * is requested. The larger tables run SetUp() again for each row, because the same index can have
 * another meaning, range or name once the mode or a neighbouring byte changes.
 */
#include <clocale>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "model/ParamAccess.h"
#include "model/ParamTable.h"
#include "model/ParamText.h"

namespace {

using StateSetup = std::function<void(ModelTest&)>;

// Here v is the distance from the row's minimum, not the stored value: for a row starting at -24,
// v = 0 asks for the text of -24. Callers therefore run v from 0 to max - min.
std::string ValueText(const InstanceModel& instance, int index, int v, bool unit) {
    char text[64];
    FormatParamValue(instance, index, text, sizeof text, v, unit);
    return text;
}

// Unlike ValueText(), takes no value: the text comes from what the instance or the settings hold
// at the moment of the call, so the state must be set first.
std::string ControlText(const InstanceModel& instance, int index) {
    char text[64];
    ParamControlText(instance, index, text, sizeof text);
    return text;
}

// Gives a setup that changes only the operating mode, for rows that need no other state.
StateSetup Mode(int mode) {
    return [mode](ModelTest& t) { t.Inst().opMode = static_cast<int8_t>(mode); };
}

} // namespace

using ParamTextTest = ModelTest;

// What a control shows for the value a parameter holds.
TEST_F(ParamTextTest, ControlsShowTheirValues) {
    // One row: setup prepares the fixture, index picks the parameter, text is the exact expected
    // control text, and what labels a failure.
    struct Case {
        const char* what;
        StateSetup setup;
        int index;
        const char* text;
    };
    // The inner lambdas capture by value because they are stored in the table and run later, when
    // the arguments of these helpers no longer exist. A capture by reference would dangle.
    auto bank = [](int offset, int value) { return [=](ModelTest& t) { t.Bank(offset, value); }; };
    auto prog = [](int offset, int value) { return [=](ModelTest& t) { t.Prog(offset, value); }; };
    // The layout of the bank bytes depends on the mode: the velocity factor is read from offset 47
    // in mode 3 but from offset 46 in mode 4. Mode and byte therefore have to be set as a pair.
    auto modeBank = [](int mode, int offset, int value) {
        return [=](ModelTest& t) {
            t.Inst().opMode = static_cast<int8_t>(mode);
            t.Bank(offset, value);
        };
    };
    // The gate lane mode decides how the steps of lane 4 are read. With 0 a step is a length (16
    // shows as 2.00), with 1 a ratchet count (5 shows as 5), with 2 a chance (100 shows as A).
    auto step = [](int mode, int gateLaneMode, int index, int value) {
        return [=](ModelTest& t) {
            t.Inst().opMode = static_cast<int8_t>(mode);
            t.Prog(kProgGateLaneMode, gateLaneMode);
            t.Step(index, value);
        };
    };
    // An entry holds a chain, a program or nothing in one signed byte. From 0 up it is a chain
    // counted from 1, so 4 gives C5; -1 is no entry; from -2 down it is a program numbered -entry
    // - 1, so -11 gives P10. The current meta-chain is set to 0 because the parameter shows the
    // entries of the current one.
    auto meta = [](int entry) {
        return [=](ModelTest&) {
            MetaChains().current = 0;
            MetaChains().entries[0][0] = static_cast<int8_t>(entry);
        };
    };
    // Program byte 31 holds the first drum's note in mode 3, but not as a plain note number. 0 is
    // none, 3 is key k3, and 42 shows as C1, which is note 36 when 60 is C3, so notes sit 6 higher
    // in the byte.
    auto drumNote = [](int note) {
        return [=](ModelTest& t) {
            t.Inst().opMode = 3;
            t.Prog(31, note);
        };
    };
    // Sets the chain that sounds and the chain that is selected apart from each other. Both count
    // from 0 here and from 1 in the text, so playing(2, 4) gives "3 > 5". When they are equal only
    // one number is shown, and a negative playing chain shows as "---".
    auto playing = [](int chain, int selected) {
        return [=](ModelTest& t) {
            t.Bank(kBankNumChains, 16);
            t.InEffect(chain, -1);
            t.Bank(kBankCurrentChain, selected);
        };
    };
    // Stored and shown numbers often differ. The program count is stored 8 lower, so 120 shows as
    // 128. Factors are the byte divided by 64, so 32 gives 0.50, but the top value 127 has to show
    // 2.00 although 127 / 64 is about 1.98.
    const Case cases[] = {
        {"program count", bank(kBankNumPrograms, 120), kParamNumPrograms, "128"},
        {"programs count from 1", bank(kBankCurrentProgram, 0), kParamCurrentProgram, "1"},
        {"any channel", bank(kBankMidiInChannel, -1), kParamMidiInChannel, "any"},
        {"channel from list", bank(kBankMidiInChannel, 3), kParamMidiInChannel, "4"},
        {"semitones from list", bank(kBankMasterTranspSemi, 3), kParamMasterTranspSemi, "+3"},
        {"gate has a unit", prog(kProgGate, 90), kParamGate, "90 %"},
        {"swing is signed", prog(kProgSwing, 10), kParamSwing, "+10 %"},
        {"factor at half", modeBank(3, 47, 32), kParamVeloAmpValue, "0.50"},
        {"factor at one", modeBank(3, 47, 64), kParamVeloAmpValue, "1.00"},
        {"factor at the top", modeBank(4, 46, 127), GuitarParam(kGuitarVeloAmpValue), "2.00"},
        {"gate step 16", step(1, 0, LaneParam(4, 2), 16), LaneParam(4, 2), "2.00"},
        {"gate step 64", step(1, 0, LaneParam(4, 2), 64), LaneParam(4, 2), "16.0"},
        {"gate step -47", step(2, 0, LaneParam(4, 2), -47), LaneParam(4, 2), "0.13"},
        {"gate step 0", step(1, 0, LaneParam(4, 2), 0), LaneParam(4, 2), "-"},
        {"gate step, ratchet counts", step(1, 1, LaneParam(4, 2), 5), LaneParam(4, 2), "5"},
        {"chance 100", step(1, 2, LaneParam(4, 2), 100), LaneParam(4, 2), "A"},
        {"chance 40", step(1, 2, LaneParam(4, 2), 40), LaneParam(4, 2), "40"},
        {"scale step", step(1, 0, LaneParam(0, 8), 3), LaneParam(0, 8), "+3"},
        {"step type from list", step(1, 0, LaneParam(3, 6), 2), LaneParam(3, 6), "Rst"},
        {"meta entry chain", meta(4), kParamMetaChainI1, "C5"},
        {"meta entry none", meta(-1), kParamMetaChainI1, "-"},
        {"meta entry program 1", meta(-2), kParamMetaChainI1, "P1"},
        {"meta entry program 10", meta(-11), kParamMetaChainI1, "P10"},
        {"drum note", drumNote(42), DrumParam(0, kDrumNote1), "C1"},
        {"drum key", drumNote(3), DrumParam(0, kDrumNote1), "k3"},
        {"drum note none", drumNote(0), DrumParam(0, kDrumNote1), "-"},
        {"drum step", step(3, 0, LaneParam(0, 8), 0x45), LaneParam(0, 8), "n5"},
        {"palm mute note", modeBank(4, 48, 61), GuitarParam(kGuitarPalmMuteNote), "C3"},
        {"palm mute note none", Mode(4), GuitarParam(kGuitarPalmMuteNote), "---"},
        {"chain 3 plays, chain 5 waits", playing(2, 4), kParamCurrentChain, "3 > 5"},
        {"the selected chain plays", playing(4, 4), kParamCurrentChain, "5"},
        {"a direct program plays", playing(-4, 4), kParamCurrentChain, "--- > 5"},
        {"variation waits",
         [](ModelTest& t) {
             // Chain 1 with its first variation is in effect while variation index 2 is stored,
             // which gives "1 > 3" in the same playing-then-waiting form as the chains.
             t.InEffect(1, 0);
             t.Bank(kBankChainVariation, 2);
         },
         kParamChainVariation, "1 > 3"},
        {"operator in range",
         [](ModelTest& t) {
             // The condition rows show the conditions of the chain and variation in effect, so
             // InEffect() must name the same pair that is written on the next line.
             t.InEffect(1, 0);
             t.Inst().chains[1].variations[0].conditions[0].op = 4;
         },
         kParamCondOperator1, "[]"},
        {"operator not equal",
         [](ModelTest& t) {
             t.InEffect(1, 0);
             t.Inst().chains[1].variations[0].conditions[0].op = 1;
         },
         kParamCondOperator1, "!="},
        {"chuck strum velocity low",
         [](ModelTest& t) {
             // Bank byte 50 picks the kind of chuck strum condition and byte 51 holds its value.
             // Kind 3 is a velocity limit whose direction follows from the value: 20 reads as an
             // upper limit, 70 as a lower one.
             t.Inst().opMode = 4;
             t.Bank(50, 3);
             t.Bank(51, 20);
         },
         GuitarParam(kGuitarChuckStrumValue), "<= 20"},
        {"chuck strum velocity high",
         [](ModelTest& t) {
             t.Inst().opMode = 4;
             t.Bank(50, 3);
             t.Bank(51, 70);
         },
         GuitarParam(kGuitarChuckStrumValue), ">= 70"},
        {"chuck strum octave",
         [](ModelTest& t) {
             // With kind 2 the same byte 51 is a signed octave, so the text changes its form and
             // unit while the index stays the same.
             t.Inst().opMode = 4;
             t.Bank(50, 2);
             t.Bank(51, -2);
         },
         GuitarParam(kGuitarChuckStrumValue), "-2 oct."},
        {"tempo", [](ModelTest&) { SetSettingFloat(kParamTempo, 130.0f); }, kParamTempo, "130.00 bpm"},
        {"clock shift", [](ModelTest&) { SystemSettingsBlock().element[20] = IntAsWord(-25); }, 720,
         "-25 ms"},
        {"no text form", [](ModelTest&) {}, kParamCvAUnnamed, ""},
        {"skin without a skin list", [](ModelTest&) {}, kParamGuiSkin, "n/a"},
        {"skin by name",
         [](ModelTest&) {
             // Without a skin list the control shows "n/a", as the row before expects, so count
             // and name source are both supplied here. The source returns a name for skin 1 only,
             // so a wrong index cannot pass.
             SetSkinCount(3);
             SetSkinNameSource([](int skin) { return skin == 1 ? "Night" : nullptr; });
             GuiSettingsBlock().skinIndex = 1;
         },
         kParamGuiSkin, "Night"},
        {"scale from list", [](ModelTest&) { GuiSettingsBlock().guiScaleIndex = -3; }, kParamGuiScale,
         "system"},
    };
    for (const Case& c : cases) {
        // Google Test runs SetUp() once per test, not once per row. The row "palm mute note none"
        // relies on this call: the row before it stores 61 in byte 48, which would otherwise show
        // as C3 instead of "---".
        SetUp();
        c.setup(*this);
        EXPECT_EQ(ControlText(Inst(), c.index), c.text) << c.what;
    }
}

// Values stored by older files or sent by the unit may lie outside their row or list.
TEST_F(ParamTextTest, ValuesOutsideTheirListsShowAsNumbers) {
    // The value fields of a condition are shown according to its input, so the loop changes input
    // and value together through one reference.
    InEffect(0, 0);
    ChainCondition& c = Inst().chains[0].variations[0].conditions[0];
    // Inputs 3, 4 and 1 look the value up in a list and fall back to the number past its end,
    // while -1 stays "---". Input 0 reads a note: 100 is E6, four semitones above C6 at 96, and
    // -100 is no note at all.
    const struct {
        int input, value;
        const char* text;
    } cases[] = {
        {3, 50, "50"}, {4, 30, "30"}, {1, 20, "20"}, {1, -1, "---"}, {0, 100, "E6"}, {0, -100, "-100"},
    };
    for (const auto& k : cases) {
        c.input = static_cast<int8_t>(k.input);
        c.valueLo = static_cast<int8_t>(k.value);
        EXPECT_EQ(ControlText(Inst(), kParamCondValueLo1), k.text) << k.input << " " << k.value;
    }
    Prog(kProgFixedKey, -100);
    EXPECT_EQ(ControlText(Inst(), kParamFixedKey), "-100");
    // Notes end at 127, so 200 has no name and comes out as digits.
    char text[16];
    NoteName(200, text, sizeof text);
    EXPECT_STREQ(text, "200");
}

TEST_F(ParamTextTest, NotesFollowTheOctaveNumbering) {
    // The octave is note / 12 - 2 plus the numbering: 127 / 12 is 10 with remainder 7, which gives
    // G8 with numbering 0 and G10 with numbering 2. The unknown numbering 7 behaves like 0.
    const struct {
        int numbering, note;
        const char* text;
    } cases[] = {
        {0, 60, "C3"}, {1, 60, "C4"}, {2, 60, "C5"}, {0, 127, "G8"}, {2, 127, "G10"},
        {0, 0, "C-2"}, {1, 0, "C-1"}, {2, 0, "C0"},  {0, 66, "F#3"}, {7, 60, "C3"},
    };
    for (const auto& c : cases) {
        GuiSettingsBlock().octaveNumbering = c.numbering;
        char text[8];
        NoteName(c.note, text, sizeof text);
        EXPECT_STREQ(text, c.text);
        // Reading depends on the same setting: C5 means 60 only while the numbering is 2, so the
        // text is matched before the next row changes it.
        EXPECT_EQ(MatchParamText(Inst(), kParamFixedKey, c.text), c.note) << c.text;
    }
}

TEST_F(ParamTextTest, BitSetStepsShowTheFirstValueOrAllOfThem) {
    // Each set bit stands for one value of the lane. 0x14 has bits 2 and 4, which are k1 and k3;
    // the compact form shows the lowest one and a star for the rest. In the octave lane bit 3 is
    // octave 0, so 0x24 (bits 2 and 5) gives -1 and +2, and octave 0 alone is "-" in compact form
    // but "0" in full.
    const struct {
        int mode, index, bits;
        const char* compact;
        const char* full;
    } cases[] = {
        {1, LaneParam(2, 10), 0x14, "k1*", "k1,k3"},         {1, LaneParam(2, 10), 0x01, "Fix", "Fix"},
        {1, LaneParam(2, 10), 0x17, "Fix*", "Fix,Rt,k1,k3"}, {1, LaneParam(1, 4), 0x08, "-", "0"},
        {1, LaneParam(1, 4), 0x24, "-1*", "-1,+2"},          {4, LaneParam(0, 0), 0x00, "-", "-"},
        {4, LaneParam(0, 0), 0x0C, "s1*", "s1,s2"},          {4, LaneParam(0, 0), 0x81, "5th*", "5th,s6"},
    };
    for (const auto& c : cases) {
        SetUp();
        Inst().opMode = static_cast<int8_t>(c.mode);
        Prog(kProgOneStringPoly, 1);
        Step(c.index, c.bits);
        char text[64];
        ParamValueToText(Inst(), c.index, text, sizeof text, false);
        EXPECT_STREQ(text, c.compact) << c.index << " " << c.bits;
        ParamValueToText(Inst(), c.index, text, sizeof text, true);
        EXPECT_STREQ(text, c.full) << c.index << " " << c.bits;
        // Controls use the compact form, so this must agree with the call that passed false.
        EXPECT_EQ(ControlText(Inst(), c.index), c.compact);
    }
    // With its unit, a bit set shows its values too, not the bits read as one value.
    SetUp();
    Step(LaneParam(2, 10), 0x04);
    char text[64];
    ParamValueToTextUnit(Inst(), LaneParam(2, 10), text, sizeof text);
    EXPECT_STREQ(text, "k1");
}

TEST_F(ParamTextTest, FloatSettingsHaveTheirWidthByKind) {
    // Whole digits are padded with zeros to a width that belongs to the kind of setting, and a
    // minus sign comes on top of it: 12 ms gives 012, -7 mV gives -007.
    const struct {
        int index;
        float value;
        const char* text;
    } cases[] = {
        {kParamTempo, 130.0f, "130.00 bpm"},      {kParamCvAGainAdj, 99.5f, "099.50 %"},
        {kParamCvBGateVOff, 5.0f, "5.0 V"},       {kParamCvBGateVOff, -2.5f, "-2.5 V"},
        {kParamCvAPBendRange, 2.0f, "2.00 semi"}, {kParamSyncThreshold, -1.0f, "-1.0 V"},
        {kParamCvAPorta, 12.0f, "012 ms"},        {kParamCvAZeroShift, -7.0f, "-007 mV"},
    };
    for (const auto& c : cases) {
        // If the setting were refused, the text below would describe some older value, so the test
        // stops here.
        ASSERT_TRUE(SetSettingFloat(c.index, c.value));
        char text[64];
        ParamValueToTextUnit(Inst(), c.index, text, sizeof text);
        EXPECT_STREQ(text, c.text);
        // The shown text goes straight back in: unit and leading zeros must be accepted, and 012
        // must be read as decimal 12.
        const std::optional<float> typed = ParseSettingFloat(c.index, c.text);
        ASSERT_TRUE(typed.has_value()) << c.text;
        EXPECT_FLOAT_EQ(*typed, c.value);
    }
    // value_or(0) turns a failed parse into 0, which then fails the comparison without reading an
    // empty optional.
    EXPECT_FLOAT_EQ(ParseSettingFloat(kParamTempo, "119.5").value_or(0), 119.5f);
    EXPECT_FLOAT_EQ(ParseSettingFloat(kParamTempo, "+90").value_or(0), 90.0f);
    EXPECT_FALSE(ParseSettingFloat(kParamTempo, "fast").has_value());
    EXPECT_FALSE(ParseSettingFloat(kParamTempo, "").has_value());
    // Number parsers of the C library accept "nan" and turn 1e999 into infinity. Neither may reach
    // a setting, so both have to count as no value.
    EXPECT_FALSE(ParseSettingFloat(kParamTempo, "nan").has_value());
    EXPECT_FALSE(ParseSettingFloat(kParamTempo, "1e999").has_value());
    // The text is a valid number here; it is the index that gets refused.
    EXPECT_FALSE(ParseSettingFloat(kParamInstance, "3").has_value());
}

TEST_F(ParamTextTest, NumbersUseAPointWhateverTheLocale) {
    // The string returned by setlocale() may be overwritten by the next call, so it is copied
    // before any switch.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    bool switched = false;
    // Locale names differ between systems and setlocale() returns null for one that is not
    // installed, so several spellings are tried until one works.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_ALL, name)) {
            switched = true;
            break;
        }
    // Failed setlocale() calls leave the locale as it was, so nothing has to be restored before
    // skipping.
    if (!switched) GTEST_SKIP() << "no locale with a decimal comma installed";
    SetSettingFloat(kParamTempo, 128.5f);
    Inst().opMode = 3;
    Bank(47, 32);
    // The results are collected first and compared after the locale is back, because the locale
    // belongs to the whole process and would otherwise also affect the checks and later tests.
    const std::string tempo = ControlText(Inst(), kParamTempo);
    const std::string factor = ControlText(Inst(), kParamVeloAmpValue);
    // A parser that follows the locale would expect a comma, stop at the point and return 99.
    const std::optional<float> typed = ParseSettingFloat(kParamTempo, "99.25 bpm");
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(tempo, "128.50 bpm");
    EXPECT_EQ(factor, "0.50");
    EXPECT_FLOAT_EQ(typed.value_or(0), 99.25f);
}

TEST_F(ParamTextTest, TypedTextsGiveTheValueTheyName) {
    EXPECT_EQ(ParamTextToValue(Inst(), kParamGate, "90 %"), 90);
    EXPECT_EQ(ParamTextToValue(Inst(), kParamGate, "90"), 90);
    EXPECT_EQ(ParamTextToValue(Inst(), kParamFixedKey, "C3"), 60);
    // Words from a parameter's list give the value they stand for, which need not be their
    // position: "any" is -1 and "none" is 0.
    EXPECT_EQ(ParamTextToValue(Inst(), kParamMidiInChannel, "any"), -1);
    EXPECT_EQ(ParamTextToValue(Inst(), kParamMasterTranspSemi, "none"), 0);
    EXPECT_EQ(ParamTextToValue(Inst(), kParamSwing, "-20 %"), -20);
    // A text that names no value: 0 from the plain form, nothing from the checked one.
    EXPECT_EQ(ParamTextToValue(Inst(), kParamGate, "loud"), 0);
    // The plain form cannot tell a text for 0 from a text that names nothing; the checked form
    // can, and it treats a null pointer like an empty text.
    EXPECT_FALSE(MatchParamText(Inst(), kParamGate, "loud").has_value());
    EXPECT_FALSE(MatchParamText(Inst(), kParamGate, "").has_value());
    EXPECT_FALSE(MatchParamText(Inst(), kParamGate, nullptr).has_value());
    // Integer and float settings also take a plain number.
    EXPECT_EQ(MatchParamText(Inst(), kParamGuiScalePercent, "150"), 150);
    EXPECT_EQ(MatchParamText(Inst(), kParamTempo, "130.00 bpm"), 130);
    // The result is a whole number, and -2.5 has to become -3: the fraction is not simply cut off,
    // which would give -2.
    EXPECT_EQ(MatchParamText(Inst(), kParamCvBGateVOff, "-2.5 V"), -3);
}

// For a sample of rows of every kind and list: a value's text names that value again.
TEST_F(ParamTextTest, ValueTextsReadBackAsTheirValues) {
    struct Case {
        const char* what;
        StateSetup setup;
        int index;
    };
    // The input decides which list the value rows use, for example chord types for 3 and pitch
    // classes for 1, so one row index can be tested with several lists.
    auto conditionInput = [](int input) {
        return [=](ModelTest& t) {
            t.InEffect(0, 0);
            t.Inst().chains[0].variations[0].conditions[0].input = static_cast<int8_t>(input);
        };
    };
    // The loop calls setup for each row, and calling an empty std::function throws, so rows
    // without a setup get this one that does nothing.
    auto none = [](ModelTest&) {};
    const Case cases[] = {
        {"list 1", none, kParamMidiInChannel},
        {"list 28", none, kParamArpState},
        {"program count", none, kParamNumPrograms},
        {"program number", none, kParamCurrentProgram},
        {"current chain", [](ModelTest& t) { t.Bank(kBankNumChains, 16); }, kParamCurrentChain},
        {"next chain", [](ModelTest& t) { t.InEffect(0, -1); }, kParamNextChain},
        {"sequence program", [](ModelTest& t) { t.InEffect(0, -1); }, kParamChainProg1},
        {"gate with unit", none, kParamGate},
        {"sync", none, kParamSync},
        {"note", none, kParamFixedKey},
        {"signed list", none, kParamMasterTranspSemi},
        {"signed number", none, kParamSwing},
        {"factor", Mode(3), kParamVeloAmpValue},
        {"drum key", Mode(3), DrumParam(0, kDrumNote1)},
        {"drum roll", Mode(3), DrumParam(0, kDrumRoll)},
        {"palm mute channel", Mode(4), GuitarParam(kGuitarPalmMuteChannel)},
        {"chuck strum velocity",
         [](ModelTest& t) {
             t.Inst().opMode = 4;
             t.Bank(50, 3);
         },
         GuitarParam(kGuitarChuckStrumValue)},
        {"fixed input key", Mode(2), FixedInputKeyParam(0)},
        {"meta entry", [](ModelTest&) { MetaChains().current = 0; }, kParamMetaChainI1},
        {"current meta-chain", [](ModelTest&) { MetaChains().count = 16; }, kParamCurMetaChain},
        {"condition input", conditionInput(-1), kParamCondInput1},
        {"condition operator", conditionInput(-1), kParamCondOperator1},
        {"chord type", conditionInput(3), kParamCondValueLo1},
        {"simple chord", conditionInput(4), kParamCondValueMid1},
        {"pitch class", conditionInput(1), kParamCondValueHi1},
        {"input key", conditionInput(0), kParamCondValueLo1},
        {"instance", none, kParamInstance},
        {"clock source", none, kParamClockSource},
        {"clock shift", none, kParamClockShift},
        {"unit 0V key", none, kParamCvA0VKey},
        {"octave numbering", none, kParamUnitOctaveNumbering},
        {"gui scale", none, kParamGuiScale},
        {"scale step", none, LaneParam(0, 8)},
        {"octave step", none, LaneParam(1, 4)},
        {"key select step", none, LaneParam(2, 10)},
        {"step type", none, LaneParam(3, 6)},
        {"gate step", none, LaneParam(4, 2)},
        {"chance", [](ModelTest& t) { t.Prog(kProgGateLaneMode, 2); }, LaneParam(4, 2)},
        {"velocity step", none, LaneParam(5, 8)},
        {"drum step", Mode(3), LaneParam(1, 44)},
        {"one-string step", Mode(4), LaneParam(0, 0)},
        {"guitar step type", Mode(4), LaneParam(3, 6)},
    };
    for (const Case& c : cases) {
        // Note texts change with the octave numbering, so each row is read back under all three.
        for (int numbering = 0; numbering <= 2; ++numbering) {
            SetUp();
            c.setup(*this);
            GuiSettingsBlock().octaveNumbering = numbering;
            // The row is fetched after the setup because its range can depend on the state just
            // prepared.
            const ParamInfo_t row = GetParamDef(Inst(), c.index);
            std::vector<std::string> texts;
            for (int v = 0; v <= row.max - row.min; ++v)
                texts.push_back(ValueText(Inst(), c.index, v, false));
            // Some rows give several values the same text. With the texts A, A, B the set holds 2
            // entries against 3 texts, and then the exact value cannot be demanded back, only one
            // that shows the same text.
            const bool unique = std::set<std::string>(texts.begin(), texts.end()).size() == texts.size();
            for (int v = 0; v <= row.max - row.min; ++v) {
                SCOPED_TRACE(std::string(c.what) + " " + texts[size_t(v)]);
                const std::optional<int32_t> back = MatchParamText(Inst(), c.index, texts[size_t(v)].c_str());
                // Stops at the first text that cannot be read, since *back on an empty optional is
                // undefined.
                ASSERT_TRUE(back.has_value());
                // MatchParamText() returns the value itself while ValueText() takes the distance
                // from the minimum, hence the subtraction.
                EXPECT_EQ(ValueText(Inst(), c.index, *back - row.min, false), texts[size_t(v)]);
                if (unique) {
                    EXPECT_EQ(*back, row.min + v);
                }
            }
        }
    }
}

TEST_F(ParamTextTest, NamesCarryTheStepOrTheReservedText) {
    // Steps and drum lanes count from 1 in names, so step 63 is "_64" and lane 2 is "DrumLane3".
    // Reserved rows carry their number with three digits.
    const struct {
        int mode, index;
        const char* name;
    } cases[] = {
        {1, LaneParam(0, 0), "ScaleStep_01"},
        {1, LaneParam(0, 63), "ScaleStep_64"},
        {3, LaneParam(2, 0), "DrumLane3_01"},
        {1, kFirstModeParam, "- reserved - (086)"},
        {1, kParamBankByte40, "- reserved - (080)"},
        {4, GuitarParam(kGuitarChuckStrumValue), "Chuck strum: none"},
        {1, kParamPatternPage, "Page selected"},
        {1, kParamArpState, "ARP State"},
    };
    for (const auto& c : cases) {
        // The mode belongs to the name: lane 0 is a scale lane in mode 1, while in mode 3 lanes
        // are named as drum lanes.
        Inst().opMode = static_cast<int8_t>(c.mode);
        char name[64];
        GetParamName(Inst(), c.index, name, sizeof name);
        EXPECT_STREQ(name, c.name);
    }
}

TEST_F(ParamTextTest, LongTextsAreCutAtACharacterBoundary) {
    char text[8];
    // The filler makes a write past the given size visible: with size 6 the text may use bytes 0
    // to 5, so byte 6 must still be x.
    std::memset(text, 'x', sizeof text);
    Bank(kBankOutOfRangeKeys, 2);
    ParamControlText(Inst(), kParamOutOfRangeKeys, text, 6);
    EXPECT_STREQ(text, "pass ");
    EXPECT_EQ(text[6], 'x');

    SetSkinCount(2);
    // The third letter takes two bytes in UTF-8, C3 BC, so a cut by bytes could leave half a
    // character.
    SetSkinNameSource([](int) { return "Gr\xC3\xBCn"; });
    // Size 4 leaves three bytes beside the terminator, room for G, r and only the first half of
    // the next letter, so that letter is dropped whole. With size 5 it fits.
    ParamControlText(Inst(), kParamGuiSkin, text, 4);
    EXPECT_STREQ(text, "Gr");
    ParamControlText(Inst(), kParamGuiSkin, text, 5);
    EXPECT_STREQ(text, "Gr\xC3\xBC");
    // With size 0 there is no room even for the terminator, so the buffer must keep the text of
    // the call before.
    ParamControlText(Inst(), kParamGuiSkin, text, 0);
    EXPECT_STREQ(text, "Gr\xC3\xBC");
}
