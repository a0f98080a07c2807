// The automation commands from the unit: list commands, cell edits, captions, reported values
// and learned items change the tables as the model's own operations do, send nothing back, and
// refuse rows, counts and item images that name nothing.

#include "model/AutomationEdit.h"
#include "model/LinkCommand.h"
#include "model/ParamNames.h"
#include "tests/link/UnitEditsFixture.h"
#include "tests/support/AutomationItems.h"

#include <functional>

namespace {

// Each item made here drives a MIDI controller, because kAutoOutCC is fixed. Tests vary only the
// input that selects the list and the output number, and rewrite the output when they need another
// kind.
AutomationItem MidiItem(int inType, int inNumber, int outNumber) {
    return MakeMidiItem(inType, inNumber, kAutoOutCC, outNumber);
}

// Starts as a controller item on CC 11 and is then turned into a parameter item, so the output
// fields set by MidiItem are overwritten. The range 0 to 20 leaves room for the value 7 that the
// cell edit case writes through it.
AutomationItem ParItem() {
    AutomationItem item = MidiItem(kAutoInCC, 11, 0);
    item.outType = kAutoOutPar;
    SetItemParameter(item, kParamFixedKey);
    item.outPort = 2;
    item.outMin = 0;
    item.outMax = 20;
    return item;
}

// Narrows plain ints to the cursor's small fields, so a row of -1 stays -1. The fields not set
// here (itemByte, min, max) keep their defaults, and a test that wants a misleading image sets
// them itself.
AutomationCursor Cursor(int row, int line, int column, int byteIndex = -1) {
    AutomationCursor cursor;
    cursor.row = int16_t(row);
    cursor.line = int8_t(line);
    cursor.column = int8_t(column);
    cursor.byteIndex = int8_t(byteIndex);
    return cursor;
}

// Rows 0 to 3: CC 7 and CC 9 to controllers, CC 11 to a parameter, meta-chain 3 to a controller.
void AddFourItems() {
    Automation_AddLearnedItem(MidiItem(kAutoInCC, 7, 20));
    Automation_AddLearnedItem(MidiItem(kAutoInCC, 9, 21));
    Automation_AddLearnedItem(ParItem());
    Automation_AddLearnedItem(MidiItem(kAutoInMChain, 3, 22));
}

// Follows one input list from its head through the items' next links and returns record numbers,
// not rows. Meta-chain inputs have a table of heads of their own, and the other types asked for
// here share inputHeads. The number indexes the table directly, so it must be a valid index; a
// negative one would become a huge size_t.
std::vector<int> InputList(int type, int number) {
    const AutomationState& s = Automation();
    std::vector<int> records;
    int r = type == kAutoInMChain ? s.metaChainHeads[size_t(number)] : s.inputHeads[size_t(number)];
    // A negative link ends the list. The size bound ends the walk too if a wrong edit ties the
    // list into a ring, so the comparison fails instead of the test hanging.
    while (r >= 0 && records.size() <= kAutomationItemMax) {
        records.push_back(r);
        r = s.items[r].next;
    }
    return records;
}

class UnitAutomationTest : public UnitEditsTest {
  protected:
    void SetUp() override {
        UnitEditsTest::SetUp();
        Start();
    }
    // The fixture's model with the four items, the cursor on row 0, nothing recorded.
    void Start() {
        // Restart replaces the whole automation state, so the items must be added after it. The
        // recorder is cleared last, so that texts from the setup do not enter a snapshot.
        Restart();
        AddFourItems();
        Automation().cursor = Cursor(0, 0, 1);
        editor.ClearAll();
    }
    // The reference points into the live table, so a test can write through it. The row must be in
    // the list, because the pointer is dereferenced without a check.
    AutomationItem& RowItem(int row) { return *Automation_RowItem(row); }
};

// ---- Commands the model runs too

struct AutomationCase {
    // Shown by SCOPED_TRACE when a case fails, as both runs go through the same assertions.
    const char* name;
    // Gets the simulated unit and only queues a frame. The change happens when the test calls
    // Deliver.
    std::function<void(SimUnit&)> unitSends;
    std::function<void()> modelOperation; // the same change, made without sending
    // Used to put the model into learning before an item arrives. The default does nothing, so
    // most cases leave it out.
    std::function<void()> before = [] {}; // both runs start with it
};

// The model's side passes false as the last argument of Automation_Command, which makes the change
// without telling the unit. Row numbers refer to the four items of Start, and -1 stands where the
// command has no row.
const AutomationCase kAutomationCases[] = {
    {"learn a new item", [](SimUnit& u) { u.SendAutomationEdit(kAutoEditLearnNew); },
     [] { Automation_Command(-1, kAutoCmdAddNew, false); }},
    {"learn the input of a row", [](SimUnit& u) { u.SendAutomationEdit(kAutoEditLearnInput, 1); },
     [] { Automation_Command(1, kAutoCmdReassign, false); }},
    {"clone", [](SimUnit& u) { u.SendAutomationEdit(kAutoEditClone, 1); },
     [] { Automation_Command(1, kAutoCmdClone, false); }},
    {"delete", [](SimUnit& u) { u.SendAutomationEdit(kAutoEditDelete, 0); },
     [] { Automation_Command(0, kAutoCmdDelete, false); }},
    {"delete all", [](SimUnit& u) { u.SendAutomationEdit(kAutoEditDeleteAll); },
     [] { Automation_Command(-1, kAutoCmdDeleteAll, false); }},
    {"send all", [](SimUnit& u) { u.SendAutomationEdit(kAutoEditSendAll); },
     [] { Automation_Command(-1, kAutoCmdSendAll, false); }},
    {"cell edit of an input number", [](SimUnit& u) { u.SendCellEdit(Cursor(1, 0, 4), 9); },
     [] {
         const AutomationCursor cursor = Cursor(1, 0, 4);
         Automation_SetCellValue(Automation_RowRecord(1), 0, 9, &cursor);
     }},
    // The parameter the item drives takes the value, and is not sent back.
    {"cell edit of a parameter item's value", [](SimUnit& u) { u.SendCellEdit(Cursor(2, 1, 11), 7); },
     [] {
         // Row 2 is the parameter item from ParItem. The value goes through the same call as any
         // other cell, with the record number looked up from the row, since the two need not be
         // equal.
         const AutomationCursor cursor = Cursor(2, 1, 11);
         Automation_SetCellValue(Automation_RowRecord(2), 0, 7, &cursor);
     }},
    {"learned item", [](SimUnit& u) { u.SendLearnedItem(MidiItem(kAutoInCC, 9, 30)); },
     [] {
         // A learned item from the unit also ends the learning, while this call only adds the
         // item. The wait is cleared by hand so that the "learning" part of the two snapshots
         // agrees.
         Automation().learnWait = 0;
         Automation_AddLearnedItem(MidiItem(kAutoInCC, 9, 30));
     },
     [] { Automation_Command(-1, kAutoCmdAddNew, false); }},
    {"learned input of a row", [](SimUnit& u) { u.SendReplacedItem(0, MidiItem(kAutoInRPN, 12, 20)); },
     [] {
         // As for a new item, ending the learning is a step of its own beside replacing the input.
         Automation().learnWait = 0;
         Automation_ReplaceLearnedItem(0, MidiItem(kAutoInRPN, 12, 20));
     },
     [] { Automation_Command(0, kAutoCmdReassign, false); }},
};

// Runs each case twice from the same start: first the model's own operation, whose result becomes
// the expectation, then the unit's frame. The snapshots cover tables, cursor, learning state and
// texts, so a command that changes the right item but forgets one list still fails.
TEST_F(UnitAutomationTest, EachCommandChangesTheTablesAsTheModelsOwnOperationAndSendsNothing) {
    for (const AutomationCase& c : kAutomationCases) {
        SCOPED_TRACE(c.name);
        Start();
        c.before();
        // Drops what the preparation showed, in both runs alike, so that the texts compared come
        // from the command itself.
        editor.ClearAll();
        c.modelOperation();
        const ModelSnapshot expected = Snapshot();

        // The second run must not see anything of the first, or a delete would work on a table
        // that is already shorter.
        Start();
        c.before();
        editor.ClearAll();
        c.unitSends(bench.unit);
        Deliver();
        ExpectSameSnapshot(expected, Snapshot());
        bench.Tick(); // a merged parameter value would go out now
        EXPECT_TRUE(bench.unit.FramesOf(kCmdParamValue).empty());
        EXPECT_TRUE(bench.unit.FramesOf(kCmdAutomationEdit).empty());
    }
}

// ---- Learned items

TEST_F(UnitAutomationTest, LearnedItemsEndTheLearningAndJoinTheEndOfTheirInputList) {
    // Starts the learning without sending, so that the zero learnWait expected below is a change
    // made by the arriving item.
    Automation_Command(-1, kAutoCmdAddNew, false);
    AutomationItem image = MidiItem(kAutoInMChain, 3, 40);
    image.used = 0; // a listed item is in use whatever the image says
    bench.unit.SendLearnedItem(image);
    Deliver();
    ASSERT_EQ(Automation_RowCount(), 5);
    // Rows count from 0, so the fifth item is row 4. The lists hold record numbers, hence the
    // lookup.
    const int inserted = Automation_RowRecord(4);
    // Both items listen to meta-chain 3. The older record stays at the head and the new one is
    // linked behind it.
    EXPECT_EQ(InputList(kAutoInMChain, 3), (std::vector<int>{Automation_RowRecord(3), inserted}));
    EXPECT_EQ(Automation().items[inserted].used, 1);
    EXPECT_EQ(Automation().cursor.row, 4);
    EXPECT_EQ(Automation().learnWait, 0);
    EXPECT_EQ(statusClosed, 1);

    // Row 1 learns input number 7 and follows it into list 7, behind row 0's item.
    bench.unit.SendReplacedItem(1, MidiItem(kAutoInCC, 7, 21));
    Deliver();
    // The item keeps its record but changes lists: record of row 1 leaves list 9, which is then
    // empty, and is appended to list 7. A replace that only rewrote the number would leave it in
    // the old list.
    EXPECT_EQ(InputList(kAutoInCC, 7), (std::vector<int>{Automation_RowRecord(0), Automation_RowRecord(1)}));
    EXPECT_TRUE(InputList(kAutoInCC, 9).empty());
    EXPECT_EQ(Automation().cursor.row, 1);
    EXPECT_EQ(statusClosed, 2);
    // One repaint for each of the two items, although listShown answers false here. Unlike cell
    // edits and captions, learned items do not ask whether the list is on show.
    EXPECT_EQ(listRepaints, 2);
    EXPECT_EQ(FramesSent(), 0u);
}

TEST_F(UnitAutomationTest, AtTheItemLimitNothingIsInsertedAndTheCursorGoesToTheLastRow) {
    // Each pass adds one row, so the loop ends at the limit. The remainder spreads the items over
    // input numbers 0 to 99 and keeps the number in a range the item accepts.
    while (Automation_RowCount() < kAutomationItemLimit)
        Automation_AddLearnedItem(MidiItem(kAutoInCC, Automation_RowCount() % 100, 1));
    // Puts cursor and scroll position away from the end, so that the final position can only come
    // from the refused insert.
    Automation().cursor.row = 3;
    Automation().firstVisibleRow = 0;
    // A copy, because the command works on the same array that is compared afterwards.
    const std::vector<int16_t> order(Automation().displayOrder.begin(), Automation().displayOrder.end());
    bench.unit.SendLearnedItem(MidiItem(kAutoInCC, 5, 2));
    Deliver();
    EXPECT_EQ(Automation_RowCount(), kAutomationItemLimit);
    EXPECT_EQ(std::vector<int16_t>(Automation().displayOrder.begin(), Automation().displayOrder.end()),
              order);
    EXPECT_EQ(Automation().cursor.row, kAutomationItemLimit - 1);
    // The last row becomes the lowest visible one: with kAutomationVisibleRows rows on show, the
    // first of them lies that many rows before the limit.
    EXPECT_EQ(Automation().firstVisibleRow, kAutomationItemLimit - kAutomationVisibleRows);
}

// Type and number of an image choose the list head to link to, so a bad pair would index outside
// the heads. Each image is sent both as a new item and as a replacement, and neither may change
// anything.
TEST_F(UnitAutomationTest, ItemImagesThatNameNoInputListAreRefused) {
    const struct {
        const char* name;
        int inType;
        int inNumber;
    } images[] = {
        {"input type 7", 7, 1},
        {"input type -1", -1, 1},
        {"controller -1", kAutoInCC, -1},
        {"NRPN-W -100", kAutoInNRPNW, -100},
        {"meta-chain 17", kAutoInMChain, 17},
        {"meta-chain -1", kAutoInMChain, -1},
    };
    // Learning is on during all refusals. An image that was refused but still ended the learning
    // would show in the snapshot and in statusClosed.
    Automation_Command(-1, kAutoCmdAddNew, false);
    for (const auto& image : images) {
        SCOPED_TRACE(image.name);
        const ModelSnapshot before = Snapshot();
        bench.unit.SendLearnedItem(MidiItem(image.inType, image.inNumber, 1));
        bench.unit.SendReplacedItem(1, MidiItem(image.inType, image.inNumber, 1));
        Deliver();
        ExpectSameSnapshot(before, Snapshot());
        EXPECT_EQ(statusClosed, 0);
    }
    const ModelSnapshot before = Snapshot();
    bench.unit.SendFrame(kCmdAutomationInsert, 0, std::vector<uint8_t>(53, 0)); // one byte short
    Deliver();
    ExpectSameSnapshot(before, Snapshot());
}

TEST_F(UnitAutomationTest, TheUnitAnswersLearningWithTheItemItLearned) {
    // Sets what the simulated unit will answer. Passing true below sends the command, so the item
    // comes back through the link as it would after a user's request.
    bench.unit.learnedItem = MidiItem(kAutoInCC, 33, 44);
    Automation_Command(-1, kAutoCmdAddNew, true); // the user's "add new ..."
    Deliver();
    ASSERT_EQ(Automation_RowCount(), 5);
    EXPECT_EQ(RowItem(4).inNumber, 33);
    EXPECT_EQ(Automation().learnWait, 0);

    bench.unit.learnedItem = MidiItem(kAutoInCC, 34, 21);
    Automation_Command(1, kAutoCmdReassign, true); // the user's "reassign ..."
    Deliver();
    EXPECT_EQ(RowItem(1).inNumber, 34);
    EXPECT_EQ(InputList(kAutoInCC, 34), std::vector<int>{Automation_RowRecord(1)});
    EXPECT_EQ(statusClosed, 4); // the item, then the end of learning, twice
}

// ---- Captions, cell edits and values

TEST_F(UnitAutomationTest, CaptionsTakeAtMostTwentyBytesAndNoMoreThanThePayloadCarries) {
    // Thirty characters, of which the first twenty are "Filter cutoff of the". That gives a
    // caption that fills the field exactly and one that is ten bytes too long.
    const std::string thirty = "Filter cutoff of the lead pad!";
    const struct {
        const char* name;
        std::string sent;
        // When absent, the unit's helper chooses the count. A given value may disagree with the
        // bytes sent: "Res" with 12 claims nine bytes that are not in the payload.
        std::optional<uint8_t> n;
        std::string stored; // the 20 caption bytes, NULs included
    } cases[] = {
        {"short", "Cutoff", std::nullopt, std::string("Cutoff") + std::string(14, '\0')},
        {"twenty, no terminator", thirty.substr(0, 20), std::nullopt, thirty.substr(0, 20)},
        {"n above twenty", thirty, std::nullopt, thirty.substr(0, 20)},
        {"n beyond the payload", "Res", 12, std::string("Res") + std::string(17, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AutomationItem next = Automation().items[Automation_RowRecord(2) + 1];
        // The cases write to the same row without a restart. "Res" therefore follows a caption of
        // twenty bytes, and its 17 NULs show that the rest of the field is cleared.
        bench.unit.SendCaption(1, c.sent, c.n);
        Deliver();
        // Built with an explicit length, since a caption of twenty bytes has no terminator and the
        // NULs of a shorter one are part of the comparison.
        EXPECT_EQ(std::string(RowItem(1).caption, kAutomationCaptionSize), c.stored);
        EXPECT_EQ(std::memcmp(&Automation().items[Automation_RowRecord(2) + 1], &next, sizeof next), 0);
    }
}

TEST_F(UnitAutomationTest, ACellEditWritesOnlyTheCellItsItemShows) {
    // The image claims item byte 0 and a 16-bit range: the cell's own byte and range hold.
    AutomationCursor wild = Cursor(0, 0, 5);
    wild.itemByte = 0;
    wild.min = -300;
    wild.max = 300;
    // Starts below the cell's maximum, so that the clamped result 127 is visibly a write. The
    // value 250 lies inside the image's -300 to 300, so only the cell's own range can bring it
    // down to 127.
    RowItem(0).inMax = 50;
    const AutomationItem row1 = RowItem(1);
    bench.unit.SendCellEdit(wild, 250);
    Deliver();
    EXPECT_EQ(RowItem(0).inMax, 127);
    EXPECT_EQ(RowItem(0).used, 1);
    EXPECT_EQ(std::memcmp(&RowItem(1), &row1, sizeof row1), 0);

    // A cell the item does not show, a line beyond the two, a row beyond the list.
    for (const AutomationCursor& cursor :
         {Cursor(0, 1, 6, 3), Cursor(0, 2, 4), Cursor(4, 0, 4), Cursor(-1, 0, 4)}) {
        // Taken anew for each cursor, so one wrong write is reported once and not again for the
        // cursors after it. With four items the valid rows are 0 to 3, which makes 4 and -1 the
        // nearest wrong ones.
        const ModelSnapshot before = Snapshot();
        bench.unit.SendCellEdit(cursor, 5);
        Deliver();
        ExpectSameSnapshot(before, Snapshot());
    }
}

// Both edits go to row 1. It is visible when the list is shown from row 0, scrolled out when the
// first visible row is 2, and not on show at all when the list is closed. Only the first case
// repaints.
TEST_F(UnitAutomationTest, ACellEditOrCaptionRepaintsTheListOnlyWhenItsRowIsOnShow) {
    const struct {
        bool shown;
        int firstVisibleRow;
        int repaints;
    } cases[] = {{true, 0, 1}, {true, 2, 0}, {false, 0, 0}};
    for (const auto& c : cases) {
        listShown = c.shown;
        Automation().firstVisibleRow = int16_t(c.firstVisibleRow);
        listRepaints = 0;
        bench.unit.SendCellEdit(Cursor(1, 0, 4), 12);
        Deliver();
        EXPECT_EQ(listRepaints, c.repaints);
        // Counted from zero again, so the caption must cause its own repaint and cannot pass on
        // the one from the cell edit.
        listRepaints = 0;
        bench.unit.SendCaption(1, "x");
        Deliver();
        EXPECT_EQ(listRepaints, c.repaints);
    }
}

TEST_F(UnitAutomationTest, ReportedValuesSkipRecordsAndRowsOutsideTheListAndStopAtThePayloadEnd) {
    const int record0 = Automation_RowRecord(0);
    const int record3 = Automation_RowRecord(3);
    const int unlisted = 100;
    // The two entries that name no listed record stand between two good ones. Record 0 still gets
    // 77, so a bad entry is skipped and does not end the message.
    const std::pair<int, uint8_t> byRecord[] = {{record3, 66}, {unlisted, 5}, {-1, 5}, {record0, 77}};
    bench.unit.SendValuesByRecord(byRecord);
    Deliver();
    EXPECT_EQ(Automation().items[record0].current, 77);
    EXPECT_EQ(Automation().items[record3].current, 66);
    EXPECT_EQ(Automation().valueMarks[record0], 1);
    EXPECT_EQ(Automation().valueMarks[unlisted], 0);
    EXPECT_EQ(Automation().items[unlisted].current, AutomationItem{}.current);
    // Two items changed but the message repaints once, and it does so while listShown answers
    // false.
    EXPECT_EQ(listRepaints, 1);

    // Starting at row 2, the values 1 and 2 reach rows 2 and 3, and the values 3 and 4 fall beyond
    // the last row and are dropped.
    const uint8_t values[] = {1, 2, 3, 4};
    bench.unit.SendValuesByRow(2, values); // rows 2 and 3; rows 4 and 5 are not in the list
    bench.unit.SendFrame(kCmdAutomationValues, 0,
                         std::vector<uint8_t>{52, 9, 0, 0, 11}); // n says 9, one sent
    bench.unit.SendFrame(kCmdAutomationValues, 0, std::vector<uint8_t>{51, 0});
    Deliver();
    // The truncated message starts at row 0 and replaces the earlier 77 with its single value 11.
    // Row 1 keeps its default, because reading stops where the payload ends, whatever the count
    // says.
    EXPECT_EQ(RowItem(0).current, 11);
    EXPECT_EQ(RowItem(1).current, AutomationItem{}.current);
    EXPECT_EQ(RowItem(2).current, 1);
    EXPECT_EQ(RowItem(3).current, 2);
    // One repaint from the first message and one for each of the three after it, even the last,
    // which carries no value.
    EXPECT_EQ(listRepaints, 4);
    EXPECT_EQ(FramesSent(), 0u);
}

TEST_F(UnitAutomationTest, RowsOutsideTheListAndSubCodesTheProgramOnlySendsChangeNothing) {
    // Rows are sent low byte first. 4, 0 is the first row past the list, 0xFF, 0xFF is -1, and 0,
    // 1 is row 256, which would hit row 0 if the high byte were ignored. The clone with a single
    // row byte is too short to name a row.
    const std::vector<uint8_t> frames[] = {
        {kAutoEditLearnInput, 4, 0},
        {kAutoEditClone, 0xFF, 0xFF},
        {kAutoEditDelete, 0, 1},
        {kAutoEditClone, 1},
        {kAutoEditRowMoved, 0, 0, 1, 0},
        {kAutoEditCaption, 9, 0, 1, 'x'},
        {99},
        {},
    };
    for (const std::vector<uint8_t>& payload : frames) {
        const ModelSnapshot before = Snapshot();
        bench.unit.SendFrame(kCmdAutomationEdit, 0, payload);
        Deliver();
        ExpectSameSnapshot(before, Snapshot());
    }
    const ModelSnapshot before = Snapshot();
    // Sub-code 50 names a low number and carries a value, so it would change something if it were
    // read like 51 or 52.
    bench.unit.SendFrame(kCmdAutomationValues, 0, std::vector<uint8_t>{50, 0, 0, 10, 0});
    Deliver();
    ExpectSameSnapshot(before, Snapshot());
    EXPECT_EQ(listRepaints, 0);
}

} // namespace
