/*
 * Tests how the conditions of a chain's variations are checked against the chord, the held keys
 * and controller values, and what follows from a match. The fixture makes chain 1 the playing
 * chain; its helpers write conditions into that chain and fill the key and chord records that the
 * conditions read. ChainVar_FindMatching then answers with the index of a variation, or -1 when
 * none holds. Further tests call the number and text comparisons directly, apply a match through
 * ChainVar_Evaluate and compare the wording of conditions.
 */
#include "model/ChainConditions.h"

#include "ModelOpsFixture.h"
#include "model/Chains.h"
#include "model/ParamNames.h"

namespace {
class ChainConditionsTest : public ModelOpsTest {
  protected:
    void SetUp() override {
        ModelOpsTest::SetUp();
        Inst().chains[1] = FreshChain(1);
        // ChainVar_FindMatching takes no chain number and returns -1 while playingChain is -1, so
        // the chain that the helpers write to must be the playing one.
        Inst().playingChain = 1;
    }
    ChainCondition& Condition(int variation, int condition) {
        return Inst().chains[1].variations[variation].conditions[condition];
    }
    // Value slots left at -1 are empty. The whole condition is replaced, so nothing from an
    // earlier call in the same test stays behind.
    void Set(int variation, int condition, int input, int op, int low, int middle = -1, int high = -1) {
        Condition(variation, condition) =
            ChainCondition{static_cast<int8_t>(input), static_cast<int8_t>(op), static_cast<int8_t>(low),
                           static_cast<int8_t>(middle), static_cast<int8_t>(high)};
    }
    // The engine's held input keys.
    void HoldKeys(std::initializer_list<int> keys) {
        KeyList& list = Inst().keyProcessor.lists[1];
        // Clearing the list puts count back to 0, and count is also the write index of the loop
        // below. It goes up only in the last assignment, so the three writes fill the same entry.
        list = KeyList{};
        for (int key : keys) {
            list.notes[list.count].key = static_cast<int8_t>(key);
            list.notes[list.count].velocity = 90;
            list.notes[list.count++].state = 1;
        }
    }
    // Root and type are both -1 when no chord is recognised. The name is copied without a length
    // check and has to fit the record.
    void Chord(int root, int type, const char* name) {
        ChordRecord& chord = Inst().keyProcessor.chords[0];
        chord.root = static_cast<int8_t>(root);
        chord.index = static_cast<int8_t>(type);
        std::strcpy(chord.name, name);
    }
};

// Roots count semitones from C, so 4 is E. A C chord and the missing chord with root -1 must both
// fail.
TEST_F(ChainConditionsTest, RootNoteCondition) {
    Set(0, 0, 2, 0, 4); // root note = E
    Chord(4, 4, "m");
    EXPECT_EQ(ChainVar_FindMatching(Inst()), 0);
    Chord(0, 3, "Maj");
    EXPECT_EQ(ChainVar_FindMatching(Inst()), -1);
    Chord(-1, -1, "-");
    EXPECT_EQ(ChainVar_FindMatching(Inst()), -1);
}

// Operators 4 and 5 take low and middle as inclusive bounds, here 2 and 4: three keys are inside,
// five are outside. Operator 2 compares with low alone, and 3 >= 2 holds.
TEST_F(ChainConditionsTest, KeyCountInAndOutOfRange) {
    struct Case {
        int op;
        int keys;
        bool holds;
    };
    const Case cases[] = {{4, 3, true},  {4, 5, false}, {5, 5, true},
                          {5, 3, false}, {2, 3, true},  {3, 3, false}};
    for (const Case& c : cases) {
        Set(0, 0, 5, c.op, 2, 4);
        HoldKeys({});
        // Only the state and the count are set, as this input depends on how many keys are held
        // and not on which.
        for (int k = 0; k < c.keys; ++k) Inst().keyProcessor.lists[1].notes[k].state = 1;
        Inst().keyProcessor.lists[1].count = static_cast<int8_t>(c.keys);
        EXPECT_EQ(ChainVar_FindMatching(Inst()) == 0, c.holds) << c.op << " " << c.keys;
    }
}

TEST_F(ChainConditionsTest, FirstConditionIsRequiredAndTheLastMatchWins) {
    HoldKeys({60, 64, 67});
    EXPECT_EQ(ChainVar_FindMatching(Inst()), -1); // no condition set at all
    Set(0, 0, 0, 0, 64);                          // in. keys = E3
    EXPECT_EQ(ChainVar_FindMatching(Inst()), 0);
    // Conditions of one variation must all hold. E3 is held, but the first key is 60 and not 61,
    // so variation 0 drops out.
    Set(0, 1, 6, 0, 61); // and the first key is C#3
    EXPECT_EQ(ChainVar_FindMatching(Inst()), -1);
    // Notes ignore the octave: key 67 is 5 * 12 + 7, hence G.
    Set(2, 0, 1, 0, 7); // in. notes = G
    Set(1, 0, 13, 2, 100);
    // Input -1 switches the second condition off, so variation 0 matches again. Variation 2
    // matches too, and the later one wins.
    Set(0, 1, -1, 0, -1);
    EXPECT_EQ(ChainVar_FindMatching(Inst()), 2);
    Inst().playingChain = -1;
    EXPECT_EQ(ChainVar_FindMatching(Inst()), -1);
}

// With no values to test, the operator alone decides: "equal" fails, "not equal" and "in range"
// hold. With both values, 62 equals the middle slot, which is enough for "equal" and breaks "not
// equal". The single value 50 lies outside 60 to 62.
TEST_F(ChainConditionsTest, NumberTestsStartFromTheOperatorsStartingValue) {
    Set(0, 0, 0, 0, 60, 62, -1);
    const int values[] = {50, 62};
    struct Case {
        int op;
        int count;
        bool holds;
    };
    const Case cases[] = {
        {0, 0, false}, {1, 0, true},  {4, 0, true}, // no data: the starting value
        {0, 2, true},  {1, 2, false}, {4, 1, false},
        {5, 1, true},  {9, 0, false}, // an operator from a file outside 0..5 never holds
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChainCondition_Test(Inst(), 0, 0, c.op, values, c.count), c.holds)
            << c.op << " " << c.count;
}

// The stored type index 3 is compared by its name, "Maj". An empty chord name never equals it, and
// the ordering operator 2 fails even for the same text.
TEST_F(ChainConditionsTest, ChordTypeTextCondition) {
    Set(0, 0, 3, 0, 3); // chord type = "Maj"
    Chord(0, 3, "Maj");
    EXPECT_EQ(ChainVar_FindMatching(Inst()), 0);
    EXPECT_FALSE(ChainCondition_TestText(Inst(), 0, 0, 1, "Maj"));
    EXPECT_TRUE(ChainCondition_TestText(Inst(), 0, 0, 1, "m"));
    EXPECT_FALSE(ChainCondition_TestText(Inst(), 0, 0, 0, ""));
    EXPECT_FALSE(ChainCondition_TestText(Inst(), 0, 0, 2, "Maj"));
}

// An aftertouch of 70 selects variation 1, and 10 leaves no match, which is stored as -1 in the
// bank. The parameter is sent with the second argument 4 but not with 0.
TEST_F(ChainConditionsTest, EvaluateAppliesTheMatchingVariation) {
    Set(1, 0, 14, 2, 50); // aftertouch >= 50
    Inst().aftertouch = 70;
    ChainVar_Evaluate(Inst(), 0);
    EXPECT_EQ(Inst().Bank(kBankChainVariation), 1);
    EXPECT_EQ(Inst().playingVariation, 1);
    EXPECT_TRUE(link.params.empty());
    Inst().aftertouch = 10;
    ChainVar_Evaluate(Inst(), 4);
    EXPECT_EQ(Inst().Bank(kBankChainVariation), -1);
    EXPECT_EQ(link.params, (std::vector<std::pair<int, int>>{{0, kParamChainVariation}}));
}

TEST_F(ChainConditionsTest, ConditionInWords) {
    Inst().playingVariation = 0;
    struct Case {
        int input, op, low, middle, high;
        const char* text;
    };
    // Empty slots are left out of the list, and a condition without any value shows '---'. Ranges
    // print numbers, while key inputs print note names, such as 60 as C3.
    const Case cases[] = {
        {-1, 0, -1, -1, -1, "- no condition -"},
        {0, 0, 60, 64, -1, "in. keys = C3, E3"},
        {0, 1, -1, -1, -1, "in. keys != '---'"},
        {5, 4, 2, 4, -1, "num. in. keys in range [2 .. 4]"},
        {5, 5, 2, 4, -1, "num. in. keys not in range [2 .. 4]"},
        {3, 0, 3, -1, -1, "chord type = Maj"},
    };
    for (const Case& c : cases) {
        Set(0, 1, c.input, c.op, c.low, c.middle, c.high);
        char text[128];
        ChainVar_ConditionText(Inst(), 1, 0, 1, text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
    // The buffer starts as "x", so an empty result proves that a chain number of -1 still writes a
    // terminator.
    char text[16] = "x";
    ChainVar_ConditionText(Inst(), -1, 0, 1, text, sizeof text);
    EXPECT_STREQ(text, "");
}
} // namespace
