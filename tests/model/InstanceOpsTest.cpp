/*
 * Checks the operations that work on a whole instance: making one current, initialising its bank
 * and copying a bank from another instance. The tests first put telling values into the records,
 * run one operation and then look at the records, the shared name tables and the calls that
 * reached the recording editor.
 */
#include "model/InstanceOps.h"

#include "ModelOpsFixture.h"
#include "model/EditClipboard.h"
#include "model/ProgramOps.h"

namespace {
using InstanceOpsTest = ModelOpsTest;

TEST_F(InstanceOpsTest, SelectCurrentInstanceFollowsInstanceWithinTheEightInstances) {
    SetBankByte(3, kBankOperationMode, 3);
    // Element 0 of the system settings holds the wanted instance number; the record passed in is
    // the one being left.
    SystemSettingsBlock().element[0] = IntAsWord(3);
    SelectCurrentInstance(Inst(0), 1);
    EXPECT_EQ(&CurrentInstance(), &Inst(3));
    EXPECT_EQ(Inst(3).opMode, 3);
    EXPECT_TRUE(editor.Called("ApplyOperationMode(3)"));
    EXPECT_TRUE(editor.Called("RefreshForInstance"));

    // A number from the unit beyond the eight instances stops at the last one.
    SystemSettingsBlock().element[0] = IntAsWord(200);
    SelectCurrentInstance(Inst(3), 0);
    EXPECT_EQ(&CurrentInstance(), &Inst(7));
    EXPECT_EQ(WordAsInt(SystemSettingsBlock().element[0]), 7);
}

TEST_F(InstanceOpsTest, FullInitialisationOfTheFirstInstanceNamesInstancesAndMetaChains) {
    // The entries are spoiled first, so the default names found afterwards can come from nowhere
    // but the initialisation.
    std::strcpy(InstanceNameTable().names[4], "Bass");
    MetaChains().entries[3][0] = 5;
    std::strcpy(MetaChainNameTable().names[3], "Mine");
    Bank_Initialize(Inst(0), 0, 1);
    EXPECT_STREQ(InstanceNameTable().names[0], "Instance1");
    EXPECT_STREQ(InstanceNameTable().names[4], "Instance5");
    EXPECT_EQ(MetaChains().entries[3][0], -1);
    EXPECT_STREQ(MetaChainNameTable().names[3], "Meta-Chain 04");

    // The name tables are shared by the instances, so initialising instance 1 must leave a name
    // given to instance 5 alone.
    std::strcpy(InstanceNameTable().names[4], "Bass");
    Bank_Initialize(Inst(1), 0, 1);
    EXPECT_STREQ(InstanceNameTable().names[4], "Bass");
}

TEST_F(InstanceOpsTest, InitialisationResetsPlayingStateAndWithMessageTheClipboard) {
    InstanceModel& record = Inst(2);
    record.playingChain = 4;
    record.pageLock = 1;
    // No change of program happens here, so the initialisation itself has to clear both shifts.
    record.appliedShift = 3; // program 0 is current already
    record.patternShift = 3;
    std::strcpy(record.programNames[9], "Mine");
    std::strcpy(record.chains[5].name, "Mine");
    Clipboard_Record(kClipProgram, record).program = 9;

    Bank_Initialize(record, 9, 0);
    EXPECT_EQ(record.playingChain, -1);
    EXPECT_EQ(record.pageLock, 0);
    EXPECT_EQ(record.appliedShift, 0);
    EXPECT_EQ(record.patternShift, 0);
    EXPECT_EQ(record.Bank(kBankSelectedLane), 2);
    // Shown numbers count from one: index 9 is "Program 10", index 5 is "Chain 06" and instance 2
    // is "i3".
    EXPECT_STREQ(record.programNames[9], "Program 10");
    EXPECT_STREQ(record.chains[5].name, "Chain 06");
    EXPECT_EQ(record.pageCount, 1);
    EXPECT_EQ(record.stepsOnPage, 16);
    EXPECT_EQ(LastStatus(), "Bank at Instance i3 was initialized");
    EXPECT_EQ(Clipboard().kind, kClipNothing);
    EXPECT_TRUE(editor.Called("RefreshProgramView(2)"));
}

TEST_F(InstanceOpsTest, BankCopyTakesTheBankAndSelectsItsProgram) {
    // Instance 2 is still in mode 1, so the mode 3 found there later must have come with the
    // copied bank.
    ResetQuietly(1, 3);
    std::strcpy(Inst(1).programNames[20], "Drums");
    SetBankByte(1, kBankCurrentProgram, 20);
    SetBankByte(1, kBankSelectedLane, 4);
    Inst(2).pageLock = 1;
    Inst(2).patternShift = 2;

    Bank_CopyFrom(Inst(2), Inst(1));
    EXPECT_STREQ(Inst(2).programNames[20], "Drums");
    EXPECT_EQ(std::memcmp(Inst(2).lanes, Inst(1).lanes, sizeof Inst(1).lanes), 0);
    EXPECT_EQ(Inst(2).opMode, 3);
    EXPECT_EQ(Inst(2).currentProgram, 20);
    // The lane was written to kBankSelectedLane of the source; after the copy in mode 3 it is
    // expected in kBankDrumLaneSelected.
    EXPECT_EQ(Inst(2).Bank(kBankDrumLaneSelected), 4);
    EXPECT_EQ(Inst(2).pageLock, 0);
    EXPECT_EQ(Inst(2).patternShift, 0); // the program changed
}
} // namespace
