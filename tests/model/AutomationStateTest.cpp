// The automation tables: reset, shared output records, input lists, cloning, deleting, learned
// items and applying "PAR" values.

#include <cstring>

#include "model/ParamAccess.h"
#include "model/ParamNames.h"
#include "model/ParamTable.h"
#include "tests/model/AutomationTest.h"

namespace {

using AutomationStateTest = AutomationTest;

// Rows, shared output records and column captions are all filled before the reset, so each check
// below shows a cleared value and not one that was empty from the start.
TEST_F(AutomationStateTest, ResetEmptiesTablesKeepsLearningAndForcesColumnRebuild) {
    Add(MidiItem(7, kAutoOutCC, 7));
    Add(MidiItem(8, kAutoOutCC, 8));
    // These two settings must survive the reset. They are compared with -2 and 1 further down,
    // while the cursor falls back to -1.
    Automation().learnWait = -2;
    Automation().firstVisibleRow = 1;
    Automation_SetColumns(0, 0, false);

    Automation_ResetTables();

    const AutomationState& s = Automation();
    for (const AutomationItem& item : s.items) {
        // The item is compared as raw bytes, so fields that the test does not name are covered
        // too.
        uint8_t bytes[kItemSize];
        std::memcpy(bytes, &item, kItemSize);
        for (int b = 0; b < kItemSize; ++b) {
            // The conditional binds looser than the && before it: bytes from kItemReserved up to
            // but not including kItemCaption must be 255, all others 0.
            EXPECT_EQ(bytes[b], b >= kItemReserved && b < kItemCaption ? 255 : 0) << "byte " << b;
        }
    }
    EXPECT_EQ(s.itemCount, 0);
    EXPECT_EQ(s.outputCount, 0);
    EXPECT_EQ(s.outputs[0].users, 0);
    for (int16_t r : s.displayOrder) EXPECT_EQ(r, -1);
    for (int16_t h : s.inputHeads) EXPECT_EQ(h, -1);
    for (int16_t h : s.metaChainHeads) EXPECT_EQ(h, -1);
    for (int16_t h : s.outputHeads) EXPECT_EQ(h, -1);
    EXPECT_EQ(s.cursor.row, -1);
    EXPECT_EQ(s.learnWait, -2);
    EXPECT_EQ(s.firstVisibleRow, 1);
    // The captions are blank after the reset, so the ShowSelected call below has to write them
    // anew before "INPUT:" can appear.
    EXPECT_STREQ(s.columns[1].caption, "");

    const AutomationItem cc = MidiItem(1, kAutoOutCC, 1);
    Automation_ShowSelected(&cc);
    EXPECT_STREQ(s.columns[1].caption, "INPUT:");
}

// Items share a record only when port and channel match as well as type and number. Three items
// therefore give two records: one with two users for channel 5 and one for channel 6.
TEST_F(AutomationStateTest, ItemsWithTheSameOutputShareOneRecordUntilBothAreDeleted) {
    Add(MidiItem(1, kAutoOutCC, 20, 3, 5));
    Add(MidiItem(2, kAutoOutCC, 20, 3, 5));
    Add(MidiItem(3, kAutoOutCC, 20, 3, 6)); // other channel
    EXPECT_EQ(Users(RowItem(0)), 2);
    EXPECT_EQ(AutomationOutput_Find(RowItem(0)), AutomationOutput_Find(RowItem(1)));
    EXPECT_EQ(Automation().outputCount, 2);

    // Deleting row 0 moves the second item up to row 0. That item still uses the shared record, so
    // the record drops from 2 users to 1 and stays counted.
    Automation_Command(0, kAutoCmdDelete, false);
    EXPECT_EQ(Users(RowItem(0)), 1);
    EXPECT_EQ(Automation().outputCount, 2);
    Automation_Command(0, kAutoCmdDelete, false);
    EXPECT_EQ(Automation().outputCount, 1);
    // The last user is gone, so slot 0 is free. The record for channel 6 is still counted and
    // stays in its own slot, as records are not moved together.
    EXPECT_EQ(Automation().outputs[0].users, 0);
    EXPECT_TRUE(ExpectConsistent());
}

// Acquire compares the item as it is now with a copy taken before the edit. The copy tells it
// which record to give up, so it has to be made before the item is changed.
TEST_F(AutomationStateTest, AcquireMovesTheUseAndKeepsAnUnchangedOutput) {
    const int a = Add(MidiItem(1, kAutoOutCC, 20, 0));
    Add(MidiItem(2, kAutoOutCC, 20, 1));
    const int16_t first = AutomationOutput_Find(Item(a));

    AutomationItem old = Item(a);
    Item(a).outPort = 1; // now the second item's output
    EXPECT_EQ(AutomationOutput_Acquire(Item(a), old), &Automation().outputs[AutomationOutput_Find(Item(a))]);
    EXPECT_EQ(Users(Item(a)), 2);
    // Port 0 had this item as its sole user. Moving to port 1 frees that record, and the count
    // goes from 2 to 1.
    EXPECT_EQ(Automation().outputs[first].users, 0);
    EXPECT_EQ(Automation().outputCount, 1);

    old = Item(a);
    // With old equal to the item, nothing may be counted again. The users stay at 2 after three
    // calls; counting each call would give 5.
    for (int repeat = 0; repeat < 3; ++repeat) AutomationOutput_Acquire(Item(a), old);
    EXPECT_EQ(Users(Item(a)), 2);

    old = Item(a);
    Item(a).outType = kAutoOutSysEx; // no shared record
    // A type without a shared record gets a null pointer, but the former record must still be
    // released. Its users go from 2 to 1, leaving the second item.
    EXPECT_EQ(AutomationOutput_Acquire(Item(a), old), nullptr);
    EXPECT_EQ(Users(old), 1);
    EXPECT_TRUE(ExpectConsistent());
}

TEST_F(AutomationStateTest, AcquireGivesNoneWhenEveryRecordIsTaken) {
    // The user counts are set by hand without touching outputCount, so the tables do not agree
    // with each other here and ExpectConsistent would not fit this test.
    for (int o = 0; o < kAutomationOutputMax; ++o) Automation().outputs[o].users = 1;
    const int a = Add(MidiItem(1, kAutoOutCC, 20));
    // The item is still added and keeps its output number. It just has no shared record, so
    // callers must cope with a Find result of -1.
    EXPECT_EQ(AutomationOutput_Find(Item(a)), -1);
    EXPECT_EQ(Item(a).outNumber, 20);
}

TEST_F(AutomationStateTest, ReleaseIgnoresFreeAndUnknownRecords) {
    Add(MidiItem(1, kAutoOutCC, 20));
    // The first two indexes lie just outside the table on either side. The third is in range but
    // has no users, and releasing it must not push the count below zero or change outputCount.
    AutomationOutput_Release(-1);
    AutomationOutput_Release(kAutomationOutputMax);
    AutomationOutput_Release(5); // free
    EXPECT_EQ(Automation().outputCount, 1);
    EXPECT_TRUE(ExpectConsistent());
}

TEST_F(AutomationStateTest, CloneIsShownBelowItsSourceAndListedBehindIt) {
    for (int n = 0; n < 5; ++n) Add(MidiItem(n == 2 ? 9 : 40 + n, kAutoOutCC, n));
    const int fourth = Add(MidiItem(9, kAutoOutCC, 30)); // row 5, same input list as row 2
    // Record numbers are read before the insert because rows shift afterwards: old rows 3 and 4
    // become 4 and 5, and the item on row 5 moves to 6.
    const int source = Automation_RowRecord(2);
    const int formerRow3 = Automation_RowRecord(3);
    const int formerRow4 = Automation_RowRecord(4);

    const int clone = Automation_InsertItem(2, true);

    ASSERT_GE(clone, 0);
    EXPECT_EQ(Automation_RowRecord(3), clone);
    EXPECT_EQ(Automation_RowRecord(4), formerRow3);
    EXPECT_EQ(Automation_RowRecord(5), formerRow4);
    EXPECT_EQ(Automation().itemCount, 7);
    // The clone is linked directly behind its source and not at the end of the list, so the order
    // in the list matches the order of the rows.
    EXPECT_EQ(InputList(kAutoInCC, 9), (std::vector<int>{source, clone, fourth}));
    EXPECT_EQ(Automation().cursor.row, 3);
    EXPECT_EQ(std::memcmp(Item(clone).caption, Item(source).caption, kAutomationCaptionSize), 0);
}

TEST_F(AutomationStateTest, InsertRefusesAFullTableAndRowsOutsideTheList) {
    for (int n = 0; n < kAutomationItemLimit; ++n) Add(MidiItem(n, kAutoOutCC, 1));
    EXPECT_EQ(Automation_InsertItem(0, false), -1);
    EXPECT_EQ(Automation().itemCount, kAutomationItemLimit);
    // One row is removed first, so that the two refusals below come from the row number and not
    // from a full table. The last row is now kAutomationItemLimit - 2, which makes
    // kAutomationItemLimit - 1 the first one outside.
    Automation_Command(0, kAutoCmdDelete, false);
    EXPECT_EQ(Automation_InsertItem(-1, false), -1);
    EXPECT_EQ(Automation_InsertItem(kAutomationItemLimit - 1, false), -1);
}

// The used field alone does not decide whether a record is free. A record still held by a row must
// not be handed out again, or two rows would share it and the older item would be overwritten.
TEST_F(AutomationStateTest, AListedItemThatReadsOffIsNotTakenAsFree) {
    const int off = Add(MidiItem(1, kAutoOutCC, 1));
    Item(off).used = 0; // shown "off", still listed
    const int clone = Automation_InsertItem(0, false);
    EXPECT_NE(clone, off);
    EXPECT_EQ(Automation_RowRecord(0), off);
    EXPECT_EQ(Automation_RowRecord(1), clone);
}

TEST_F(AutomationStateTest, ItemsWithKeysOutsideTheListsStayUnlinked) {
    struct Case {
        int type;
        int number;
    };
    for (const Case c :
         {Case{kAutoInCC, -5}, Case{9, 3}, Case{-1, 3}, Case{kAutoInMChain, 17}, Case{kAutoInMChain, -1}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " number " << c.number);
        // Each case starts from fresh tables, so the checks that all heads are -1 cannot be upset
        // by the item relinked in the case before.
        Automation() = AutomationState{};
        AutomationItem image = MidiItem(0, kAutoOutCC, 1);
        image.inType = static_cast<int8_t>(c.type);
        image.inNumber = static_cast<int8_t>(c.number);
        const int record = Add(image);
        EXPECT_EQ(Item(record).next, -1);
        for (int16_t h : Automation().inputHeads) EXPECT_EQ(h, -1);
        for (int16_t h : Automation().metaChainHeads) EXPECT_EQ(h, -1);

        const AutomationItem old = Item(record);
        Item(record).inType = kAutoInRPN;
        Item(record).inNumber = 4;
        // The old key belongs to no list, so the removal half of the relink has nothing to unlink
        // and must not index the heads with it. The item then joins the list of its new, valid
        // key.
        Automation_RelinkItem(record, old);
        EXPECT_EQ(InputList(kAutoInRPN, 4), std::vector<int>{record});
    }
}

// The main point is that each call returns at all. Appending c has to walk a loop that has no end,
// and the later calls meet the link 900, which must not be used as an index.
TEST_F(AutomationStateTest, ListWalksEndOnBrokenLinks) {
    const int a = Add(MidiItem(5, kAutoOutCC, 1));
    const int b = Add(MidiItem(5, kAutoOutCC, 1));
    Item(b).next = static_cast<int16_t>(a); // a loop a -> b -> a, as a bad file could leave
    const int c = Add(MidiItem(5, kAutoOutCC, 1));
    Automation_DeleteItem(c);
    Item(a).next = 900; // a link outside the table
    Automation_AppendToInputList(c);
    Automation_RemoveFromInputList(b, Item(b));
    EXPECT_EQ(Automation().inputHeads[5], a);
}

TEST_F(AutomationStateTest, RebuildListsFromTheTables) {
    const int a = Add(MidiItem(5, kAutoOutCC, 1));
    AutomationItem meta = MidiItem(3, kAutoOutCC, 1, 2);
    meta.inType = kAutoInMChain;
    const int m = Add(meta);
    const int b = Add(MidiItem(5, kAutoOutCC, 1));
    AutomationState& s = Automation();
    s.inputHeads.fill(-1);
    s.metaChainHeads.fill(-1);
    s.outputHeads.fill(7);
    // Zero is a valid record number, so every item now seems to link to record 0. The rebuild has
    // to reset the links itself and cannot rely on finding -1 there.
    for (AutomationItem& item : s.items) item.next = 0;

    Automation_RebuildInputLists();
    AutomationOutput_RebuildLists();

    // The rebuilt list has a before b, the order in which they were added, although the item m was
    // added between them to a different list.
    EXPECT_EQ(InputList(kAutoInCC, 5), (std::vector<int>{a, b}));
    EXPECT_EQ(InputList(kAutoInMChain, 3), std::vector<int>{m});
    EXPECT_EQ(InputList(kAutoInCC, 0), std::vector<int>{});
    EXPECT_TRUE(ExpectConsistent());
}

TEST_F(AutomationStateTest, DeleteItemTakesTheRowOutAndPullsTheCursorBack) {
    for (int n = 0; n < 3; ++n) Add(MidiItem(n, kAutoOutNone, 0));
    const int last = Automation_RowRecord(2);
    Automation().cursor.row = 2;
    Automation_DeleteItem(last);
    EXPECT_EQ(Automation().itemCount, 2);
    EXPECT_EQ(Automation().displayOrder[2], -1);
    // The cursor stood on the deleted last row. With two rows left, it moves to row 1 so that it
    // still points at an item.
    EXPECT_EQ(Automation().cursor.row, 1);
    EXPECT_EQ(Item(last).used, 0);
    EXPECT_EQ(InputList(kAutoInCC, 2), std::vector<int>{});
}

TEST_F(AutomationStateTest, LearnedItemsAreCountedInTheirOutputs) {
    const int a = Add(MidiItem(1, kAutoOutCC, 20));
    EXPECT_EQ(Automation().cursor.row, 0);
    Add(MidiItem(2, kAutoOutCC, 20));
    EXPECT_EQ(Users(Item(a)), 2);
    EXPECT_EQ(Automation().cursor.row, 1);

    AutomationItem replacement = MidiItem(9, kAutoOutNRPN, 3);
    // The replacement reuses record a in place. Its use of CC 20 is given up (2 users become 1),
    // the new output gains one, and the record moves to the input list of 9.
    EXPECT_TRUE(Automation_ReplaceLearnedItem(0, replacement));
    EXPECT_EQ(Users(MidiItem(2, kAutoOutCC, 20)), 1);
    EXPECT_EQ(Users(replacement), 1);
    EXPECT_EQ(InputList(kAutoInCC, 9), std::vector<int>{a});
    EXPECT_EQ(Automation().cursor.row, 0);
    // Row 5 does not exist, so nothing is replaced. The cursor still moves, but is held to the
    // last of the two rows, from 0 to 1.
    EXPECT_FALSE(Automation_ReplaceLearnedItem(5, replacement));
    EXPECT_EQ(Automation().cursor.row, 1);
    EXPECT_TRUE(ExpectConsistent());
}

TEST_F(AutomationStateTest, LearnedItemsStopAt127AndTheViewFollows) {
    for (int n = 0; n < kAutomationItemLimit; ++n) ASSERT_GE(Add(MidiItem(n, kAutoOutNone, 0)), 0);
    EXPECT_EQ(Add(MidiItem(1, kAutoOutNone, 0)), -1);
    EXPECT_EQ(Automation().itemCount, kAutomationItemLimit);
    EXPECT_EQ(Automation().cursor.row, kAutomationItemLimit - 1);
    // The view has scrolled just far enough for the last row, where the cursor is, to be the
    // bottom visible one.
    EXPECT_EQ(Automation().firstVisibleRow, kAutomationItemLimit - kAutomationVisibleRows);
}

TEST_F(AutomationStateTest, OutputValueReachesTheItemOnlyForTypesThatCarryOne) {
    struct Case {
        int type;
        int length; // byte 13
        bool stored;
    };
    // SysEx appears twice because its result depends on the length: with 10 the value is stored in
    // the item, with 0 it is not. The output record receives the value in every case.
    for (const Case c : {Case{kAutoOutCC, 0, true}, Case{kAutoOutBankProgram, 0, true},
                         Case{kAutoOutSysEx, 10, true}, Case{kAutoOutSysEx, 0, false}, Case{8, 0, true},
                         Case{kAutoOutPar, 0, false}, Case{kAutoOutNone, 0, false}}) {
        AutomationItem item = MidiItem(1, c.type, 1, 0, c.length);
        // The 7 differs from the value sent, so an untouched item can be told from one that stored
        // 99.
        item.current = 7;
        AutomationOutput output;
        EXPECT_TRUE(Automation_SetOutputValue(item, &output, 99, 12));
        EXPECT_EQ(output.value, 99);
        EXPECT_EQ(output.second, 12);
        EXPECT_EQ(item.current, c.stored ? 99 : 7) << "type " << c.type;
    }
}

// A "PAR" item on "Gate" (41).
AutomationItem GateItem(int instance) {
    AutomationItem item;
    item.used = 1;
    item.outType = kAutoOutPar;
    // outPort holds the instance for this output type: -2 addresses all of them, and a number
    // outside the instances falls back to the current one.
    item.outPort = static_cast<int8_t>(instance);
    SetItemParameter(item, kParamGate);
    return item;
}

TEST_F(AutomationStateTest, ParItemForAllInstancesSetsEachAndSendsEight) {
    AutomationItem item = GateItem(-2);
    // The fraction is cut off, not rounded: 64.9 is stored as 64.
    Automation_ApplyItemValue(item, 64.9f);
    for (int i = 0; i < kInstanceCount; ++i) {
        EXPECT_EQ(GetParamValue(i, kParamGate, GetInstance(i)->CurrentProgramIndex(), true), 64) << i;
    }
    EXPECT_EQ(link.params.size(), 8u);
    EXPECT_EQ(link.params.front(), (std::pair<int, int>{0, kParamGate}));
    EXPECT_EQ(item.current, 64);

    link.params.clear();
    // The byte is written directly, so instance 3 now differs from the others without a message
    // being recorded in link.
    GetInstance(3)->CurProgramParams().bytes[kProgGate] = 10;
    // The comparison is made once, against the current instance. As that one already holds 64, the
    // whole call is skipped and instance 3 keeps its 10.
    Automation_ApplyItemValue(item, 64.0f); // the current instance holds it already
    EXPECT_TRUE(link.params.empty());
    EXPECT_EQ(GetInstance(3)->CurProgramParams().bytes[kProgGate], 10);
}

TEST_F(AutomationStateTest, ParItemForOneInstance) {
    AutomationItem item = GateItem(5);
    Automation_ApplyItemValue(item, 33.0f);
    EXPECT_EQ(GetInstance(5)->CurProgramParams().bytes[kProgGate], 33);
    EXPECT_NE(GetInstance(0)->CurProgramParams().bytes[kProgGate], 33);
    EXPECT_EQ(link.params, (std::vector<std::pair<int, int>>{{5, kParamGate}}));

    item.outPort = 40; // not an instance: the current one
    Automation_ApplyItemValue(item, 34.0f);
    EXPECT_EQ(GetInstance(0)->CurProgramParams().bytes[kProgGate], 34);
}

TEST_F(AutomationStateTest, FloatSettingsApplyOnlyBeyondTheTolerance) {
    ASSERT_TRUE(SetSettingFloat(kParamTempo, 120.0f));
    AutomationItem item = GateItem(-1);
    SetItemParameter(item, kParamTempo);
    item.current = 7;

    // A difference of 0.005 counts as unchanged, so neither the setting nor the link is touched.
    // The next call differs by 0.02 and goes through.
    Automation_ApplyItemValue(item, 120.005f);
    EXPECT_FLOAT_EQ(GetSettingFloat(kParamTempo), 120.0f);
    EXPECT_TRUE(link.params.empty());

    Automation_ApplyItemValue(item, 120.02f);
    EXPECT_FLOAT_EQ(GetSettingFloat(kParamTempo), 120.02f);
    EXPECT_EQ(link.params, (std::vector<std::pair<int, int>>{{0, kParamTempo}}));
    // A float setting does not write its value back to the item, so the 7 set above remains.
    EXPECT_EQ(item.current, 7);
}

TEST_F(AutomationStateTest, ParItemWithAnUnknownParameterDoesNothing) {
    for (int index : {-3, 0x7FFF, kParamCount, 600}) {
        // This guards the test's own data. Should one of these indexes become a real parameter,
        // the test stops here instead of failing later for an unclear reason. The range checks
        // come first so that the table is read only with a valid index.
        ASSERT_TRUE(index < 0 || index >= kParamCount || IsEmptyRow(GetParamDefStatic(index))) << index;
        AutomationItem item = GateItem(-2);
        SetItemParameter(item, index);
        Automation_ApplyItemValue(item, 5.0f);
        // GateItem leaves current alone, so 255 here means that no value was stored.
        EXPECT_EQ(item.current, 255) << index;
    }
    EXPECT_TRUE(link.params.empty());
}

} // namespace
