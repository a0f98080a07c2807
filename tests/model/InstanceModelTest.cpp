/*
 * Checks the state the instance records have after start-up and the accessors that turn a number
 * into a record or a setting. The tests begin with the records the fixture has just initialised,
 * write raw numbers where they need them and read back through the accessors. Numbers that name no
 * record must come back as null, false or -1.
 */
#include <cstring>

#include "ModelFixture.h"

using InstanceModelTest = ModelTest;

TEST_F(InstanceModelTest, StartUpGivesEveryRecordItsNumberAndNoChain) {
    for (int i = 0; i < kInstanceCount; ++i) {
        const InstanceModel& instance = *GetInstance(i);
        EXPECT_EQ(instance.instanceNumber, i);
        EXPECT_EQ(instance.playingChain, -1);
        EXPECT_EQ(instance.playingVariation, -1);
        EXPECT_EQ(instance.currentProgram, 0);
        EXPECT_EQ(instance.opMode, 1);
        // Instance 0 alone starts with prevArpState 1.
        EXPECT_EQ(instance.prevArpState, i == 0 ? 1 : 0);
        EXPECT_STREQ(instance.infoTexts[6], "-");
        EXPECT_STREQ(instance.infoTexts[7], "-");
        // The pointer must name this very record, not instance 0 or a copy.
        EXPECT_EQ(instance.keyProcessor.owner, &instance);
        EXPECT_EQ(instance.lastGateLaneMode, -1);
    }
    EXPECT_EQ(&CurrentInstance(), GetInstance(0));
    const MetaChainTable& meta = MetaChains();
    for (const auto& entries : meta.entries)
        for (int8_t entry : entries) EXPECT_EQ(entry, -1);
    EXPECT_EQ(meta.count, 8);
    EXPECT_EQ(meta.current, -1);
}

TEST_F(InstanceModelTest, ASecondStartUpNumbersTheRecordsAgainFromZero) {
    // The changed field shows that a second start-up resets content as well as numbers; a count
    // that ran on would give record 0 the number 8.
    GetInstance(3)->playingChain = 5;
    InitInstanceModels();
    for (int i = 0; i < kInstanceCount; ++i) EXPECT_EQ(GetInstance(i)->instanceNumber, i);
    EXPECT_EQ(GetInstance(3)->playingChain, -1);
}

TEST_F(InstanceModelTest, InstanceNumbersOutsideTheEightAreRefused) {
    EXPECT_EQ(GetInstance(-1), nullptr);
    EXPECT_EQ(GetInstance(8), nullptr);
    EXPECT_FALSE(SetCurrentInstancePointer(8));
    EXPECT_TRUE(SetCurrentInstancePointer(7));
    EXPECT_EQ(&CurrentInstance(), GetInstance(7));
}

TEST_F(InstanceModelTest, ProgramCountFollowsNumProgramsWithinItsRecord) {
    // The count is the setting plus 8, held within 8 to 128: 8 gives 16, -20 would give -12 and
    // stops at 8, 127 would give 135 and stops at 128.
    const struct { int numPrograms, count; } cases[] = {{120, 128}, {0, 8}, {8, 16}, {-20, 8}, {127, 128}};
    for (const auto& c : cases) {
        Bank(kBankNumPrograms, c.numPrograms);
        EXPECT_EQ(Inst().ProgramCount(), c.count) << c.numPrograms;
    }
}

// The chain and variation in effect come from the unit and from files; only values that name a
// record count as in effect.
TEST_F(InstanceModelTest, OnlyValidChainsAndVariationsAreInEffect) {
    // Chains 0 to 15 and variations 0 to 2 name a record. A bad chain takes its variation out of
    // effect too, as in {16, 0}; a bad variation leaves the chain in effect, as in {4, 3}.
    const struct {
        int chain, variation, chainInEffect, variationInEffect;
    } cases[] = {
        {-1, -1, -1, -1}, {0, -1, 0, -1}, {15, 2, 15, 2}, {16, 0, -1, -1},
        {-3, 1, -1, -1},  {4, 3, 4, -1},  {4, -7, 4, -1}, {-1, 1, -1, -1},
    };
    for (const auto& c : cases) {
        InEffect(c.chain, c.variation);
        EXPECT_EQ(Inst().ChainInEffect(), c.chainInEffect) << c.chain << "/" << c.variation;
        EXPECT_EQ(Inst().VariationInEffect(), c.variationInEffect) << c.chain << "/" << c.variation;
        EXPECT_EQ(Inst().ChainInEffectRecord() != nullptr, c.chainInEffect >= 0);
        EXPECT_EQ(Inst().VariationInEffectRecord() != nullptr, c.variationInEffect >= 0);
    }
}

TEST_F(InstanceModelTest, GuiSettingsAreReachedByElement) {
    GuiSettings& gui = GuiSettingsBlock();
    *gui.Element(0) = 3;
    *gui.Element(6) = 150;
    // Elements 0 and 6 are the two ends of the block, so -1 and 7 are the nearest numbers that
    // must give null.
    EXPECT_EQ(gui.skinIndex, 3);
    EXPECT_EQ(gui.guiScalePercent, 150);
    EXPECT_EQ(gui.Element(-1), nullptr);
    EXPECT_EQ(gui.Element(7), nullptr);
}
