/*
 * Checks the rows the parameter look-up gives for an index: name, range, kind, value list and the
 * place where the value is stored. A row depends on the operation mode and on other values of the
 * instance, so the tests first set up a state and then look rows up. One test walks all indices
 * through many states and checks general rules, such as no two program or bank parameters sharing
 * a byte. Another compares chosen rows with expected ones, including rows for values out of range.
 * The others cover look-ups for a given mode, an unnamed row that still holds a value, the
 * repeated drum blocks and rows for a named chain variation.
 */
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "ModelFixture.h"
#include "model/ParamTable.h"

namespace {

// Entries of a text list before its first empty one.
int ListLength(int list) {
    // The bound is tested before the text, so a list with all its entries filled ends the loop
    // without a read past the last one.
    int n = 0;
    while (n < kValueListEntries && ValueListText(list, n)[0]) ++n;
    return n;
}

// Lists that show their first entry and numbers for the other values.
bool IsNoneThenNumbersList(int list) {
    return list == kListDashesThenNumbers || list == kListDashThenNumbers;
}

// Every state that changes which rows the look-up gives.
struct TableState {
    int mode, gateLaneMode, oneStringPoly, chuckMode, conditionInput;
};

std::string Describe(const TableState& s, int index) {
    // Failures come from deep inside nested loops, so the whole state and the index go into the
    // trace message.
    return "mode " + std::to_string(s.mode) + " gate " + std::to_string(s.gateLaneMode) + " poly " +
           std::to_string(s.oneStringPoly) + " chuck " + std::to_string(s.chuckMode) + " input " +
           std::to_string(s.conditionInput) + " index " + std::to_string(index);
}

} // namespace

using ParamTableTest = ModelTest;

TEST_F(ParamTableTest, EveryRowFitsItsRecordAndItsValueList) {
    std::vector<TableState> states;
    // 4 modes, 3 gate settings and 2 poly settings make 24 states. The chuck mode and the input
    // are derived from them to vary as well: gate 2 with poly 1 gives chuck 4 and input 1.
    for (int mode = 1; mode <= 4; ++mode)
        for (int gate = 0; gate <= 2; ++gate)
            for (int poly = 0; poly <= 1; ++poly)
                states.push_back({mode, gate, poly, gate + 2 * poly, gate - 1});
    // These two loops cover each condition input and each chuck mode once more in full, 16 and 5
    // states, since the loops above reach inputs -1..1 only and tie the chuck modes to the gate
    // settings.
    for (int input = -1; input <= 14; ++input) states.push_back({1, 0, 0, 0, input});
    for (int chuck = 0; chuck <= 4; ++chuck) states.push_back({4, 0, 0, chuck, -1});

    // Negative list numbers are outside the table of texts that ListLength can count, so for them
    // the test only checks that the number is one of these.
    const std::set<int> specialLists = {kListNoteName,    kListDrumKey,      kListNoteOrNone,
                                        kListNoteOrNone4, kListPitchClass,   kListChordType,
                                        kListSimpleChord, kListProgramCount, kListSkinName};
    for (const TableState& s : states) {
        // All five values are written in every round, so nothing of the state before carries over.
        Inst().opMode = static_cast<int8_t>(s.mode);
        Prog(kProgGateLaneMode, s.gateLaneMode);
        Prog(kProgOneStringPoly, s.oneStringPoly);
        Bank(kBankChuckStrumMode, s.chuckMode);
        // Sixteen chains and four pages give the rows limited by these counts a real range; with
        // no pages the page row would run from 0 to -1.
        Bank(kBankNumChains, 16);
        Inst().pageCount = 4;
        // Puts variation 0 of chain 0 in effect. The condition rows follow the variation in
        // effect, so the input set on the next line would otherwise not change them.
        InEffect(0, 0);
        Inst().chains[0].variations[0].conditions[0].input = static_cast<int8_t>(s.conditionInput);

        // Which index stores into which byte: no two indices may share one.
        std::map<std::pair<int, int>, int> owners;
        for (int index = 0; index < kParamCount; ++index) {
            const ParamInfo_t row = GetParamDef(Inst(), index);
            SCOPED_TRACE(Describe(s, index));
            // A length below the array size proves that a terminating zero lies inside the array,
            // so the name can be used as a C string.
            ASSERT_LT(strnlen(row.name, sizeof row.name), sizeof row.name);
            ASSERT_LT(strnlen(row.unit, sizeof row.unit), sizeof row.unit);
            ASSERT_GE(row.kind, kKindNone);
            ASSERT_LE(row.kind, kKindFloat9);
            // An empty row stores nothing, so its storage, offset and list are not looked at.
            if (IsEmptyRow(row)) continue;
            switch (row.storage) {
            case kStoreInstance: EXPECT_TRUE(row.offset == 0 || row.offset == 1); break;
            case kStoreProgram: EXPECT_LT(row.offset, kProgramSize); break;
            case kStoreBank:
            case kStoreBankMarked: EXPECT_LT(row.offset, kBankSize); break;
            case kStoreChain: EXPECT_LT(row.offset, 12); break;
            case kStoreGui: EXPECT_LT(row.offset, 7); break;
            case kStoreSetting:
            case kStoreControlMap: break;
            default: ADD_FAILURE() << "storage class " << int(row.storage);
            }
            // The checks above are mostly upper bounds, which a negative offset would pass; this
            // one closes the lower end for every storage class.
            EXPECT_GE(row.offset, 0);
            if (index <= kLastProgramParam && index != kParamPatternPage && row.storage != kStoreChain &&
                row.storage != kStoreSetting) {
                // Marked and plain bank rows live in the same record. They are counted as one, so
                // that a marked and a plain row on the same byte are noticed.
                const int record = row.storage == kStoreBankMarked ? int(kStoreBank) : int(row.storage);
                // When the place is taken, emplace keeps the first entry and returns it, so the
                // message can name the index that claimed the byte earlier.
                const auto [at, fresh] = owners.emplace(std::make_pair(record, int(row.offset)), index);
                EXPECT_TRUE(fresh) << "shares its byte with index " << at->second;
            }
            if (row.valueList > 0) {
                ASSERT_LE(row.valueList, kValueListCount);
                if (!IsNoneThenNumbersList(row.valueList)) {
                    // The list needs a text for each value from min to max: a range of -1..3 takes
                    // 3 + 1 + 1 = 5 entries.
                    EXPECT_GE(ListLength(row.valueList), row.max - row.min + 1) << "list " << row.valueList;
                }
            } else if (row.valueList < 0) {
                // A list number of 0 reaches neither branch: such a row shows plain numbers.
                EXPECT_TRUE(specialLists.count(row.valueList)) << "list " << row.valueList;
            }
        }
        // Every bank byte but the reserved one belongs to a parameter in every mode.
        for (int byte = 0; byte < kBankModePart - 1; ++byte)
            EXPECT_TRUE(owners.count({kStoreBank, byte}) || byte == kBankPatternPage) << "bank byte " << byte;
    }
}

TEST_F(ParamTableTest, RowsFollowTheModeAndTheInstanceState) {
    // The setup runs on a fixture that was just set up again, then the row of the index is
    // compared with the five values behind it.
    struct Case {
        const char* what;
        std::function<void(ModelTest&)> setup;
        int index;
        const char* name;
        int min, max, kind, list;
    };
    // Makes a setup that only sets the mode, for the cases that depend on nothing else.
    auto mode = [](int m) { return [m](ModelTest& t) { t.Inst().opMode = static_cast<int8_t>(m); }; };
    // Upper limits taken from a count are the count less one: five chains give -1..4, with -1 for
    // none, and no pages give 0..-1. Values out of range, as a bad file could hold, must end in a
    // bounded row: a chain count of 100 gives -1..15, and a semitone range of 40 gives -12..12.
    const Case cases[] = {
        {"mode 1 has nothing at 86", mode(1), kFirstModeParam, "", 0, 0, kKindByte, 0},
        {"mode 2 fixed input key", mode(2), FixedInputKeyParam(4), "Fixed input key 5", 0, 127, kKindByte,
         kListNoteOrNone},
        {"mode 2 ends at 90", mode(2), FixedInputKeyParam(kFixedInputKeyCount), "", 0, 0, kKindByte, 0},
        {"mode 3 drum row", mode(3), DrumParam(5, kDrumNote1), "Drum6: Note1", 0, 127, kKindByte,
         kListDrumKey},
        {"mode 3 drum roll", mode(3), DrumParam(5, kDrumRoll), "Drum6: Roll", -1, 3, kKindByte,
         kListDrumRoll},
        {"mode 3 factor", mode(3), kParamVeloAmpValue, "Velo amp: value", 0, 127, kKindFactor, 0},
        {"mode 4 guitar row", mode(4), GuitarParam(kGuitarCapo), "Guitar capo", 0, 12, kKindByte, 0},
        {"mode 4 factor", mode(4), GuitarParam(kGuitarVeloAmpValue), "Velo amp: value", 0, 127, kKindFactor,
         0},
        {"mode 4 ends at 100", mode(4), GuitarParam(kGuitarVeloAmpBaseVelocity) + 1, "", 0, 0, kKindByte, 0},
        {"unknown mode", mode(9), kParamSteps, "", 0, 0, kKindByte, 0},
        {"unknown mode keeps bank rows", mode(9), kParamChainQuantize, "Chain quantize", 0, 12, kKindByte,
         kListQuantize},
        {"page row, 17 steps",
         [](ModelTest& t) {
             // The page row follows pageCount and not the step count: 17 steps need two pages, so
             // the last page is 2 - 1 = 1.
             t.Inst().opMode = 3;
             t.Inst().pageCount = 2;
         },
         kParamPatternPage, "Page selected", 0, 1, kKindByte, kListOneToSixteen},
        {"page row, no pages yet", [](ModelTest&) {}, kParamPatternPage, "Page selected", 0, -1, kKindByte,
         kListOneToSixteen},
        {"five chains", [](ModelTest& t) { t.Bank(kBankNumChains, 5); }, kParamCurrentChain, "Current chain",
         -1, 4, kKindByte, kListNoneOrOneToSixteen},
        {"chain count from a bad file", [](ModelTest& t) { t.Bank(kBankNumChains, 100); }, kParamCurrentChain,
         "Current chain", -1, 15, kKindByte, kListNoneOrOneToSixteen},
        {"four meta-chains", [](ModelTest&) { MetaChains().count = 4; }, kParamCurMetaChain,
         "Current meta-chain", -1, 3, kKindByte, kListNoneOrOneToSixteen},
        {"chord type input: operator",
         [](ModelTest& t) {
             // Chain 2 with variation 1 is put in effect first, then its first condition gets
             // input 3. That cuts the operators to 0..1, against 0..5 when no variation is in
             // effect.
             t.InEffect(2, 1);
             t.Inst().chains[2].variations[1].conditions[0].input = 3;
         },
         kParamCondOperator1, "chainVar: operator 1", 0, 1, kKindByte, kListConditionOperator},
        {"chord type input: value",
         [](ModelTest& t) {
             // The same input also decides the value row, which now offers chord types from -1 to
             // 31 in place of plain numbers.
             t.InEffect(2, 1);
             t.Inst().chains[2].variations[1].conditions[0].input = 3;
         },
         kParamCondValueLo1, "chainVar: chord type", -1, 31, kKindByte, kListChordType},
        {"simple chord input, condition 2",
         [](ModelTest& t) {
             // Condition 2 has its own input, found at conditions[1], and it drives the rows whose
             // names end in 2.
             t.InEffect(2, 1);
             t.Inst().chains[2].variations[1].conditions[1].input = 4;
         },
         kParamCondValueHi2, "chainVar: simple chord", -1, 23, kKindByte, kListSimpleChord},
        {"no variation: operator free", [](ModelTest& t) { t.InEffect(2, -1); }, kParamCondOperator1,
         "chainVar: operator 1", 0, 5, kKindByte, kListConditionOperator},
        {"no variation: value row", [](ModelTest& t) { t.InEffect(2, -1); }, kParamCondValueMid1,
         "chainVar: no param", -1, -1, kKindByte, kListDashesThenNumbers},
        {"condition input from a bad file",
         [](ModelTest& t) {
             // An input of 50 is treated as if no variation were in effect: the value row is "no
             // param" with -1 as its only value.
             t.InEffect(2, 0);
             t.Inst().chains[2].variations[0].conditions[0].input = 50;
         },
         kParamCondValueHi1, "chainVar: no param", -1, -1, kKindByte, kListDashesThenNumbers},
        {"one-string lane, poly",
         [](ModelTest& t) {
             // The poly setting changes only the kind, from a single value to a bit set; range and
             // list are the same in the next case, which leaves it off.
             t.Inst().opMode = 4;
             t.Prog(kProgOneStringPoly, 1);
         },
         LaneParam(0, 8), "OneString_", -2, 6, kKindBitSet, kListOneString},
        {"one-string lane", mode(4), LaneParam(0, 8), "OneString_", -2, 6, kKindByte, kListOneString},
        {"guitar step type", mode(4), LaneParam(3, 6), "StepType_", -3, 4, kKindByte, kListGuitarStepType},
        {"drum lane", mode(3), LaneParam(5, 63), "DrumLane6_", 0, 7, kKindStepByte, kListDrumStep},
        {"gate lane mode 0", mode(1), LaneParam(4, 2), "GateStep_", -47, 80, kKindByte, 0},
        {"gate lane mode 1", [](ModelTest& t) { t.Prog(kProgGateLaneMode, 1); }, LaneParam(4, 2), "GateStep_",
         0, 16, kKindByte, 0},
        {"gate lane mode 2", [](ModelTest& t) { t.Prog(kProgGateLaneMode, 2); }, LaneParam(4, 63), "Chance_",
         0, 100, kKindByte, 0},
        {"gate lane mode 3", [](ModelTest& t) { t.Prog(kProgGateLaneMode, 3); }, LaneParam(4, 2), "GateStep_",
         -47, 80, kKindByte, 0},
        {"key select lane", mode(2), LaneParam(2, 10), "KeySelect_", -1, 5, kKindBitSet, kListKeySelect},
        {"semitone range 1", [](ModelTest& t) { t.Bank(kBankSemitoneRange, 1); }, LaneParam(0, 0),
         "ScaleStep_", 0, 12, kKindByte, 0},
        {"semitone range 2", [](ModelTest& t) { t.Bank(kBankSemitoneRange, 2); }, LaneParam(0, 63),
         "ScaleStep_", -7, 7, kKindByte, 0},
        {"semitone range 3", [](ModelTest& t) { t.Bank(kBankSemitoneRange, 3); }, LaneParam(0, 0),
         "ScaleStep_", 0, 7, kKindByte, 0},
        {"semitone range from a bad file", [](ModelTest& t) { t.Bank(kBankSemitoneRange, 40); },
         LaneParam(0, 0), "ScaleStep_", -12, 12, kKindByte, 0},
        {"chuck strum velocity",
         [](ModelTest& t) {
             // The row exists in mode 4 only, so the mode is set together with the chuck mode that
             // turns it into a velocity.
             t.Inst().opMode = 4;
             t.Bank(kBankChuckStrumMode, 3);
         },
         GuitarParam(kGuitarChuckStrumValue), "Chuck strum: velocity", 0, 127, kKindByte, 0},
        {"chuck strum mode from a bad file",
         [](ModelTest& t) {
             // A chuck mode of -9 falls back to the "none" row, whose only value is 0.
             t.Inst().opMode = 4;
             t.Bank(kBankChuckStrumMode, -9);
         },
         GuitarParam(kGuitarChuckStrumValue), "Chuck strum: none", 0, 0, kKindByte, kListChuckStrum},
        {"skin list known", [](ModelTest&) { SetSkinCount(5); }, kParamGuiSkin, "GUI_Skin", 0, 4, kKindByte,
         kListSkinName},
        {"skin list not known", [](ModelTest&) {}, kParamGuiSkin, "GUI_Skin", 0, 1, kKindByte, kListSkinName},
        {"unnamed setting", [](ModelTest&) {}, kParamCvAUnnamed, "", 0, 0, kKindNone, 0},
        {"unnamed system row", [](ModelTest&) {}, kLastSystemParam, "", 0, 0, kKindNone, 0},
        {"outside the index space", [](ModelTest&) {}, kParamCount, "", 0, 0, kKindByte, 0},
        {"negative index", [](ModelTest&) {}, -1, "", 0, 0, kKindByte, 0},
    };
    for (const Case& c : cases) {
        // Called by hand because the framework runs it once per test, not once per case. Without
        // it a setup would leak into later cases: the one that sets five skins is followed by one
        // that expects the skin list to be unknown.
        SetUp();
        c.setup(*this);
        const ParamInfo_t row = GetParamDef(Inst(), c.index);
        SCOPED_TRACE(c.what);
        EXPECT_STREQ(row.name, c.name);
        EXPECT_EQ(row.min, c.min);
        EXPECT_EQ(row.max, c.max);
        EXPECT_EQ(row.kind, c.kind);
        EXPECT_EQ(row.valueList, c.list);
    }
}

// What the editor builder reads for the boxes of a block shown in one mode only.
TEST_F(ParamTableTest, ARowLookedUpForAModeIsTheRowOfTheInstanceInThatMode) {
    // The instance stays in mode 1 but gets settings that shape rows of other modes, such as the
    // chuck mode and one-string poly of mode 4. The look-up has to take these from the instance
    // and only the mode from its argument.
    Inst().opMode = kModeArpeggiator;
    Bank(kBankChuckStrumMode, 2);
    Prog(kProgOneStringPoly, 1);
    Prog(kProgGateLaneMode, 2);
    // Copied after the settings above are made, so that the copy differs from the instance in its
    // mode alone.
    const auto inMode = std::make_unique<InstanceModel>(Inst());
    // Relies on the mode numbers being consecutive from the arpeggiator to the guitar mode.
    for (int mode = kModeArpeggiator; mode <= kModeGuitarStrum; ++mode) {
        inMode->opMode = static_cast<int8_t>(mode);
        for (int index = 0; index < kParamCount; ++index) {
            const ParamInfo_t row = GetParamDefInMode(Inst(), index, mode);
            const ParamInfo_t expected = GetParamDef(*inMode, index);
            // An assertion, so the first row that differs ends the test and names its mode and
            // index.
            ASSERT_TRUE(row.min == expected.min && row.max == expected.max && row.def == expected.def &&
                        row.storage == expected.storage && row.offset == expected.offset &&
                        row.kind == expected.kind && row.valueList == expected.valueList &&
                        std::strcmp(row.name, expected.name) == 0)
                << "mode " << mode << " index " << index;
        }
    }
    // Looking up a row for another mode must not leave the instance in that mode.
    EXPECT_EQ(Inst().opMode, kModeArpeggiator);
}

TEST_F(ParamTableTest, UnnamedRowAt80HoldsAValueInBankByte40) {
    const ParamInfo_t row = GetParamDef(Inst(), kParamBankByte40);
    EXPECT_STREQ(row.name, "");
    EXPECT_EQ(row.min, -7);
    EXPECT_EQ(row.max, 7);
    EXPECT_EQ(row.storage, kStoreBank);
    EXPECT_EQ(row.offset, 40);
    // An empty name alone does not make a row empty. This one has a range of -7..7 and a byte in
    // the bank, so code that skips rows by their name would lose its value.
    EXPECT_FALSE(IsEmptyRow(row));
}

TEST_F(ParamTableTest, DrumLanesRepeatTheFirstLanesBlock) {
    Inst().opMode = 3;
    for (int lane = 0; lane < 6; ++lane) {
        SCOPED_TRACE(lane);
        // The note bytes of a lane lie ten apart in the program: lane 0 starts at 31 and lane 5 at
        // 81.
        EXPECT_EQ(GetParamDef(Inst(), DrumParam(lane, kDrumNote1)).offset, 31 + 10 * lane);
        // The active flags are not part of the program block. They sit side by side in the bank,
        // 50..55, and the roll bytes follow directly at 56..61.
        EXPECT_EQ(GetParamDef(Inst(), DrumParam(lane, kDrumActive)).offset, 50 + lane); // bank
        EXPECT_EQ(GetParamDef(Inst(), DrumParam(lane, kDrumActive)).storage, kStoreBank);
        EXPECT_EQ(GetParamDef(Inst(), DrumParam(lane, kDrumTriggerChance)).offset, 36 + 10 * lane);
        EXPECT_EQ(GetParamDef(Inst(), DrumParam(lane, kDrumDynamicsOn)).offset, 39 + 10 * lane);
        EXPECT_EQ(GetParamDef(Inst(), DrumParam(lane, kDrumDynamicsOn)).step, 0);
        EXPECT_EQ(GetParamDef(Inst(), DrumParam(lane, kDrumRoll)).offset, 56 + lane); // bank
        // Roll is the last row of a lane's block, so the index after it has to be empty.
        EXPECT_TRUE(IsEmptyRow(GetParamDef(Inst(), DrumParam(lane, kDrumRoll) + 1)));
    }
    // The first five defaults are the notes of lane 0, the other five those of lane 1.
    const int noteDefaults[] = {42, 41, 0, 0, 0, 44, 46, 45, 43, 0};
    // i / 5 picks the lane and i % 5 the note: i = 6 gives lane 1 and its second note, with the
    // default 46. This needs the five note numbers of a lane to be consecutive.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(GetParamDef(Inst(), DrumParam(i / 5, kDrumNote1 + i % 5)).def, noteDefaults[i]);
}

TEST_F(ParamTableTest, ChainVariationRowsFollowTheNamedVariation) {
    ChainRecord& chain = Inst().chains[4];
    // Input 12 makes the middle value of condition 2 a lowest velocity; the -5 below is no valid
    // input and must not change the row.
    chain.variations[2].conditions[1].input = 12;
    chain.variations[0].conditions[1].input = -5;
    // Only the first case names a variation with a usable input. The others fall back to the
    // general name: no variation, the input of -5, variation 3, and the chains 16 and -1 on either
    // side of the valid range.
    const struct {
        int chain, variation;
        const char* name;
    } cases[] = {
        {4, 2, "chainVar: lowest velo"}, {4, -1, "chainVar: valueMid 2"}, {4, 0, "chainVar: valueMid 2"},
        {4, 3, "chainVar: valueMid 2"},  {16, 2, "chainVar: valueMid 2"}, {-1, 2, "chainVar: valueMid 2"},
    };
    for (const auto& c : cases) {
        // The chain and variation are passed in, so the row does not depend on what is in effect
        // in the instance and the test needs no InEffect call.
        const ParamInfo_t row = GetChainVarParamDef(Inst(), kParamCondValueMid2, c.chain, c.variation);
        EXPECT_STREQ(row.name, c.name) << c.chain << "/" << c.variation;
    }
    // The step changes together with the name, which shows that the whole row was replaced and not
    // just its text.
    EXPECT_EQ(GetChainVarParamDef(Inst(), kParamCondValueMid2, 4, 2).step, 64);
    // The input row is the one that makes the choice, so it keeps its own name whatever input is
    // stored.
    EXPECT_STREQ(GetChainVarParamDef(Inst(), kParamCondInput2, 4, 2).name, "chainVar: input 2");
}
