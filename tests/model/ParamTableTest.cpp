#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "ModelFixture.h"
#include "model/ParamTable.h"

namespace {

// Entries of a text list before its first empty one.
int ListLength(int list) {
    int n = 0;
    while (n < kValueListEntries && ValueListText(list, n)[0]) ++n;
    return n;
}

// Lists that show their first entry and numbers for the other values.
bool IsNoneThenNumbersList(int list) {
    return list == 3 || list == 17;
}

// Every state that changes which rows the look-up gives.
struct TableState {
    int mode, gateLaneMode, oneStringPoly, chuckMode, conditionInput;
};

std::string Describe(const TableState& s, int index) {
    return "mode " + std::to_string(s.mode) + " gate " + std::to_string(s.gateLaneMode) + " poly " +
           std::to_string(s.oneStringPoly) + " chuck " + std::to_string(s.chuckMode) + " input " +
           std::to_string(s.conditionInput) + " index " + std::to_string(index);
}

} // namespace

using ParamTableTest = ModelTest;

TEST_F(ParamTableTest, EveryRowFitsItsRecordAndItsValueList) {
    std::vector<TableState> states;
    for (int mode = 1; mode <= 4; ++mode)
        for (int gate = 0; gate <= 2; ++gate)
            for (int poly = 0; poly <= 1; ++poly)
                states.push_back({mode, gate, poly, gate + 2 * poly, gate - 1});
    for (int input = -1; input <= 14; ++input) states.push_back({1, 0, 0, 0, input});
    for (int chuck = 0; chuck <= 4; ++chuck) states.push_back({4, 0, 0, chuck, -1});

    const std::set<int> specialLists = {-1, -2, -3, -4, -11, -21, -22, -90, -99};
    for (const TableState& s : states) {
        Inst().opMode = static_cast<int8_t>(s.mode);
        Prog(kProgGateLaneMode, s.gateLaneMode);
        Prog(kProgOneStringPoly, s.oneStringPoly);
        Bank(kBankChuckStrumMode, s.chuckMode);
        Bank(kBankNumChains, 16);
        Inst().pageCount = 4;
        InEffect(0, 0);
        Inst().chains[0].variations[0].conditions[0].input = static_cast<int8_t>(s.conditionInput);

        // Which index stores into which byte: no two indices may share one.
        std::map<std::pair<int, int>, int> owners;
        for (int index = 0; index < kParamCount; ++index) {
            const ParamInfo_t row = GetParamDef(Inst(), index);
            SCOPED_TRACE(Describe(s, index));
            ASSERT_LT(strnlen(row.name, sizeof row.name), sizeof row.name);
            ASSERT_LT(strnlen(row.unit, sizeof row.unit), sizeof row.unit);
            ASSERT_GE(row.kind, kKindNone);
            ASSERT_LE(row.kind, kKindFloat9);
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
            EXPECT_GE(row.offset, 0);
            if (index <= 171 && index != 61 && row.storage != kStoreChain && row.storage != kStoreSetting) {
                const int record = row.storage == kStoreBankMarked ? int(kStoreBank) : int(row.storage);
                const auto [at, fresh] = owners.emplace(std::make_pair(record, int(row.offset)), index);
                EXPECT_TRUE(fresh) << "shares its byte with index " << at->second;
            }
            if (row.valueList > 0) {
                ASSERT_LE(row.valueList, kValueListCount);
                if (!IsNoneThenNumbersList(row.valueList)) {
                    EXPECT_GE(ListLength(row.valueList), row.max - row.min + 1) << "list " << row.valueList;
                }
            } else if (row.valueList < 0) {
                EXPECT_TRUE(specialLists.count(row.valueList)) << "list " << row.valueList;
            }
        }
        // Every bank byte but the reserved one belongs to a parameter in every mode.
        for (int byte = 0; byte < kBankModePart - 1; ++byte)
            EXPECT_TRUE(owners.count({kStoreBank, byte}) || byte == kBankPatternPage) << "bank byte " << byte;
    }
}

TEST_F(ParamTableTest, RowsFollowTheModeAndTheInstanceState) {
    struct Case {
        const char* what;
        std::function<void(ModelTest&)> setup;
        int index;
        const char* name;
        int min, max, kind, list;
    };
    auto mode = [](int m) { return [m](ModelTest& t) { t.Inst().opMode = static_cast<int8_t>(m); }; };
    const Case cases[] = {
        {"mode 1 has nothing at 86", mode(1), 86, "", 0, 0, kKindByte, 0},
        {"mode 2 fixed input key", mode(2), 90, "Fixed input key 5", 0, 127, kKindByte, -3},
        {"mode 2 ends at 90", mode(2), 91, "", 0, 0, kKindByte, 0},
        {"mode 3 drum row", mode(3), 159, "Drum6: Note1", 0, 127, kKindByte, -2},
        {"mode 3 drum roll", mode(3), 169, "Drum6: Roll", -1, 3, kKindByte, 49},
        {"mode 3 factor", mode(3), 87, "Velo amp: value", 0, 127, kKindFactor, 0},
        {"mode 4 guitar row", mode(4), 98, "Guitar capo", 0, 12, kKindByte, 0},
        {"mode 4 factor", mode(4), 99, "Velo amp: value", 0, 127, kKindFactor, 0},
        {"mode 4 ends at 100", mode(4), 101, "", 0, 0, kKindByte, 0},
        {"unknown mode", mode(9), 40, "", 0, 0, kKindByte, 0},
        {"unknown mode keeps bank rows", mode(9), 12, "Chain quantize", 0, 12, kKindByte, 4},
        {"page row, 17 steps",
         [](ModelTest& t) {
             t.Inst().opMode = 3;
             t.Inst().pageCount = 2;
         },
         61, "Page selected", 0, 1, kKindByte, 16},
        {"page row, no pages yet", [](ModelTest&) {}, 61, "Page selected", 0, -1, kKindByte, 16},
        {"five chains", [](ModelTest& t) { t.Bank(kBankNumChains, 5); }, 11, "Current chain", -1, 4,
         kKindByte, 21},
        {"chain count from a bad file", [](ModelTest& t) { t.Bank(kBankNumChains, 100); }, 11,
         "Current chain", -1, 15, kKindByte, 21},
        {"four meta-chains", [](ModelTest&) { MetaChains().count = 4; }, 185, "Current meta-chain", -1, 3,
         kKindByte, 21},
        {"chord type input: operator",
         [](ModelTest& t) {
             t.InEffect(2, 1);
             t.Inst().chains[2].variations[1].conditions[0].input = 3;
         },
         681, "chainVar: operator 1", 0, 1, kKindByte, 51},
        {"chord type input: value",
         [](ModelTest& t) {
             t.InEffect(2, 1);
             t.Inst().chains[2].variations[1].conditions[0].input = 3;
         },
         682, "chainVar: chord type", -1, 31, kKindByte, -21},
        {"simple chord input, condition 2",
         [](ModelTest& t) {
             t.InEffect(2, 1);
             t.Inst().chains[2].variations[1].conditions[1].input = 4;
         },
         689, "chainVar: simple chord", -1, 23, kKindByte, -22},
        {"no variation: operator free", [](ModelTest& t) { t.InEffect(2, -1); }, 681, "chainVar: operator 1",
         0, 5, kKindByte, 51},
        {"no variation: value row", [](ModelTest& t) { t.InEffect(2, -1); }, 683, "chainVar: no param", -1,
         -1, kKindByte, 3},
        {"condition input from a bad file",
         [](ModelTest& t) {
             t.InEffect(2, 0);
             t.Inst().chains[2].variations[0].conditions[0].input = 50;
         },
         684, "chainVar: no param", -1, -1, kKindByte, 3},
        {"one-string lane, poly",
         [](ModelTest& t) {
             t.Inst().opMode = 4;
             t.Prog(kProgOneStringPoly, 1);
         },
         200, "OneString_", -2, 6, kKindBitSet, 57},
        {"one-string lane", mode(4), 200, "OneString_", -2, 6, kKindByte, 57},
        {"guitar step type", mode(4), 390, "StepType_", -3, 4, kKindByte, 54},
        {"drum lane", mode(3), 575, "DrumLane6_", 0, 7, kKindStepByte, 48},
        {"gate lane mode 0", mode(1), 450, "GateStep_", -47, 80, kKindByte, 0},
        {"gate lane mode 1", [](ModelTest& t) { t.Prog(kProgGateLaneMode, 1); }, 450, "GateStep_", 0, 16,
         kKindByte, 0},
        {"gate lane mode 2", [](ModelTest& t) { t.Prog(kProgGateLaneMode, 2); }, 511, "Chance_", 0, 100,
         kKindByte, 0},
        {"gate lane mode 3", [](ModelTest& t) { t.Prog(kProgGateLaneMode, 3); }, 450, "GateStep_", -47, 80,
         kKindByte, 0},
        {"key select lane", mode(2), 330, "KeySelect_", -1, 5, kKindBitSet, 19},
        {"semitone range 1", [](ModelTest& t) { t.Bank(kBankSemitoneRange, 1); }, 192, "ScaleStep_", 0, 12,
         kKindByte, 0},
        {"semitone range 2", [](ModelTest& t) { t.Bank(kBankSemitoneRange, 2); }, 255, "ScaleStep_", -7, 7,
         kKindByte, 0},
        {"semitone range 3", [](ModelTest& t) { t.Bank(kBankSemitoneRange, 3); }, 192, "ScaleStep_", 0, 7,
         kKindByte, 0},
        {"semitone range from a bad file", [](ModelTest& t) { t.Bank(kBankSemitoneRange, 40); }, 192,
         "ScaleStep_", -12, 12, kKindByte, 0},
        {"chuck strum velocity",
         [](ModelTest& t) {
             t.Inst().opMode = 4;
             t.Bank(kBankChuckStrumMode, 3);
         },
         90, "Chuck strum: velocity", 0, 127, kKindByte, 0},
        {"chuck strum mode from a bad file",
         [](ModelTest& t) {
             t.Inst().opMode = 4;
             t.Bank(kBankChuckStrumMode, -9);
         },
         90, "Chuck strum: none", 0, 0, kKindByte, 58},
        {"skin list known", [](ModelTest&) { SetSkinCount(5); }, 951, "GUI_Skin", 0, 4, kKindByte, -99},
        {"skin list not known", [](ModelTest&) {}, 951, "GUI_Skin", 0, 1, kKindByte, -99},
        {"unnamed setting", [](ModelTest&) {}, 806, "", 0, 0, kKindNone, 0},
        {"unnamed system row", [](ModelTest&) {}, 722, "", 0, 0, kKindNone, 0},
        {"outside the index space", [](ModelTest&) {}, 959, "", 0, 0, kKindByte, 0},
        {"negative index", [](ModelTest&) {}, -1, "", 0, 0, kKindByte, 0},
    };
    for (const Case& c : cases) {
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

TEST_F(ParamTableTest, UnnamedRowAt80HoldsAValueInBankByte40) {
    const ParamInfo_t row = GetParamDef(Inst(), 80);
    EXPECT_STREQ(row.name, "");
    EXPECT_EQ(row.min, -7);
    EXPECT_EQ(row.max, 7);
    EXPECT_EQ(row.storage, kStoreBank);
    EXPECT_EQ(row.offset, 40);
    EXPECT_FALSE(IsEmptyRow(row));
}

TEST_F(ParamTableTest, DrumLanesRepeatTheFirstLanesBlock) {
    Inst().opMode = 3;
    for (int lane = 0; lane < 6; ++lane) {
        const int base = 94 + 13 * lane;
        SCOPED_TRACE(lane);
        EXPECT_EQ(GetParamDef(Inst(), base).offset, 31 + 10 * lane); // Note1
        EXPECT_EQ(GetParamDef(Inst(), base + 5).offset, 50 + lane);  // Active, bank
        EXPECT_EQ(GetParamDef(Inst(), base + 5).storage, kStoreBank);
        EXPECT_EQ(GetParamDef(Inst(), base + 6).offset, 36 + 10 * lane); // Trigger chance
        EXPECT_EQ(GetParamDef(Inst(), base + 9).offset, 39 + 10 * lane); // Dynamics On
        EXPECT_EQ(GetParamDef(Inst(), base + 9).step, 0);
        EXPECT_EQ(GetParamDef(Inst(), base + 10).offset, 56 + lane); // Roll, bank
        EXPECT_TRUE(IsEmptyRow(GetParamDef(Inst(), base + 11)));
    }
    const int noteDefaults[] = {42, 41, 0, 0, 0, 44, 46, 45, 43, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(GetParamDef(Inst(), 94 + (i / 5) * 13 + i % 5).def, noteDefaults[i]);
}

TEST_F(ParamTableTest, ChainVariationRowsFollowTheNamedVariation) {
    ChainRecord& chain = Inst().chains[4];
    chain.variations[2].conditions[1].input = 12;
    chain.variations[0].conditions[1].input = -5;
    const struct {
        int chain, variation;
        const char* name;
    } cases[] = {
        {4, 2, "chainVar: lowest velo"}, {4, -1, "chainVar: valueMid 2"}, {4, 0, "chainVar: valueMid 2"},
        {4, 3, "chainVar: valueMid 2"},  {16, 2, "chainVar: valueMid 2"}, {-1, 2, "chainVar: valueMid 2"},
    };
    for (const auto& c : cases) {
        const ParamInfo_t row = GetChainVarParamDef(Inst(), 688, c.chain, c.variation);
        EXPECT_STREQ(row.name, c.name) << c.chain << "/" << c.variation;
    }
    EXPECT_EQ(GetChainVarParamDef(Inst(), 688, 4, 2).step, 64);
    EXPECT_STREQ(GetChainVarParamDef(Inst(), 685, 4, 2).name, "chainVar: input 2");
}
