// Editing automation items: the column table, setting and stepping cells, output type changes,
// cell edits from the unit, the list commands and row moves.

#include <cstring>
#include <functional>

#include "model/ParamAccess.h"
#include "model/ParamNames.h"
#include "model/ParamTable.h"
#include "tests/model/AutomationTest.h"

namespace {

using AutomationEditTest = AutomationTest;

// The value field of the last cell-edit message, -99999 when none was sent.
int SentValue(const AutomationLinkRecorder& link) {
    // Checks length and kind first, so an empty list or another sort of message gives the marker.
    // -99999 does not fit in 16 bits and so cannot be mistaken for a sent value.
    if (link.messages.empty() || link.messages.back().size() != 16 ||
        link.messages.back()[2] != kAutoEditCell) {
        return -99999;
    }
    const std::vector<int>& m = link.messages.back();
    // The value travels low byte first; the cast restores the sign, so 0xFE 0xFF reads as -2.
    return static_cast<int16_t>(m[14] | (m[15] << 8));
}

// A PAR item on the gate parameter. The range 1..125 is filled in by hand, because the item is
// built directly and not through a cell edit that would set it.
AutomationItem ParItem() {
    AutomationItem item = AutomationTest::MidiItem(1, kAutoOutPar, 0);
    SetItemParameter(item, kParamGate);
    item.outMin = 1;
    item.outMax = 125;
    return item;
}

// For SysEx output the outChannel byte holds the message length, which is why length goes in the
// channel place. Byte b holds b + 1, so a misplaced write shows up.
AutomationItem SysExItem(int length) {
    AutomationItem item = AutomationTest::MidiItem(1, kAutoOutSysEx, 0, 0, length);
    for (int b = 0; b < kAutomationMessageSize; ++b) item.message[b] = static_cast<uint8_t>(b + 1);
    return item;
}

TEST_F(AutomationEditTest, ColumnTableFollowsTheTypes) {
    struct Case {
        int input, output;
        bool isShort;
        int line, column;
        const char* caption;
        int itemByte, min, max, shown;
    };
    // Rows with an empty caption and zeros are cells that the type pair does not have. A cell can
    // also keep its caption and range with shown at 0, like "LSB" for input 0 and output 0; such a
    // cell takes no edits. Input 6 relabels the range cells: bytes 28 and 29 appear as "vLo" and
    // "vHi" instead of "Min" and "Max". The isShort flag decides whether a SysEx item has a "Cur"
    // cell.
    const Case cases[] = {
        {0, -1, false, 0, 7, "PARAM", 10, 1, 582, 1},
        {0, -1, false, 1, 8, "Inst", 12, -2, 7, 1},
        {0, -1, false, 1, 11, "Cur", 13, 0, 1, 1},
        {6, -1, false, 1, 7, "MODE", 7, 0, 3, 1},
        {0, 7, true, 1, 11, "Cur", 31, 0, 127, 1},
        {0, 7, false, 1, 11, "", 0, 0, 0, 0},
        {0, 7, false, 1, 6, "sysEx body", 255, 0, 0, 1},
        {0, 7, false, 0, 8, "Len", 13, 6, 16, 1},
        {0, 7, false, 0, 9, "Min", 28, 0, 127, 1},
        {6, 7, false, 0, 9, "vHi", 29, 0, 127, 1},
        {6, 7, false, 0, 10, "vLo", 28, 0, 127, 1},
        {0, 0, false, 1, 11, "Cur", 255, 0, 1, 1},
        {0, 0, false, 1, 4, "LSB", 5, 0, 127, 0},
        {1, 0, false, 1, 4, "LSB", 5, 0, 127, 0},
        {2, 0, false, 1, 4, "LSB", 5, 0, 127, 1},
        {0, 0, false, 1, 9, "LSB", 11, 0, 127, 0},
        {0, 9, false, 1, 9, "LSB", 11, 0, 127, 0},
        {0, 3, false, 1, 9, "LSB", 11, 0, 127, 1},
        {0, 6, false, 1, 9, "LSB", 11, -1, 127, 1},
        {0, 6, false, 0, 9, "MSB", 10, -1, 127, 1},
        {0, 0, false, 0, 8, "CH", 13, 0, 15, 1},
        {0, 8, false, 0, 8, "", 0, 0, 0, 0},
        {0, 0, false, 0, 10, "Max", 29, 0, 127, 1},
        {6, 6, false, 0, 10, "PRG", 29, 0, 127, 1},
        {6, 0, false, 0, 10, "vHi", 29, 0, 127, 1},
        {6, 1, false, 1, 10, "vLo", 28, 0, 127, 1},
        {6, 0, false, 1, 10, "", 0, 0, 0, 0},
        {6, 0, false, 1, 7, "", 0, 0, 0, 0},
        {6, 0, false, 0, 2, "MChain", 4, 0, 16, 1},
        {6, 0, false, 0, 3, "", 0, 0, 0, 0},
        {0, -2, false, 0, 5, "Max", 9, 0, 127, 1},
        {0, -2, false, 0, 7, "", 0, 0, 0, 0},
        {0, 12, false, 0, 6, "OUT:", 6, -2, 10, 1},
        {0, 12, false, 0, 7, "", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Rebuilds the one shared table for each row of cases, so anything left over from the
        // previous type pair would be caught as well.
        Automation_SetColumns(c.input, c.output, c.isShort);
        const AutomationColumn& cell = *Automation_Cell(Automation().columns, c.line, c.column);
        SCOPED_TRACE(testing::Message()
                     << "in " << c.input << " out " << c.output << " cell " << c.line << "," << c.column);
        EXPECT_STREQ(cell.caption, c.caption);
        EXPECT_EQ(cell.itemByte, c.itemByte);
        EXPECT_EQ(cell.min, c.min);
        EXPECT_EQ(cell.max, c.max);
        EXPECT_EQ(cell.shown, c.shown);
    }
    // The table remembers the types it was built for, here those of the last case;
    // Automation_ShowSelected relies on this to skip needless rebuilds.
    EXPECT_EQ(Automation().columnInputType, 0);
    EXPECT_EQ(Automation().columnOutputType, 12);
}

TEST_F(AutomationEditTest, ShowSelectedRebuildsOnlyForOtherTypes) {
    const int sysEx = Add(SysExItem(16));
    Automation_ShowSelected(&Item(sysEx));
    EXPECT_STREQ(Automation_Cell(Automation().columns, 1, 11)->caption, ""); // long message
    // A length of 8 would count as short and bring the "Cur" cell back, but only if the table were
    // rebuilt.
    Item(sysEx).outChannel = 8;
    Automation_ShowSelected(&Item(sysEx)); // the length alone does not rebuild
    EXPECT_STREQ(Automation_Cell(Automation().columns, 1, 11)->caption, "");

    Add(ParItem());
    Automation_ShowSelected(Automation_RowItem(1));
    // For a PAR item the limits of this cell are the parameter's own, not 0..127.
    EXPECT_EQ(Automation_Cell(Automation().columns, 1, 10)->min, 1);
    EXPECT_EQ(Automation_Cell(Automation().columns, 1, 10)->max, 125);

    // With no item to show, the table falls back to output type 0, whose cell 0,7 is "PORT".
    Automation().cursor.row = 7; // no item there
    Automation_ShowSelected(nullptr);
    EXPECT_EQ(Automation().columnOutputType, 0);
    EXPECT_STREQ(Automation_Cell(Automation().columns, 0, 7)->caption, "PORT");
}

using Read = int (*)(const AutomationItem&);

// Runs one cell edit per case on a fresh state and checks the stored byte, a second byte the rule
// may touch, and the value sent to the unit. A nonzero step is added to the present value; with
// step 0 the given value is taken.
TEST_F(AutomationEditTest, CellsSetAndStepByTheirRules) {
    struct Case {
        const char* name;
        AutomationItem image;
        // Runs after the item is added, because some cases need its output record to exist
        // already.
        std::function<void(AutomationItem&)> prepare;
        int line, column, step, value;
        Read read;
        int expected;
        Read alsoRead; // a second byte the cell's rule sets, or nullptr
        int alsoExpected;
        // The value after limiting, not the one asked for: setting the input channel to -9 sends
        // -1.
        int sent;
    };
    const auto none = [](AutomationItem&) {};
    const AutomationItem cc = MidiItem(20, kAutoOutCC, 7);
    // Limits that cross pull each other along: with Min at 50, setting Max to 20 leaves both at
    // 20. The LSB of a 14-bit controller follows 32 above its MSB, so 10 gives 42, while 110 would
    // give 142 and stops at 127. For "Cur" of a CC a step changes the value shared by the items on
    // that output, but a value chosen with step 0 leaves it alone.
    const Case cases[] = {
        {"input CH stops at 15", cc, [](AutomationItem& i) { i.inChannel = 15; }, 0, 3, 1, 0,
         [](const AutomationItem& i) { return int{i.inChannel}; }, 15, nullptr, 0, 15},
        {"input CH set below its range", cc, none, 0, 3, 0, -9,
         [](const AutomationItem& i) { return int{i.inChannel}; }, -1, nullptr, 0, -1},
        {"Max lowers Min", cc, [](AutomationItem& i) { i.inMin = 50; }, 0, 5, 0, 20,
         [](const AutomationItem& i) { return int{i.inMax}; }, 20,
         [](const AutomationItem& i) { return int{i.inMin}; }, 20, 20},
        {"Min raises Max", cc, [](AutomationItem& i) { i.inMax = 40; }, 1, 5, 0, 60,
         [](const AutomationItem& i) { return int{i.inMin}; }, 60,
         [](const AutomationItem& i) { return int{i.inMax}; }, 60, 60},
        {"MSB of CC-W moves the LSB", cc, [](AutomationItem& i) { i.inType = kAutoInCCW; }, 0, 4, 0, 110,
         [](const AutomationItem& i) { return int{i.inNumber}; }, 110,
         [](const AutomationItem& i) { return int{i.inLsb}; }, 127, 110},
        {"MODE", cc, none, 1, 7, 0, 9, [](const AutomationItem& i) { return int{i.mode}; }, 3, nullptr, 0, 3},
        {"output MSB of CC-W moves the LSB", MidiItem(20, kAutoOutCCW, 7), none, 0, 9, 0, 10,
         [](const AutomationItem& i) { return int{i.outNumber}; }, 10,
         [](const AutomationItem& i) { return int{i.outLsb}; }, 42, 10},
        {"B-PROG bank MSB can be none", MidiItem(20, kAutoOutBankProgram, 0), none, 0, 9, -1, 0,
         [](const AutomationItem& i) { return int{i.outNumber}; }, -1, nullptr, 0, -1},
        {"output channel", cc, none, 0, 8, 0, 12, [](const AutomationItem& i) { return int{i.outChannel}; },
         12, Users, 1, 12},
        {"SysEx length stops at 16", SysExItem(16), none, 0, 8, 1, 0,
         [](const AutomationItem& i) { return int{i.outChannel}; }, 16, nullptr, 0, 16},
        {"PARAM is a 16-bit cell", ParItem(), none, 0, 7, 0, 2000, ItemParameter, kParamCtrlPolyPressure,
         nullptr, 0, kParamCtrlPolyPressure},
        {"PARAM takes the parameter's range", ParItem(), none, 0, 7, 0, kParamPageLock,
         [](const AutomationItem& i) { return int{i.outMin}; }, GetParamDefStatic(kParamPageLock).min,
         [](const AutomationItem& i) { return int{i.outMax}; }, GetParamDefStatic(kParamPageLock).max,
         kParamPageLock},
        {"Inst all", ParItem(), none, 1, 8, 0, -2, [](const AutomationItem& i) { return int{i.outPort}; }, -2,
         nullptr, 0, -2},
        {"PAR Cur applies the parameter", ParItem(), none, 1, 11, 0, 70,
         [](const AutomationItem& i) { return int{i.outChannel}; }, 70,
         [](const AutomationItem&) { return int{GetInstance(0)->CurProgramParams().bytes[kProgGate]}; }, 70,
         70},
        {"Cur of a CC steps the shared value", cc,
         [](AutomationItem& i) { Automation().outputs[AutomationOutput_Find(i)].value = 10; }, 1, 11, 5, 0,
         [](const AutomationItem& i) { return int{i.current}; }, 15,
         [](const AutomationItem& i) { return int{Automation().outputs[AutomationOutput_Find(i)].value}; },
         15, 15},
        {"Cur of a CC stays in the item's range", cc,
         [](AutomationItem& i) {
             // The range is upside down on purpose. 25 + 10 = 35 has to stop at the larger of the
             // two ends, 30.
             i.outMin = 30;
             i.outMax = 20;
             Automation().outputs[AutomationOutput_Find(i)].value = 25;
         },
         1, 11, 10, 0, [](const AutomationItem& i) { return int{i.current}; }, 30, nullptr, 0, 30},
        {"Cur chosen from a menu keeps the shared value", cc,
         [](AutomationItem& i) { Automation().outputs[AutomationOutput_Find(i)].value = 10; }, 1, 11, 0, 1,
         [](const AutomationItem& i) { return int{Automation().outputs[AutomationOutput_Find(i)].value}; },
         10, nullptr, 0, 10},
        {"Cur of a short SysEx", SysExItem(10), none, 1, 11, 0, 90,
         [](const AutomationItem& i) { return int{i.current}; }, 90, nullptr, 0, 90},
        {"Caption takes no value", cc, none, 1, 1, 3, 0,
         [](const AutomationItem& i) { return int{i.caption[0]}; }, 0, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new state per case puts the item in row 0 and leaves it as the sole user of its
        // output.
        Automation() = AutomationState{};
        link.messages.clear();
        const int record = Add(c.image);
        c.prepare(Item(record));
        // Automation_SetCellValue takes the cell from the cursor when it gets none passed in, so
        // the selection has to come first.
        Select(0, c.line, c.column);

        Automation_SetCellValue(record, c.step, c.value);

        EXPECT_EQ(c.read(Item(record)), c.expected);
        if (c.alsoRead) {
            EXPECT_EQ(c.alsoRead(Item(record)), c.alsoExpected);
        }
        EXPECT_EQ(SentValue(link), c.sent);
        // An edit that changes the output or input must also keep the user counts and input lists
        // in step.
        EXPECT_TRUE(ExpectConsistent());
    }
}

TEST_F(AutomationEditTest, CellEditMessageCarriesTheCursor) {
    const int record = Add(MidiItem(20, kAutoOutCC, 7));
    Select(0, 0, 3);
    Automation_SetCellValue(record, 0, 4);
    ASSERT_EQ(link.messages.size(), 1u);
    EXPECT_EQ(link.messages[0],
              (std::vector<int>{85, 0, 40, 0, 0, 0, 3, 0, 0xFF, 2, 0xFF, 0xFF, 15, 0, 4, 0}));
}

TEST_F(AutomationEditTest, HiddenCellsTakeNoEdit) {
    const int record = Add(MidiItem(20, kAutoOutCC, 7));
    const AutomationItem before = Item(record);
    // The first two are the LSB cells, which a CC item does not show; then the body cell that
    // belongs to SysEx; then a column outside the table.
    for (const auto& [line, column] : {std::pair{1, 4}, std::pair{1, 9}, std::pair{1, 6}, std::pair{0, -1}}) {
        Select(0, line, column);
        Automation_SetCellValue(record, 1, 0);
    }
    // Compares the whole item, so a write to an unexpected byte is found too.
    EXPECT_EQ(std::memcmp(&before, &Item(record), sizeof(AutomationItem)), 0);
    EXPECT_TRUE(link.messages.empty());
}

// Records keep their number while rows change, so the test follows an item by its record. A step
// of 5 still moves it by one row; the rest of the step shows only in the value sent.
TEST_F(AutomationEditTest, NumMovesTheItemOnePlacePerEdit) {
    for (int n = 0; n < 10; ++n) Add(MidiItem(n, kAutoOutNone, 0));
    const int moved = Automation_RowRecord(2);
    const int below = Automation_RowRecord(3);
    Select(2, 0, 0);
    Automation_SetCellValue(moved, 5, 0);
    EXPECT_EQ(Automation_RowRecord(3), moved);
    EXPECT_EQ(Automation_RowRecord(2), below);
    // The cursor goes along with the moved item.
    EXPECT_EQ(Automation().cursor.row, 3);
    ASSERT_EQ(link.messages.size(), 1u);
    EXPECT_EQ(link.messages[0][4], 2); // the row before the move
    // The row asked for, 2 + 5, though the item has moved only to row 3.
    EXPECT_EQ(SentValue(link), 7);

    Automation_SetCellValue(moved, -1, 0);
    EXPECT_EQ(Automation_RowRecord(2), moved);

    Automation().cursor.row = 9;
    Automation_SetCellValue(Automation_RowRecord(9), 5, 0); // the last row stays
    // 9 + 5 is limited to the last row, 9, before it is sent.
    EXPECT_EQ(SentValue(link), 9);
    EXPECT_EQ(Automation_RowRecord(9), 9);

    AutomationCursor fromUnit = Automation().cursor;
    fromUnit.row = 5;
    link.messages.clear();
    // Value 0 names the target row and gives the direction; the item goes from row 5 to row 4.
    Automation_SetCellValue(Automation_RowRecord(5), 0, 0, &fromUnit); // towards row 0, one place
    EXPECT_EQ(Automation_RowRecord(4), 5);
    // An edit that comes with its own cursor leaves the user's selection alone and is not sent
    // back.
    EXPECT_EQ(Automation().cursor.row, 9);
    EXPECT_TRUE(link.messages.empty());
}

// The input lists are keyed by type and number, so a type change has to take the record out of its
// old list before it enters the new one.
TEST_F(AutomationEditTest, InputTypeChangesMoveTheItemBetweenLists) {
    const int record = Add(MidiItem(20, kAutoOutCC, 7));
    Select(0, 0, 1);
    Automation_SetCellValue(record, 0, kAutoInMChain);
    // The old number 20 does not carry over to the new type; it starts at 0.
    EXPECT_EQ(Item(record).inNumber, 0);
    EXPECT_EQ(Item(record).outMax, 0); // the output record's value
    EXPECT_EQ(InputList(kAutoInCC, 20), std::vector<int>{});
    EXPECT_EQ(InputList(kAutoInMChain, 0), std::vector<int>{record});
    EXPECT_STREQ(Automation_Cell(Automation().columns, 0, 2)->caption, "MChain");

    Automation_SetCellValue(record, 0, kAutoInNRPN);
    EXPECT_EQ(Item(record).inNumber, 1);
    EXPECT_EQ(Item(record).outMax, 127);
    EXPECT_EQ(Item(record).inLsb, 0);
    // An NRPN input is kept in the same lists as CC inputs, under its number.
    EXPECT_EQ(InputList(kAutoInCC, 1), std::vector<int>{record});

    Automation_SetCellValue(record, 0, kAutoInCCW);
    // The default LSB is the number plus 32: 1 + 32 = 33.
    EXPECT_EQ(Item(record).inLsb, 33);
    EXPECT_TRUE(ExpectConsistent());
}

TEST_F(AutomationEditTest, OutputTypeChangesSetTheDefaults) {
    // Makes instance 2 current, so that the PAR default below can be told from port 0.
    ASSERT_TRUE(SetCurrentInstancePointer(2));
    const int par = Add(ParItem());
    // Uses CC 1, the number a change to CC output sets by default, so the two items end up on one
    // output record.
    const int other = Add(MidiItem(3, kAutoOutCC, 1));

    Select(0, 0, 6);
    Automation_SetCellValue(par, 0, kAutoOutCC);
    // A reference into the state, so the checks after each later edit read the current values.
    const AutomationItem& item = Item(par);
    EXPECT_EQ(item.outNumber, 1);
    EXPECT_EQ(item.outLsb, 255);
    EXPECT_EQ(item.outPort, 0);
    EXPECT_EQ(item.outChannel, 0);
    EXPECT_EQ(item.outMin, 0);
    EXPECT_EQ(item.outMax, 127);
    EXPECT_EQ(Users(item), 2); // shares the other item's record
    EXPECT_EQ(AutomationOutput_Find(item), AutomationOutput_Find(Item(other)));

    Automation_SetCellValue(par, 0, kAutoOutTemplate);
    EXPECT_EQ(item.outNumber, 15);
    EXPECT_EQ(item.outMax, 63);
    EXPECT_EQ(item.outLsb, 255);
    EXPECT_EQ(std::string(item.caption), "Cutoff DW-8000");
    // Leaving the shared output takes one user off the record; the other item keeps it.
    EXPECT_EQ(Users(Item(other)), 1);

    Automation_SetCellValue(par, 0, kAutoOutPar);
    // The type change picks parameter 41 and takes over its range, replacing the template's
    // maximum of 63.
    EXPECT_EQ(ItemParameter(item), 41);
    EXPECT_EQ(item.outMin, 1);
    EXPECT_EQ(item.outMax, 125);
    EXPECT_EQ(item.outPort, 2);
    EXPECT_EQ(item.current, 90);
    // The column table is rebuilt with the edit, so the cell on show has the new limit at once.
    EXPECT_EQ(Automation_Cell(Automation().columns, 1, 11)->max, 125);

    // The NRPN result is not checked here; it only gives the SysEx change another type to start
    // from.
    Automation_SetCellValue(par, 0, kAutoOutNRPN);
    Automation_SetCellValue(par, 0, kAutoOutSysEx);
    // This is the message length, 10 bytes, stored in the byte that other types use for the
    // channel.
    EXPECT_EQ(item.outChannel, 10);
    EXPECT_EQ(item.outLsb, 0);
    EXPECT_EQ(std::string(item.caption), "User SysEx");

    Automation_SetCellValue(par, 0, kAutoOutBankProgram);
    EXPECT_EQ(std::string(item.caption), "Automation lane 0");
    // The length 10 must not live on as a channel number.
    EXPECT_EQ(item.outChannel, 0);
    EXPECT_EQ(item.outLsb, 255);
    EXPECT_TRUE(ExpectConsistent());
}

// The cell is looked up in a table for the edited item's own types, not in the one on screen. Here
// cell 0,8 is "Len" with 6..16 on screen but "CH" with 0..15 for the CC item, so 40 ends up as 15
// and not 16.
TEST_F(AutomationEditTest, CellEditFromTheUnitUsesTheItemsOwnCells) {
    Add(SysExItem(16)); // the item on show
    const int record = Add(MidiItem(20, kAutoOutCC, 7));
    Select(0, 0, 8); // "Len" of the SysEx item
    const AutomationItem before = Item(record);

    // The item byte and the limits in this cursor are deliberately wrong. They have to be ignored
    // in favour of the table's, or 40 would pass as a valid value and go to byte 53.
    AutomationCursor image{
        .row = 1, .column = 8, .line = 0, .byteIndex = -1, .itemByte = 53, .min = -900, .max = 900};
    Automation_SetCellValue(record, 0, 40, &image); // "CH" of a CC item: 0..15
    EXPECT_EQ(Item(record).outChannel, 15);
    // Caption and following record unchanged: the write went to the channel byte and nowhere near
    // the byte named in the cursor.
    EXPECT_EQ(std::memcmp(Item(record).caption, before.caption, kAutomationCaptionSize), 0);
    EXPECT_EQ(Automation().items[record + 1].used, 0);

    // A column and a line beyond the table, then a cell that exists but is hidden for a CC input.
    // Each must be refused before the item is touched.
    for (AutomationCursor bad : {AutomationCursor{.row = 1, .column = 40, .line = 0},
                                 AutomationCursor{.row = 1, .column = 3, .line = 7},
                                 AutomationCursor{.row = 1, .column = 4, .line = 1}}) { // hidden "LSB"
        Automation_SetCellValue(record, 0, 1, &bad);
    }
    EXPECT_EQ(Item(record).inChannel, before.inChannel);
    EXPECT_EQ(Item(record).inLsb, before.inLsb);
    EXPECT_TRUE(link.messages.empty());
    EXPECT_TRUE(ExpectConsistent());
}

TEST_F(AutomationEditTest, CurFromTheUnitSetsTheSharedValue) {
    const int record = Add(MidiItem(20, kAutoOutCC, 7));
    AutomationCursor image{.row = 0, .column = 11, .line = 1};
    // Unlike a menu choice by the user, a value from the unit does replace the shared value, even
    // with step 0.
    Automation_SetCellValue(record, 0, 77, &image);
    EXPECT_EQ(Automation().outputs[AutomationOutput_Find(Item(record))].value, 77);
    EXPECT_EQ(Item(record).current, 77);
}

// Two of the length's bytes are not body bytes: length 8 leaves 0..5 to edit and length 16 leaves
// 0..13.
TEST_F(AutomationEditTest, MessageBytesAreEditedOnlyInsideTheMessage) {
    const int record = Add(SysExItem(8)); // six body bytes, 0..5
    // -1 means no byte is chosen and 6 is the first one past the body. 13 exists in the message
    // array but lies beyond this length, and 100 is outside the array.
    for (int index : {-1, 6, 13, 100}) {
        const AutomationItem before = Item(record);
        Select(0, 1, 6, index);
        Automation_SetCellValue(record, 1, 0);
        AutomationCursor image{.row = 0, .column = 6, .line = 1, .byteIndex = static_cast<int8_t>(index)};
        // Repeats the attempt along the unit's path, which has to apply the same limit.
        Automation_SetCellValue(record, 0, 9, &image);
        EXPECT_EQ(std::memcmp(&before, &Item(record), sizeof(AutomationItem)), 0) << index;
    }
    EXPECT_TRUE(link.messages.empty());

    Select(0, 1, 6, 5);
    // Negative values stand for special bytes: -2 is stored as kSysExValueLow, while the message
    // to the unit carries -2 itself.
    Automation_SetCellValue(record, 0, -2);
    EXPECT_EQ(Item(record).message[5], kSysExValueLow);
    EXPECT_EQ(SentValue(link), -2);
    Automation_SetCellValue(record, -5, 0); // -2 - 5 stops at -3
    EXPECT_EQ(Item(record).message[5], kSysExChecksum);
    // The upper limit is 127, so a body byte cell runs from -3 to 127.
    Automation_SetCellValue(record, 0, 500);
    EXPECT_EQ(Item(record).message[5], 127);

    // With the longer message, index 13, refused above, becomes the last valid one.
    Item(record).outChannel = 16;
    AutomationCursor image{.row = 0, .column = 6, .line = 1, .byteIndex = 13};
    Automation_SetCellValue(record, 0, 9, &image);
    EXPECT_EQ(Item(record).message[13], 9);
    // A write to the last body byte must not spill into the range fields.
    EXPECT_EQ(Item(record).outMin, 0);
}

TEST_F(AutomationEditTest, MetaChainValueTakesEffectForThePlayingMetaChain) {
    AutomationItem image = MidiItem(0, kAutoOutBankProgram, 0);
    image.inType = kAutoInMChain;
    // The item counts meta-chains from 1, while MetaChains().current counts from 0: number 3 plays
    // when current is 2.
    image.inNumber = 3;
    image.outMin = 5;
    const int record = Add(image);
    MetaChains().current = 1; // meta-chain 2 plays
    Select(0, 0, 10);         // "PRG"
    Automation_SetCellValue(record, 0, 44);
    // The edit is stored in the item, but the output keeps its value because another meta-chain is
    // playing.
    EXPECT_EQ(Automation().outputs[AutomationOutput_Find(Item(record))].value, 0);

    MetaChains().current = 2;
    Automation_SetCellValue(record, 0, 45);
    const AutomationOutput& output = Automation().outputs[AutomationOutput_Find(Item(record))];
    // Now the edit reaches the output as well: the program value goes to value and the item's
    // outMin to second.
    EXPECT_EQ(output.value, 45);
    EXPECT_EQ(output.second, 5);
    EXPECT_EQ(Item(record).current, 45);
}

TEST_F(AutomationEditTest, LearningAsksTheUnitAndWaits) {
    Automation_Command(-1, kAutoCmdAddNew, true);
    // The wait marker tells the two kinds of learning apart: -1 for a new item, -2 for giving an
    // existing row a new input. The second needs learnRow as well.
    EXPECT_EQ(Automation().learnWait, -1);
    Automation_Command(3, kAutoCmdReassign, true);
    EXPECT_EQ(Automation().learnWait, -2);
    EXPECT_EQ(Automation().learnRow, 3);
    // With the last argument false the status text is still shown, but nothing goes to the unit,
    // hence three texts and two messages below.
    Automation_Command(-1, kAutoCmdAddNew, false);

    using Status = std::pair<std::string, int>;
    EXPECT_EQ(editor.status, (std::vector<Status>{{"waiting for midi CC / Ok for MChain ...", -1},
                                                  {"waiting for midi CC input...", -1},
                                                  {"waiting for midi CC / Ok for MChain ...", -1}}));
    // Adding needs no row; reassigning carries row 3 as two bytes, low byte first.
    EXPECT_EQ(link.messages, (std::vector<std::vector<int>>{{85, 0, 10}, {85, 0, 20, 3, 0}}));
}

TEST_F(AutomationEditTest, CommandsSendTheirMessagesOnlyForTheUser) {
    Add(MidiItem(1, kAutoOutCC, 1));
    Add(MidiItem(2, kAutoOutCC, 1));
    Automation_Command(1, kAutoCmdSendCC, true);
    Automation_Command(1, kAutoCmdSendAll, true);
    // Adds a third row, which the delete of row 2 in the next step depends on.
    Automation_Command(0, kAutoCmdClone, true);
    Automation_Command(2, kAutoCmdDelete, true);
    // Checked against the row count first, so it leaves no trace in the messages either.
    Automation_Command(7, kAutoCmdDelete, true); // outside the list: nothing
    Automation_Command(0, kAutoCmdDeleteAll, true);
    EXPECT_EQ(link.messages,
              (std::vector<std::vector<int>>{
                  {85, 0, 30, 1, 0}, {85, 0, 31}, {85, 0, 21, 0, 0}, {85, 0, 32, 2, 0}, {85, 0, 33}}));

    link.messages.clear();
    Add(MidiItem(1, kAutoOutCC, 1));
    // Relies on the command numbers running upwards from clone to delete all. As delete all comes
    // last, the list ends empty whatever the others did.
    for (int command = kAutoCmdClone; command <= kAutoCmdDeleteAll; ++command)
        Automation_Command(0, command, false);
    EXPECT_TRUE(link.messages.empty());
    EXPECT_EQ(Automation().itemCount, 0);
}

TEST_F(AutomationEditTest, RefusedCloneIsStillSent) {
    // Fills the list to its limit, so there is no room for a clone.
    for (int n = 0; n < kAutomationItemLimit; ++n) Add(MidiItem(n, kAutoOutNone, 0));
    Automation_Command(4, kAutoCmdClone, true);
    EXPECT_EQ(Automation().itemCount, kAutomationItemLimit);
    // The message goes out whether or not the clone succeeded here.
    EXPECT_EQ(link.messages, (std::vector<std::vector<int>>{{85, 0, 21, 4, 0}}));
}

TEST_F(AutomationEditTest, DeleteKeepsTheCursorRowAndGoesToTheInputCell) {
    for (int n = 0; n < 4; ++n) Add(MidiItem(n, kAutoOutNone, 0));
    // Starts on another line and column, so the jump to the input cell at 0,1 can be seen.
    Select(1, 1, 7);
    Automation_Command(1, kAutoCmdDelete, false);
    EXPECT_EQ(Automation().cursor.row, 1);
    EXPECT_EQ(Automation().cursor.line, 0);
    EXPECT_EQ(Automation().cursor.column, 1);
    // Row 1 now shows record 2: the rows below moved up, and the records kept their numbers.
    EXPECT_EQ(Automation_RowRecord(1), 2);

    // The cursor sits on the last of three rows. Once that is deleted, row 2 is gone and the
    // cursor has to step back to 1.
    Automation().cursor.row = 2;
    Automation_Command(2, kAutoCmdDelete, false);
    EXPECT_EQ(Automation().cursor.row, 1);
    Automation_Command(0, kAutoCmdDelete, false);
    Automation_Command(0, kAutoCmdDelete, false);
    // Deleting rows one by one leaves the cursor at 0 even when the list is empty, whereas delete
    // all sets it to -1.
    EXPECT_EQ(Automation().cursor.row, 0);
    EXPECT_EQ(Automation().itemCount, 0);
}

TEST_F(AutomationEditTest, DeleteAllRebuildsTheColumnsForAnEmptyList) {
    // A PAR item gives cell 0,7 the caption "PARAM", so the "PORT" checked at the end proves that
    // the table was rebuilt.
    Add(ParItem());
    Select(0, 0, 7);
    Automation_Command(0, kAutoCmdDeleteAll, false);
    EXPECT_EQ(Automation().itemCount, 0);
    EXPECT_EQ(Automation().cursor.row, -1);
    EXPECT_EQ(Automation().columnOutputType, 0);
    EXPECT_STREQ(Automation_Cell(Automation().columns, 0, 7)->caption, "PORT");
}

TEST_F(AutomationEditTest, MoveItemShiftsTheRowsBetween) {
    for (int n = 0; n < 5; ++n) Add(MidiItem(n, kAutoOutNone, 0));
    // Lists the record numbers from top to bottom; as records do not move, this shows the row
    // order directly.
    const auto order = [] {
        std::vector<int> rows;
        for (int row = 0; row < Automation_RowCount(); ++row) rows.push_back(Automation_RowRecord(row));
        return rows;
    };
    // Moving down closes the gap: records 2 and 3 each go up one row and record 1 lands in row 3.
    Automation_MoveItem(1, 3);
    EXPECT_EQ(order(), (std::vector<int>{0, 2, 3, 1, 4}));
    EXPECT_EQ(Automation().cursor.row, 3);
    // Moving up pushes the rows between down by one, and the cursor ends on the target row again.
    Automation_MoveItem(3, 0);
    EXPECT_EQ(order(), (std::vector<int>{1, 0, 2, 3, 4}));
    EXPECT_EQ(Automation().cursor.row, 0);
    // Same row, target past the end, negative source, source past the end: each must leave both
    // order and cursor alone.
    for (const auto& [from, to] : {std::pair{2, 2}, std::pair{1, 5}, std::pair{-1, 2}, std::pair{5, 0}}) {
        Automation_MoveItem(from, to);
    }
    EXPECT_EQ(order(), (std::vector<int>{1, 0, 2, 3, 4}));
    EXPECT_EQ(Automation().cursor.row, 0);
}

// A sequence of learning, cloning, editing, moving, deleting and clearing, with the output users
// and the lists checked after every step.
TEST_F(AutomationEditTest, EditsKeepOutputUsersAndListsConsistent) {
    // Selects first, because the edit acts on the cell under the cursor, then looks up the record
    // that is in the row at that moment.
    const auto edit = [](int row, int line, int column, int step, int value) {
        Select(row, line, column);
        Automation_SetCellValue(Automation_RowRecord(row), step, value);
    };
    // The same for typed text, which goes through the text parser instead of a number.
    const auto type = [](int row, int line, int column, const char* text) {
        Select(row, line, column);
        Automation_SetCellText(Automation_RowRecord(row), text);
    };
    // The steps build on each other, so their order matters. The first two items share one output,
    // and later edits make items leave it, join it or return to it. Stepping the channel by 20
    // runs into its limit, and the next step of 1 finds it already there.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"learn a CC", [] { Add(MidiItem(1, kAutoOutCC, 20)); }},
        {"learn the same output", [] { Add(MidiItem(2, kAutoOutCC, 20)); }},
        {"learn an NRPN", [] { Add(MidiItem(3, kAutoOutNRPN, 5, 4, 2)); }},
        {"clone row 0", [] { Automation_Command(0, kAutoCmdClone, true); }},
        {"next port for row 1", [&] { edit(1, 0, 7, 1, 0); }},
        {"port back", [&] { edit(1, 0, 7, -1, 0); }},
        {"channel stepped past its end", [&] { edit(1, 0, 8, 20, 0); }},
        {"channel stepped again", [&] { edit(1, 0, 8, 1, 0); }},
        {"same port typed", [&] { type(0, 0, 7, "din.A"); }},
        {"row 2 to PAR", [&] { edit(2, 0, 6, 0, kAutoOutPar); }},
        {"row 2 back to CC", [&] { edit(2, 0, 6, 0, kAutoOutCC); }},
        {"row 2 output LSB of RPN",
         [&] {
             // The type has to change first: a CC output hides its LSB cell, and the edit that
             // follows would be ignored.
             edit(2, 0, 6, 0, kAutoOutRPN);
             edit(2, 1, 9, 0, 7);
         }},
        {"row 3 replaced by a learned CC",
         [] { Automation_ReplaceLearnedItem(3, MidiItem(9, kAutoOutCC, 20)); }},
        {"row 3 moved to the top", [] { Automation_MoveItem(3, 0); }},
        {"row 0 input to MChain", [&] { edit(0, 0, 1, 0, kAutoInMChain); }},
        {"row 0 meta-chain", [&] { edit(0, 0, 2, 4, 0); }},
        {"row 1 input number", [&] { edit(1, 0, 4, 3, 0); }},
        {"delete row 1", [] { Automation_Command(1, kAutoCmdDelete, true); }},
        {"clone row 0, delete row 0",
         [] {
             // The clone uses the same output as row 0, so deleting the original must lower the
             // user count without freeing the record.
             Automation_Command(0, kAutoCmdClone, false);
             Automation_Command(0, kAutoCmdDelete, false);
         }},
        {"B-PROG typed", [&] { type(0, 0, 6, "b-prog"); }},
        {"SysEx typed", [&] { type(1, 0, 6, "SYSEX"); }},
        {"delete all", [] { Automation_Command(0, kAutoCmdDeleteAll, true); }},
        {"learn after clearing", [] { Add(MidiItem(1, kAutoOutCC, 20)); }},
    };
    for (const auto& [name, run] : steps) {
        run();
        // Names the step, because an error in the counts would otherwise show up without its
        // cause.
        EXPECT_TRUE(ExpectConsistent()) << "after: " << name;
    }
    // After delete all and one more learned item a single output record remains; a higher count
    // would mean that clearing left some behind.
    EXPECT_EQ(Automation().outputCount, 1);
}

} // namespace
