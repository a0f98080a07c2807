/*
 * Tests the operations on chains, their variations and the meta-chains: initialising, inserting,
 * copying, renaming and switching. The tests prepare instance records and the shared meta-chain
 * tables, run one operation and compare the records, the status texts and the parameters sent.
 * Insertions are also checked against the shared edit clipboard, whose source number has to follow
 * the record it names. Numbers outside a table must leave the data as it was.
 */
#include "model/Chains.h"

#include <functional>

#include "ModelOpsFixture.h"
#include "model/EditClipboard.h"
#include "model/ParamNames.h"
#include "model/PlayState.h"

namespace {
using ChainsTest = ModelOpsTest;

void Name(ChainRecord& chain, const char* name) {
    std::strcpy(chain.name, name);
}

// A fresh record is named by its number counted from 1, so index 6 gives "Chain 07", and -1 in a
// setting means that it is not set.
TEST_F(ChainsTest, FreshChainHasNoSettingsAndEmptyConditions) {
    const ChainRecord chain = FreshChain(6);
    EXPECT_STREQ(chain.name, "Chain 07");
    // The twelve settings are read as one array starting at sendPatchNum. This holds only while
    // they are adjacent int8_t fields, so moving or adding a field there affects this test and the
    // variation check below.
    const int8_t* settings = &chain.sendPatchNum;
    for (int i = 0; i < 12; ++i) EXPECT_EQ(settings[i], -1) << i;
    for (const ChainVariation& variation : chain.variations) {
        EXPECT_EQ(std::vector<int>(&variation.sendPatchNum, &variation.sendPatchNum + 12),
                  std::vector<int>(12, -1));
        for (const ChainCondition& c : variation.conditions)
            EXPECT_EQ((std::vector<int>{c.input, c.op, c.valueLo, c.valueMid, c.valueHi}),
                      (std::vector<int>{-1, 0, -1, -1, -1}));
    }
}

// Inserting at 3 moves c3 to 4 and so on up to c14 at 15, while the old last chain c15 drops out.
// The new chain takes the default name of its own position.
TEST_F(ChainsTest, InsertMovesTheFollowingChainsUp) {
    for (int c = 0; c < kChainCount; ++c)
        Name(Inst().chains[c], std::string("c").append(std::to_string(c)).c_str());
    Chain_InsertEmpty(Inst(), 3, 9);
    EXPECT_STREQ(Inst().chains[2].name, "c2");
    EXPECT_STREQ(Inst().chains[3].name, "Chain 04");
    EXPECT_STREQ(Inst().chains[4].name, "c3");
    EXPECT_STREQ(Inst().chains[15].name, "c14");
    EXPECT_EQ(LastStatus(), "Inserted empty Chain at i1:C04");
    EXPECT_TRUE(editor.Called("RefreshProgramView(0)"));
}

// Each command is tried just below its table and at or beyond its end: 16 chains, 3 variations, 16
// meta-chains. A refusal gives one status text and no refresh of the editor.
TEST_F(ChainsTest, NumbersOutsideTheirRangeAreRefusedWithTheirTexts) {
    struct Case {
        std::function<void()> call;
        const char* text;
    };
    const Case cases[] = {
        {[&] { Chain_Initialize(Inst(), -1, 8); }, "Can't initialize, no chain selected"},
        {[&] { Chain_Initialize(Inst(), 16, 8); }, "Can't initialize, no chain selected"},
        {[&] { Chain_InsertEmpty(Inst(), -1, 8); }, "Can't insert, no chain selected"},
        {[&] { Chain_InsertEmpty(Inst(), 40, 8); }, "Can't insert, no chain selected"},
        {[&] { ChainVar_Initialize(Inst(), 0, -1, 8); }, "Can't initialize, no chain variation selected"},
        {[&] { ChainVar_Initialize(Inst(), 0, 3, 8); }, "Can't initialize, no chain variation selected"},
        {[&] { ChainVar_InsertEmpty(Inst(), 16, 0, 8); }, "Can't insert, no chain variation selected"},
        {[&] { MetaChain_Initialize(-1, 8); }, "Can't initialize, no meta-chain selected"},
        {[&] { MetaChain_Initialize(16, 8); }, "Can't initialize, no meta-chain selected"},
        {[&] { MetaChain_InsertInitial(-1, 8); }, "Can't insert, no meta-chain selected"},
        {[&] { MetaChain_InsertInitial(16, 8); }, "Can't insert, no meta-chain selected"},
    };
    // Copies taken before the loop show that none of the refused calls touched the chains or the
    // meta-chain table.
    const InstanceModel before = Inst();
    const MetaChainTable meta = MetaChains();
    for (const Case& c : cases) {
        // Without clearing, the texts of the earlier cases would still be in the list and the
        // exact comparison would fail.
        editor.Clear();
        c.call();
        EXPECT_EQ(editor.status, std::vector<std::string>{c.text});
        EXPECT_TRUE(editor.calls.empty()) << c.text;
    }
    EXPECT_EQ(std::memcmp(before.chains, Inst().chains, sizeof before.chains), 0);
    EXPECT_EQ(std::memcmp(&meta, &MetaChains(), sizeof meta), 0);
}

// Arguments count from 0 and texts from 1: instance 1, chain 4, variation 2 reads "i2:C05:V3".
TEST_F(ChainsTest, SuccessTextsCountFromOne) {
    Chain_Initialize(Inst(1), 4, 8);
    ChainVar_Initialize(Inst(1), 4, 2, 8);
    ChainVar_InsertEmpty(Inst(1), 4, 0, 8);
    MetaChain_Initialize(2, 8);
    MetaChain_InsertInitial(2, 8);
    EXPECT_EQ(editor.status, (std::vector<std::string>{
                                 "Chain i2:C05 was initialized",
                                 "Chain variation i2:C05:V3 was initialized",
                                 "Inserted empty ChainVar at i2:C05:V1",
                                 "Meta-chain i3 was initialized",
                                 "Inserted initial meta-chain 3",
                             }));
}

TEST_F(ChainsTest, MetaChainSwitchesEveryInstanceWithAnEntry) {
    // One entry for each instance: 2 selects chain 2, -1 leaves the instance alone, -7 selects
    // program 5 with no chain, and 12 is limited to the last chain in use, 7.
    const int8_t entries[8] = {2, -1, -7, 12, -1, -1, -1, -1};
    std::memcpy(MetaChains().entries[4], entries, 8);
    MetaChains().current = 4;
    // Instance 1 gets a chain of its own first, so that "left alone" (5) can be told from "no
    // chain" (-1).
    SetBankByte(1, kBankCurrentChain, 5);
    SetPlayingChain(Inst(1), 5);

    MetaChain_Apply(Inst(), 5);
    EXPECT_EQ(Inst(0).playingChain, 2);
    EXPECT_EQ(Inst(1).playingChain, 5);
    EXPECT_EQ(Inst(2).playingChain, -1);
    EXPECT_EQ(Inst(2).currentProgram, 5);
    EXPECT_EQ(Inst(3).playingChain, 7); // 12 lies beyond its 8 chains
    // One parameter is sent for the whole switch, under instance 0, although several instances
    // change.
    EXPECT_EQ(link.params, (std::vector<std::pair<int, int>>{{0, kParamCurMetaChain}}));
    // The loop relies on these parameter numbers being consecutive.
    for (int index = kParamMetaChainI1; index <= kParamRefLoopBeats; ++index)
        EXPECT_NE(std::find(editor.refreshedParams.begin(), editor.refreshedParams.end(), index),
                  editor.refreshedParams.end());
}

TEST_F(ChainsTest, CurrentMetaChainBeyondTheTableAppliesNothing) {
    // Every entry would select chain 3, so falling back to any row of the table instead of
    // ignoring number 40 would be noticed.
    std::memset(MetaChains().entries, 3, sizeof MetaChains().entries);
    MetaChains().current = 40;
    MetaChain_Apply(Inst(), 0);
    for (int i = 0; i < kInstanceCount; ++i) EXPECT_EQ(Inst(i).playingChain, -1);
}

// Both source and destination may be a variation or, as -1, the chain's own settings. Conditions
// are copied only from variation to variation, since the chain's own settings have none.
// Destination 3 and source -3 do not exist and must copy nothing.
TEST_F(ChainsTest, VariationCopyBetweenVariationsAndTheChainsOwnSettings) {
    struct Case {
        int variation;       // destination, -1 the chain's own settings
        int sourceVariation; // -1 the source chain's own settings
        int8_t patch;        // destination send patch afterwards
        bool conditionsCopied;
    };
    const Case cases[] = {
        {1, -1, 10, false}, {-1, -1, 10, false}, {-1, 2, 12, false},
        {0, 2, 12, true},   {3, 2, -1, false},   {0, -3, -1, false},
    };
    for (const Case& c : cases) {
        ChainRecord& source = Inst(1).chains[6];
        source = FreshChain(6);
        // The patches 10 and 12 show which source was read, and condition input 5 shows whether
        // the conditions came along.
        source.sendPatchNum = 10;
        source.variations[2].sendPatchNum = 12;
        source.variations[2].conditions[0].input = 5;
        // The destination is rebuilt for every case, so a patch copied earlier cannot pass for a
        // new one.
        Inst(0).chains[3] = FreshChain(3);
        ChainVar_Copy(Inst(0), 3, c.variation, 6, c.sourceVariation, Inst(1));
        const ChainRecord& chain = Inst(0).chains[3];
        SCOPED_TRACE(testing::Message() << c.variation << " <- " << c.sourceVariation);
        const bool toChain = c.variation < 0;
        // Destination 3 has no variation of its own; the remainder maps it to variation 0, which
        // must still hold -1.
        const int8_t patch = toChain ? chain.sendPatchNum : chain.variations[c.variation % 3].sendPatchNum;
        EXPECT_EQ(patch, c.patch);
        if (!toChain && c.variation < 3) {
            EXPECT_EQ(chain.variations[c.variation].conditions[0].input, c.conditionsCopied ? 5 : -1);
        }
        EXPECT_STREQ(chain.name, "Chain 04");
    }
}

TEST_F(ChainsTest, VariationInsertMovesTheCopiedVariationOfThatChain) {
    InstanceModel& record = Inst();
    record.chains[2].variations[0].sendPatchNum = 30;
    // The reference is to the shared clipboard, so the checks below see how each insertion changes
    // it.
    EditClipboard& clip = Clipboard_Record(kClipVariation, record);
    clip.chain = 2;
    clip.variation = 0;
    ChainVar_InsertEmpty(record, 2, 0, 0);
    // The copied variation moves from 0 to 1 and the clipboard number moves with it; otherwise a
    // later paste would take the empty variation.
    EXPECT_EQ(record.chains[2].variations[1].sendPatchNum, 30);
    EXPECT_EQ(record.chains[2].variations[0].sendPatchNum, -1);
    EXPECT_EQ(clip.variation, 1);
    ChainVar_InsertEmpty(record, 5, 0, 0); // another chain's variations
    EXPECT_EQ(clip.kind, kClipVariation);
    EXPECT_EQ(clip.variation, 1);
    ChainVar_InsertEmpty(record, 2, 1, 0);
    EXPECT_EQ(clip.kind, kClipNothing);
}

TEST_F(ChainsTest, MetaChainInsertMovesEntriesAndNames) {
    MetaChains().entries[5][0] = 9;
    std::strcpy(MetaChainNameTable().names[5], "Mine");
    Clipboard().kind = kClipMetaChain;
    Clipboard().metaChain = 6;
    MetaChain_InsertInitial(5, 0);
    EXPECT_EQ(MetaChains().entries[6][0], 9);
    EXPECT_STREQ(MetaChainNameTable().names[6], "Mine");
    EXPECT_EQ(MetaChains().entries[5][0], -1);
    EXPECT_STREQ(MetaChainNameTable().names[5], "Meta-Chain 06");
    // The copied meta-chain 6 lies behind the insertion at 5, so its number goes up by one
    // together with its row.
    EXPECT_EQ(Clipboard().metaChain, 7);
    EXPECT_EQ(Clipboard().kind, kClipMetaChain);
    MetaChain_InsertInitial(0, 8); // with a message the clipboard is emptied
    EXPECT_EQ(Clipboard().kind, kClipNothing);
}

// Names keep 47 characters, which leaves one byte of a 48-byte field for the terminator.
TEST_F(ChainsTest, NamesAreCutAndBadNumbersIgnored) {
    const std::string longName(60, 'c');
    Chain_SetName(Inst(), 2, longName.c_str());
    EXPECT_EQ(std::string(Inst().chains[2].name), std::string(47, 'c'));
    MetaChain_SetName(3, longName.c_str());
    EXPECT_EQ(std::string(MetaChainNameTable().names[3]), std::string(47, 'c'));
    // The copy is taken after the valid renames, so the comparison covers only the calls with bad
    // numbers.
    const InstanceModel before = Inst();
    Chain_SetName(Inst(), 16, "x");
    Chain_SetName(Inst(), -1, "x");
    MetaChain_SetName(16, "x");
    EXPECT_EQ(std::memcmp(before.chains, Inst().chains, sizeof before.chains), 0);
}
} // namespace
