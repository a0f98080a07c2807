// The automation list: its layout and drawing at scales 1 and 2, the pointer's cell, the edits by
// drag, wheel, double click, text entry and menus as the item records and the link see them,
// scrolling, row moves, the status panels, and items the unit or a file could hold.

#include "controls/AutomationCellTexts.h"
#include "controls/IKorvAutomationList.h"
#include "model/AutomationColumns.h"
#include "model/AutomationEdit.h"
#include "model/AutomationState.h"
#include "model/GlobalState.h"
#include "model/InstanceOps.h"
#include "model/LinkHooks.h"
#include "tests/controls/ControlFixture.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kAutomationPage = 512;

// Stands in for the unit: every message the model or the list sends.
class RecordingLink : public LinkHooks {
  public:
    std::vector<std::vector<int>> messages; // command, instance, payload bytes

    bool IsOff() const override { return false; }
    void SendLinkMessage(int command, int instance, const uint8_t* payload, int length) override {
        std::vector<int> message = {command, instance};
        message.insert(message.end(), payload, payload + length);
        messages.push_back(message);
    }
};

// An item of the input and output types with plausible bytes for both.
AutomationItem Item(int inType, int outType, int number) {
    AutomationItem item;
    item.used = 1;
    item.inType = int8_t(inType);
    item.inNumber = int8_t(inType == kAutoInMChain ? number % 17 : number);
    item.inLsb = inType == kAutoInCC ? 255 : inType == kAutoInCCW ? uint8_t(number + 32) : 5;
    item.inMax = 127;
    item.outType = int8_t(outType);
    item.outNumber = 10;
    item.outLsb = outType == kAutoOutCCW ? 42 : outType == kAutoOutCC ? 255 : 3;
    item.outPort = 1;
    item.outChannel = 2;
    item.outMax = 127;
    item.current = 64;
    char caption[32];
    std::snprintf(caption, sizeof caption, "Item %d", number);
    SetItemCaption(item, caption);
    if (outType == kAutoOutPar) {
        SetItemParameter(item, 41);
        item.outPort = -1;
        item.outMin = 1;
        item.outMax = 125;
        item.current = 50;
    }
    if (outType == kAutoOutSysEx) {
        item.outChannel = 10;
        const uint8_t body[] = {0x43, 0x10, 0x4C, 0x00, 0x7F, 255, 254, 253};
        std::memcpy(item.message, body, sizeof body);
    }
    if (const SysExDeviceTemplate* device = GetSysExTemplate(outType - kAutoOutTemplate)) {
        item.outNumber = int8_t(device->number);
        item.outLsb = 255;
        item.outChannel = 0;
        item.outMax = int8_t(device->maxValue);
        SetItemCaption(item, device->caption);
    }
    return item;
}

// Every input type and every output type, one unused item among them: 14 rows.
void AddEveryType() {
    const int types[][2] = {{0, -2}, {1, -1}, {2, 0}, {3, 1}, {4, 2}, {5, 3},  {6, 4},
                            {0, 5},  {1, 6},  {6, 7}, {2, 8}, {3, 9}, {6, 10}, {4, 7}};
    int number = 1;
    for (const auto& t : types) {
        AutomationItem item = Item(t[0], t[1], number++);
        if (number == 15) item.used = 0;
        Automation_AddLearnedItem(item);
    }
}

// Where the list's parts lie with the list at {[438], [138], [952], [524}}, worked out from the
// layout rules: row height [30], margin [12], scroll bar width [13] made odd.
struct Geometry {
    float scale;
    int listTop;    // top of the header row
    int h;          // row height
    int rowsLeft;   //
    int rowsRight;  //
    int x[13];      // column edges
    IRECT frame;    //
    IRECT up, down; // scroll buttons
    IRECT track;    //
};
const Geometry kGeometry[] = {
    {1.0f,
     148,
     30,
     450,
     926,
     {459, 492, 548, 595, 623, 658, 694, 749, 796, 831, 867, 906, 927},
     {438, 138, 952, 524},
     {933, 178, 945, 190},
     {933, 496, 945, 508},
     {933, 192, 945, 494}},
    {2.0f,
     296,
     60,
     900,
     1852,
     {918, 985, 1097, 1190, 1246, 1316, 1387, 1499, 1592, 1663, 1733, 1812, 1853},
     {876, 276, 1904, 1048},
     {1865, 356, 1891, 382},
     {1865, 990, 1891, 1016},
     {1865, 384, 1891, 988}},
};

// Skin colours of the built-in skin, and the cell text colours: slot 81 moved toward slot 86 by
// brightness / 15, rounded.
constexpr uint32_t kOutline = 0xFF7D92B0;    // 41
constexpr uint32_t kBack = 0xFF020622;       // 80
constexpr uint32_t kGrid = 0xFF0C1B2A;       // 81
constexpr uint32_t kBright = 0xFFD0D098;     // 82
constexpr uint32_t kDark = 0xFF787860;       // 83
constexpr uint32_t kCaption = 0xFFD0D0A0;    // 84
constexpr uint32_t kOn = 0xFFBCC9A9;         // 86, also brightness 15
constexpr uint32_t kOff = 0xFF687060;        // 87
constexpr uint32_t kPanel = 0xFF081131;      // 105
constexpr uint32_t kHover = 0xFF000011;      // 81 pushed 20 % beyond, away from 86
constexpr uint32_t kUsedText = 0xFF99A690;   // brightness 12
constexpr uint32_t kDimText = 0xFF818F7F;    // brightness 10
constexpr uint32_t kUnusedText = 0xFF52615D; // brightness 6
constexpr uint32_t kCursorCell = 0xFFDFECC2; // weight 1.2

class AutomationListTest : public ControlTest {
  protected:
    AutomationListTest() {
        InitInstanceModels();
        for (int i = 0; i < kInstanceCount; ++i) Bank_Initialize(*GetInstance(i), 0, i == 0 ? 1 : 0);
        Automation() = AutomationState{};
        InstallLinkHooks(&link);
        graphics->Graphics_SetPageMask(kAutomationPage);
        graphics->Graphics_EnableMouseOver();
    }
    ~AutomationListTest() override {
        InstallLinkHooks(nullptr);
        Automation() = AutomationState{};
    }

    // The list at the place the layout gives it.
    void Build(const Geometry& geometry) {
        g = geometry;
        SetScale(g.scale);
        list = Add(new IKorvAutomationList(nullptr, graphics.get()));
        Place(list, g.frame);
    }
    void Show(const std::string& name) {
        Clear();
        PaintAll();
        SaveRender(name);
    }
    // Shows the rows from `first` with the cursor on `row`, as a click on it leaves them.
    static void Select(int row, int first = 0) {
        Automation().firstVisibleRow = int16_t(first);
        Automation().cursor.row = int16_t(row);
        Automation_ShowSelected(Automation_RowItem(row));
    }

    int RowTop(int row) const { return g.listTop + (row - Automation().firstVisibleRow + 1) * g.h; }
    // A point of a cell: 2 pixels into its column, a quarter row into its line.
    int CellX(int column) const { return g.x[column] + 2; }
    int CellY(int row, int line) const { return RowTop(row) + (line == 0 ? g.h / 4 : 3 * g.h / 4); }
    // Points the pointer at the cell of the cursor row, then presses and releases there.
    void ClickCell(int row, int line, int column) {
        MoveTo(CellX(column), CellY(row, line));
        Press(CellX(column), CellY(row, line));
        Release(CellX(column), CellY(row, line));
    }

    // The band of a line of a row, from the left of a column to the left of another.
    IRECT Band(int row, int line, int fromColumn, int toColumn) const {
        const int top = RowTop(row) + (line == 0 ? 1 : g.h / 2);
        return {g.x[fromColumn], top, g.x[toColumn] - 1, top + g.h / 2 - 2};
    }

    // The messages sent with a command and sub-code.
    std::vector<std::vector<int>> Sent(int command, int code) const {
        std::vector<std::vector<int>> found;
        for (const auto& m : link.messages)
            if (m[0] == command && m.size() > 2 && m[2] == code) found.push_back(m);
        return found;
    }
    // The last of them; empty when none was sent.
    std::vector<int> Last(int command, int code) const {
        const auto found = Sent(command, code);
        return found.empty() ? std::vector<int>{} : found.back();
    }
    // An int16 of a message; 0 past its end.
    static int Word(const std::vector<int>& m, size_t at) {
        return m.size() < at + 2 ? 0 : int16_t(m[at] | m[at + 1] << 8);
    }

    RecordingLink link;
    IKorvAutomationList* list = nullptr;
    Geometry g{};
};

void PrintTo(const Geometry& geometry, std::ostream* os) {
    *os << "scale " << geometry.scale;
}

// The tests that are run at scales 1 and 2.
class AutomationListScaled : public AutomationListTest, public testing::WithParamInterface<Geometry> {};

std::string ScaleName(const testing::TestParamInfo<Geometry>& info) {
    return "scale" + std::to_string(int(info.param.scale));
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Scales, AutomationListScaled, testing::ValuesIn(kGeometry), ScaleName);

TEST_P(AutomationListScaled, FrameRowLinesMarksAndScrollBarAtTheirPlaces) {
    AddEveryType();
    Build(GetParam());
    Select(1);
    Automation().valueMarks[Automation_RowRecord(2)] = 5;
    MoveTo(CellX(11), CellY(3, 0));
    Show(g.scale == 1.0f ? "automation-list-1" : "automation-list-2");

    EXPECT_EQ(Pixel(g.frame.left, (g.frame.top + g.frame.bottom) / 2), kOutline);
    EXPECT_EQ(Pixel(g.frame.left, g.frame.top), kPanel); // outside the rounded corner
    EXPECT_EQ(Pixel(g.frame.left + 2, g.listTop + 3 * g.h), kBack);
    EXPECT_EQ(Pixel(g.x[11] + 2, RowTop(0) + 3), kGrid); // "NONE" has nothing in its "Cur" cell
    // Under the header: dark, as the cursor is not on the first row shown; under rows 0 and 1,
    // next to the cursor, bright; under row 2 dark.
    EXPECT_EQ(Pixel(g.rowsLeft, g.listTop + g.h), kDark);
    EXPECT_EQ(Pixel(g.rowsRight, g.listTop + g.h), kDark);
    EXPECT_EQ(Pixel(g.rowsRight + 1, g.listTop + g.h), kBack);
    EXPECT_EQ(Pixel(g.rowsLeft, RowTop(0) + g.h), kOn);
    EXPECT_EQ(Pixel(g.rowsRight, RowTop(1) + g.h), kOn);
    EXPECT_EQ(Pixel(g.rowsLeft, RowTop(2) + g.h), kOff);
    // The cursor bar, [4] wide left of the rows, over the row and both lines around it.
    const int bar = S(4);
    EXPECT_EQ(Count({g.rowsLeft - bar, RowTop(1), g.rowsLeft - 1, RowTop(1) + g.h}, kOn), bar * (g.h + 1));
    EXPECT_EQ(Pixel(g.rowsLeft - bar - 1, RowTop(1) + 3), kBack);
    // The value mark of row 2: [6] - [4] + 1 wide, h - 2 [12] + 1 high, [6] left of column 0.
    const IRECT mark{g.x[0] - S(6), RowTop(2) + S(12), g.x[0] - S(6) + S(6) - S(4), RowTop(2) + g.h - S(12)};
    EXPECT_EQ(Count(mark, kOn), mark.DrawWidth() * mark.DrawHeight());
    EXPECT_EQ(Pixel(mark.left, mark.top - 1), kGrid);
    // The hovered row 3 between its lines.
    EXPECT_EQ(Pixel(g.x[11] + 2, RowTop(3) + 1), kHover);
    EXPECT_EQ(Pixel(g.rowsRight, RowTop(3) + g.h - 1), kHover);
    EXPECT_EQ(Pixel(g.rowsRight + 1, RowTop(3) + 3), kBack);

    // 14 items: a thumb from the track's top, 11 / 14 of the track high, in slot 81; the track in
    // slot 87 below it; the buttons in slot 81 with their triangles in slot 87.
    const int cx = g.track.left + (g.track.right - g.track.left) / 2;
    const int thumbBottom = g.track.top + int((g.track.bottom - g.track.top) * 11.0 / 14 + 0.5);
    EXPECT_EQ(Pixel(cx, g.track.top + 3), kGrid);
    EXPECT_EQ(Pixel(cx, thumbBottom - 2), kGrid);
    EXPECT_EQ(Pixel(cx, thumbBottom + 2), kOff);
    EXPECT_EQ(Pixel(cx, g.track.bottom - 2), kOff);
    const int upMiddle = (g.up.top + g.up.bottom) / 2, downMiddle = (g.down.top + g.down.bottom) / 2;
    EXPECT_EQ(Pixel(cx, upMiddle), kOff);
    EXPECT_EQ(Pixel(cx, upMiddle - S(3)), kGrid); // above the triangle's tip
    EXPECT_EQ(Pixel(cx, downMiddle), kOff);
    EXPECT_EQ(Pixel(cx, downMiddle + S(3)), kGrid);
    EXPECT_EQ(Pixel(g.up.left + 1, upMiddle), kGrid);

    // The pointer over the scroll bar lights the thumb and the buttons in slot 86.
    MoveTo(cx, g.track.top + 5);
    PaintDirty();
    EXPECT_EQ(Pixel(cx, g.track.top + 3), kOn);
    EXPECT_EQ(Pixel(g.up.left + 1, upMiddle), kOn);
}

TEST_P(AutomationListScaled, CellTextsInTheirBoxesWithTheirBrightness) {
    AddEveryType();
    Automation_RowItem(3)->used = 0;
    Build(GetParam());
    Select(1);
    MoveTo(CellX(7), CellY(1, 0)); // the "PARAM" cell of the "PAR" item
    Show(g.scale == 1.0f ? "automation-list-texts-1" : "automation-list-texts-2");

    const InkBox& ink = Gui().valueInk;
    // Line 0 ink starts [4] + 1 below the row top; a cap-height text stays within the ink box,
    // one row of overshoot allowed for round letters.
    const int inkTop = RowTop(0) + S(4) + 1;
    const IRECT inputType0{g.x[1], inkTop - 1, g.x[2] - 1, inkTop + ink.height};
    EXPECT_GT(Count(inputType0, kUsedText), 0);
    EXPECT_EQ(Count(Band(0, 0, 1, 2), kUsedText), Count(inputType0, kUsedText));
    EXPECT_GT(Count(Band(0, 1, 4, 5), kDimText), 0);  // "- -" of the "CC" LSB
    EXPECT_EQ(Count(Band(0, 1, 4, 5), kUsedText), 0); //
    EXPECT_GT(Count(Band(1, 0, 1, 2), kOn), 0);       // the cursor row
    EXPECT_GT(Count(Band(1, 0, 7, 10), kCursorCell), 0);
    EXPECT_EQ(Count(Band(1, 0, 7, 10), kOn), 0);
    EXPECT_GT(Count(Band(3, 0, 1, 2), kUnusedText), 0);
    EXPECT_GT(Count({g.x[0], g.listTop, g.rowsRight, g.listTop + g.h - 1}, kCaption), 0);
    // The cursor's arrow in the cell's colour, in the box of [4] + 1 columns left of the cell (its
    // back edge t = [3] left of two thirds of the box, one column further).
    EXPECT_GT(Count({g.x[7] - S(4) - 2, RowTop(1), g.x[7] - 1, RowTop(1) + g.h / 2}, kCursorCell), 0);
    EXPECT_EQ(Count({g.x[6], RowTop(1), g.x[7] - S(4) - 3, RowTop(1) + g.h / 2}, kCursorCell), 0);
}

TEST_P(AutomationListScaled, ALongCaptionEndsWithinItsCell) {
    // Twenty wide letters, with nothing else on line 1 of the row to hide them.
    AutomationItem item = Item(kAutoInMChain, kAutoOutNone, 3);
    SetItemCaption(item, "WWWWWWWWWWWWWWWWWWWW");
    Automation_AddLearnedItem(item);
    Build(GetParam());
    Show(g.scale == 1.0f ? "automation-list-long-caption-1" : "automation-list-long-caption-2");
    EXPECT_GT(Count(Band(0, 1, 1, 4), kUsedText), 0);
    const IRECT right = Band(0, 1, 4, 12);
    EXPECT_EQ(Count(right, kGrid), right.DrawWidth() * right.DrawHeight());
}

TEST_P(AutomationListScaled, VerticalDragStepsTheCellTwiceAsFastInItsFastColumns) {
    Automation_AddLearnedItem(Item(kAutoInCC, kAutoOutCC, 1));
    Build(GetParam());
    Select(0);
    AutomationItem& item = *Automation_RowItem(0);
    // 20 design pixels up: "MSB" (column 4) by 10, "CH" (column 3) by 2; then down again.
    struct Case {
        int column;
        int8_t AutomationItem::*byte;
        int up;
    };
    const Case cases[] = {{4, &AutomationItem::inNumber, 10}, {3, &AutomationItem::inChannel, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const int before = item.*c.byte;
        const int x = CellX(c.column), y = CellY(0, 0);
        MoveTo(x, y);
        Press(x, y);
        DragTo(x, y - S(20));
        EXPECT_EQ(item.*c.byte, before + c.up);
        const std::vector<int>& sent = link.messages.back();
        ASSERT_EQ(sent.size(), 16u);
        EXPECT_EQ(sent[0], kCmdAutomationEdit);
        EXPECT_EQ(sent[2], kAutoEditCell);
        EXPECT_EQ(Word(sent, 4), 0);  // the cursor's row
        EXPECT_EQ(sent[6], c.column); // its column and line
        EXPECT_EQ(sent[7], 0);        //
        EXPECT_EQ(Word(sent, 14), before + c.up);
        DragTo(x, y);
        EXPECT_EQ(item.*c.byte, before);
        Release(x, y);
    }
}

TEST_P(AutomationListScaled, AnEmptyListShowsTheCaptionsAndNoData) {
    Build(GetParam());
    Automation_ShowSelected(nullptr);
    Show(g.scale == 1.0f ? "automation-list-empty-1" : "automation-list-empty-2");
    EXPECT_GT(Count({g.x[0], g.listTop, g.rowsRight, g.listTop + g.h - 1}, kCaption), 0);
    // "NO DATA" in line 0, column 1 of the first row, marked as the cursor cell.
    EXPECT_GT(Count(Band(0, 0, 1, 4), kCursorCell), 0);
    EXPECT_GT(Count({g.x[1] - S(4) - 2, RowTop(0), g.x[1] - 1, RowTop(0) + g.h / 2}, kCursorCell), 0);
    // A right click anywhere offers the list commands.
    RightPress(CellX(6), CellY(4, 1));
    ASSERT_EQ(backend->ShownMenus().size(), 1u);
    EXPECT_EQ(backend->ShownMenus()[0].menu.size(), 7u);
    EXPECT_EQ(backend->ShownMenus()[0].menu[0].text, "add new ...");
}

namespace {

// The text of one cell of an item shown in row 4, "<none>" when the cell has no text.
std::string CellText(const AutomationItem& item, int line, int column, bool* dim = nullptr) {
    AutomationCellText cells[kAutomationCells];
    const int n = AutomationCellTexts(item, 4, cells);
    for (int i = 0; i < n; ++i) {
        if (cells[i].line != line || cells[i].column != column) continue;
        if (dim) *dim = cells[i].dim;
        return cells[i].text;
    }
    return "<none>";
}

template <typename Change>
AutomationItem Changed(AutomationItem item, Change change) {
    change(item);
    return item;
}

} // namespace

TEST_F(AutomationListTest, CellTextsFollowTheTypesWithNaOutsideEveryTable) {
    const AutomationItem cc = Item(kAutoInCC, kAutoOutCC, 1);
    Automation_AddLearnedItem(cc); // so that its output record exists
    const AutomationItem sysEx = Item(kAutoInCC, kAutoOutSysEx, 2);
    AutomationItem longCaption = cc;
    std::memcpy(longCaption.caption, "ABCDEFGHIJKLMNOPQRST", 20); // 20 characters, no terminator
    struct Case {
        const char* what;
        AutomationItem item;
        int line, column;
        const char* text;
        bool dim = false;
    };
    const Case cases[] = {
        {"row number", cc, 0, 0, "005"},
        {"input type", cc, 0, 1, "CC"},
        {"input port", cc, 0, 2, "din.1"},
        {"input channel", cc, 0, 3, "01"},
        {"input MSB", cc, 0, 4, "001"},
        {"input max", cc, 0, 5, "127"},
        {"input min", cc, 1, 5, "000"},
        {"\"CC\" input LSB", cc, 1, 4, "- -", true},
        {"\"CC-W\" input LSB", Item(kAutoInCCW, kAutoOutCC, 1), 1, 4, "033", true},
        {"RPN input LSB", Item(kAutoInRPN, kAutoOutCC, 1), 1, 4, "005"},
        {"output type", cc, 0, 6, "CC"},
        {"output port", cc, 0, 7, "din.B"},
        {"output channel", cc, 0, 8, "03"},
        {"output MSB", cc, 0, 9, "010"},
        {"output LSB none", cc, 1, 9, "- -", true},
        {"\"CC-W\" output LSB", Item(kAutoInCC, kAutoOutCCW, 1), 1, 9, "042", true},
        {"output max", cc, 0, 10, "127"},
        {"output min", cc, 1, 10, "000"},
        {"current with an output record", cc, 1, 11, "064"},
        {"mode", cc, 1, 7, "Norm"},
        {"caption of 20", longCaption, 1, 1, "ABCDEFGHIJKLMNOPQRST"},
        {"caption with line breaks",
         Changed(cc, [](AutomationItem& i) { std::memcpy(i.caption, "AB\nCD\rE\tF", 9); }), 1, 1,
         "AB CD E F"},
        {"any input port", Changed(cc, [](AutomationItem& i) { i.inPort = -1; }), 0, 2, "any"},
        {"input port 9", Changed(cc, [](AutomationItem& i) { i.inPort = 9; }), 0, 2, "n/a"},
        {"input port -5", Changed(cc, [](AutomationItem& i) { i.inPort = -5; }), 0, 2, "n/a"},
        {"all input channels", Changed(cc, [](AutomationItem& i) { i.inChannel = -1; }), 0, 3, "all"},
        {"input type 9", Changed(cc, [](AutomationItem& i) { i.inType = 9; }), 0, 1, "n/a"},
        {"input type 9 channel", Changed(cc, [](AutomationItem& i) { i.inType = 9; }), 0, 3, "<none>"},
        {"any meta-chain", Item(kAutoInMChain, kAutoOutCC, 0), 0, 2, "---"},
        {"meta-chain 7", Item(kAutoInMChain, kAutoOutCC, 7), 0, 2, "M07"},
        {"no mode for \"MChain\"", Item(kAutoInMChain, kAutoOutCC, 7), 1, 7, "<none>"},
        {"no output min for \"MChain\" to CC", Item(kAutoInMChain, kAutoOutCC, 7), 1, 10, "<none>"},
        {"output min for \"MChain\" to RPN-W", Item(kAutoInMChain, kAutoOutRPNW, 7), 1, 10, "000"},
        {"mode 7", Changed(cc, [](AutomationItem& i) { i.mode = 7; }), 1, 7, "n/a"},
        {"mode -1", Changed(cc, [](AutomationItem& i) { i.mode = -1; }), 1, 7, "n/a"},
        {"output port 12", Changed(cc, [](AutomationItem& i) { i.outPort = 12; }), 0, 7, "n/a"},
        {"output port -3", Changed(cc, [](AutomationItem& i) { i.outPort = -3; }), 0, 7, "n/a"},
        {"output type 20", Changed(cc, [](AutomationItem& i) { i.outType = 20; }), 0, 6, "n/a"},
        {"output type 20 port", Changed(cc, [](AutomationItem& i) { i.outType = 20; }), 0, 7, "<none>"},
        {"output type -7", Changed(cc, [](AutomationItem& i) { i.outType = -7; }), 0, 6, "n/a"},
        {"\"NONE\"", Item(kAutoInCC, kAutoOutNone, 1), 0, 6, "NONE"},
        {"\"NONE\" has no port", Item(kAutoInCC, kAutoOutNone, 1), 0, 7, "<none>"},
        {"device template", Item(kAutoInCC, 8, 1), 0, 6, "DW8000"},
        {"device template has no channel", Item(kAutoInCC, 8, 1), 0, 8, "<none>"},
        {"bank MSB none",
         Changed(Item(kAutoInCC, kAutoOutBankProgram, 1), [](AutomationItem& i) { i.outNumber = -1; }), 0, 9,
         "- -", true},
        {"parameter", Item(kAutoInCC, kAutoOutPar, 1), 0, 7, "41: Gate"},
        {"current instance", Item(kAutoInCC, kAutoOutPar, 1), 1, 8, "cur"},
        {"all instances", Changed(Item(kAutoInCC, kAutoOutPar, 1), [](AutomationItem& i) { i.outPort = -2; }),
         1, 8, "all"},
        {"instance 3", Changed(Item(kAutoInCC, kAutoOutPar, 1), [](AutomationItem& i) { i.outPort = 2; }), 1,
         8, "i:3"},
        {"\"PAR\" current", Item(kAutoInCC, kAutoOutPar, 1), 1, 11, "050"},
        {"SysEx length", sysEx, 0, 8, "10"},
        {"SysEx current when short", sysEx, 1, 11, "064"},
        {"no SysEx current when long", Changed(sysEx, [](AutomationItem& i) { i.outChannel = 13; }), 1, 11,
         "<none>"},
        {"SysEx min", sysEx, 0, 9, "000"},
        {"\"MChain\" SysEx vHi", Item(kAutoInMChain, kAutoOutSysEx, 3), 0, 9, "127"},
        {"unused", Changed(cc, [](AutomationItem& i) { i.used = 0; }), 1, 0, "off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool dim = false;
        EXPECT_EQ(CellText(c.item, c.line, c.column, &dim), c.text);
        EXPECT_EQ(dim, c.dim);
    }

    struct Byte {
        uint8_t value;
        const char* text;
    };
    for (const Byte& b : {Byte{0, "00"}, Byte{0x7F, "7F"}, Byte{255, "vH"}, Byte{254, "vL"}, Byte{253, "cS"},
                          Byte{200, "na"}}) {
        char text[4];
        MessageByteText(b.value, text, sizeof text);
        EXPECT_STREQ(text, b.text);
    }
}

TEST_F(AutomationListTest, ScrollingKeepsTheFirstRowWithinTheListAndTellsTheUnit) {
    Build(kGeometry[0]);
    const int cx = 939;
    for (int i = 0; i < 5; ++i) Automation_AddLearnedItem(Item(kAutoInCC, kAutoOutCC, i));
    Select(0);
    // With 5 items nothing scrolls.
    Wheel(CellX(3), CellY(2, 0), -1);
    Press(cx, 185); // the up button
    Release(cx, 185);
    Press(cx, 500); // the down button
    Release(cx, 500);
    Press(cx, 400); // the track
    Release(cx, 400);
    EXPECT_EQ(Automation().firstVisibleRow, 0);
    EXPECT_TRUE(Sent(86, 50).empty());

    // With 30 items from row 19: a page down keeps 19, a page up gives 8, another 0.
    for (int i = 5; i < 30; ++i) Automation_AddLearnedItem(Item(kAutoInCC, kAutoOutCC, i));
    Select(25, 19);
    Press(cx, 495); // below the thumb, which reaches the track's bottom
    Release(cx, 495);
    EXPECT_EQ(Automation().firstVisibleRow, 19);
    Press(cx, 300);
    Release(cx, 300);
    EXPECT_EQ(Automation().firstVisibleRow, 8);
    Press(cx, 200); // the thumb now begins at 192 + int(302 × 8 / 30)
    Release(cx, 200);
    EXPECT_EQ(Automation().firstVisibleRow, 0);
    const auto shown = Sent(86, 50);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (std::vector<int>{86, 0, 50, 8, 0, 18, 0}));
    EXPECT_EQ(shown[1], (std::vector<int>{86, 0, 50, 0, 0, 10, 0}));

    // Buttons and the wheel move by one row; the wheel away from the user scrolls up.
    Press(cx, 500);
    Release(cx, 500);
    EXPECT_EQ(Automation().firstVisibleRow, 1);
    Wheel(cx, 300, -2);
    EXPECT_EQ(Automation().firstVisibleRow, 3);
    Wheel(CellX(3), CellY(5, 0), 1); // over the rows, no cell under the pointer: scrolls too
    EXPECT_EQ(Automation().firstVisibleRow, 2);

    // The thumb (11/30 of the track from its top) dragged by a third of the track: 10 rows.
    Select(0, 0);
    Press(cx, 200);
    DragTo(cx, 200 + 302 / 3);
    Release(cx, 200 + 302 / 3);
    EXPECT_EQ(Automation().firstVisibleRow, 9); // int(100 / 302 × 30)
    EXPECT_EQ(Last(86, 50), (std::vector<int>{86, 0, 50, 9, 0, 19, 0}));
}

TEST_F(AutomationListTest, WheelStepsTheCellUnderThePointerOnTheCursorRowOnly) {
    Build(kGeometry[0]);
    for (int i = 0; i < 3; ++i) Automation_AddLearnedItem(Item(kAutoInCC, kAutoOutCC, i + 1));
    Select(1);
    MoveTo(CellX(4), CellY(1, 0));
    Wheel(CellX(4), CellY(1, 0), 3);
    EXPECT_EQ(Automation_RowItem(1)->inNumber, 2 + 3);
    EXPECT_EQ(Word(Last(85, 40), 14), 5);
    Wheel(CellX(4), CellY(1, 0), -1);
    EXPECT_EQ(Automation_RowItem(1)->inNumber, 4);
    // Over another row the wheel changes nothing, and keys go nowhere.
    const size_t sent = link.messages.size();
    Wheel(CellX(4), CellY(2, 0), 1);
    Key(PlatformKey::Up);
    Key(PlatformKey::Digit, 3);
    EXPECT_EQ(Automation_RowItem(2)->inNumber, 3);
    EXPECT_EQ(Automation_RowItem(1)->inNumber, 4);
    EXPECT_EQ(link.messages.size(), sent);
}

TEST_F(AutomationListTest, RowDraggedByItsNumberLandsWhereTheDropLineShows) {
    Build(kGeometry[0]);
    for (int i = 0; i < 6; ++i) Automation_AddLearnedItem(Item(kAutoInCC, kAutoOutCC, i + 1));
    Select(0);
    const int moved = Automation_RowRecord(4);
    // Row 4 dragged up by one and a half rows from the middle of its number.
    const int x = g.x[0] + 2, middle = RowTop(4) + 15;
    Press(x, middle - 5);
    DragTo(x, middle - 45);
    EXPECT_EQ(list->DropRow(), 2);
    PaintAll();
    EXPECT_EQ(Pixel(g.rowsLeft - 4, RowTop(2) + 30), kBright); // the drop line under row 2
    EXPECT_EQ(Pixel(g.rowsLeft - 4, RowTop(1) + 30), kBack);
    Release(x, middle - 45);
    EXPECT_EQ((Sent(85, 22)), (std::vector<std::vector<int>>{{85, 0, 22, 4, 0, 3, 0}}));
    EXPECT_EQ(Automation_RowRecord(3), moved);
    EXPECT_EQ(Automation().cursor.row, 3);
    EXPECT_EQ(list->DropRow(), IKorvAutomationList::kNoDropRow);

    // Row 1 dragged above the first row lands at row 0, the drop line under the header.
    Press(x, RowTop(1) + 10);
    DragTo(x, RowTop(1) + 15 - 45);
    EXPECT_EQ(list->DropRow(), -1);
    PaintAll();
    EXPECT_EQ(Pixel(g.rowsLeft - 4, g.listTop + 30), kBright);
    Release(x, RowTop(1) + 15 - 45);
    EXPECT_EQ(Last(85, 22), (std::vector<int>{85, 0, 22, 1, 0, 0, 0}));

    // Row 0 dragged up and row 5 dragged down out of the list: nothing moves, nothing is sent.
    const std::vector<int16_t> order(Automation().displayOrder.begin(),
                                     Automation().displayOrder.begin() + 6);
    for (int row : {0, 5}) {
        Press(x, RowTop(row) + 15);
        DragTo(x, RowTop(row) + 15 + (row == 0 ? -45 : 45));
        Release(x, RowTop(row) + 15 + (row == 0 ? -45 : 45));
    }
    EXPECT_EQ(Sent(85, 22).size(), 2u);
    EXPECT_EQ(std::vector<int16_t>(Automation().displayOrder.begin(), Automation().displayOrder.begin() + 6),
              order);
}

TEST_F(AutomationListTest, DoubleClickTypesIntoTheCaptionOrAMessageByte) {
    Build(kGeometry[0]);
    Automation_AddLearnedItem(Item(kAutoInCC, kAutoOutSysEx, 1));
    Automation_AddLearnedItem(Item(kAutoInCC, kAutoOutCC, 2));
    Select(0);
    PaintAll();
    const InkBox& ink = Gui().valueInk;

    // The caption of row 1: an entry over columns 1 to 3 of line 1, less 8 outlines, holding the
    // caption, at most 20 characters, black on white.
    ClickCell(1, 1, 1);
    backend->QueueTextEntry("Renamed", true);
    DoubleClick(CellX(1), CellY(1, 1));
    const TextEntryRequest& caption = backend->EntryRequest();
    const int top = RowTop(1) + 30 - 1 - ink.height - 4 - 2;
    EXPECT_EQ(caption.area.x, 492);
    EXPECT_EQ(caption.area.y, top);
    EXPECT_EQ(caption.area.width, 492 + (623 - 492 - 1) - 8 - 492 + 2);
    EXPECT_EQ(caption.area.height, ink.top + ink.height + 1 + 2);
    EXPECT_EQ(caption.text, "Item 2");
    EXPECT_EQ(caption.maxLength, 20);
    EXPECT_EQ(caption.background, 0xFFFFFFFFu);
    EXPECT_EQ(caption.foreground, 0xFF000000u);
    EXPECT_EQ(caption.face, "Oxanium SemiBold");
    EXPECT_EQ(caption.size, Gui().valueSize);
    Tick();
    EXPECT_STREQ(Automation_RowItem(1)->caption, "Renamed");
    EXPECT_EQ(Last(85, 41), (std::vector<int>{85, 0, 41, 1, 0, 7, 'R', 'e', 'n', 'a', 'm', 'e', 'd'}));

    // Byte 4 of row 0's message (7F): an entry [15] - [3] wide over that byte, of 6 characters.
    const int x = g.x[6] + 4 * 15 + 3;
    MoveTo(x, CellY(0, 1));
    Press(x, CellY(0, 1));
    Release(x, CellY(0, 1));
    backend->QueueTextEntry("vh", true);
    DoubleClick(x, CellY(0, 1));
    const TextEntryRequest& byte = backend->EntryRequest();
    EXPECT_EQ(byte.area.x, 694 + 4 * 15);
    EXPECT_EQ(byte.area.width, 15 - 3 - 1 + 2);
    EXPECT_EQ(byte.text, "7F");
    EXPECT_EQ(byte.maxLength, 6);
    Tick();
    EXPECT_EQ(Automation_RowItem(0)->message[4], 255);
    const std::vector<int> sent = Last(85, 40);
    ASSERT_EQ(sent.size(), 16u);
    EXPECT_EQ(sent[8], 4);         // the cursor's byte index
    EXPECT_EQ(Word(sent, 14), -1); // "vH" as a signed value

    // A cell that is not shown ("LSB" of a "CC" input) opens nothing.
    ClickCell(1, 1, 4);
    DoubleClick(CellX(4), CellY(1, 1));
    EXPECT_FALSE(backend->HasTextEntry());
    EXPECT_EQ(backend->EntryRequest().text, "7F");
}

TEST_F(AutomationListTest, MenusCheckThePresentValueAndSetTheChosenOne) {
    Build(kGeometry[0]);
    AutomationItem par = Item(kAutoInCC, kAutoOutPar, 1);
    par.outPort = 2;
    Automation_AddLearnedItem(par);
    Automation_AddLearnedItem(Item(kAutoInCC, kAutoOutSysEx, 2));
    Automation_AddLearnedItem(Item(kAutoInCC, kAutoOutCC, 3));
    const auto checked = [](const PlatformMenu& menu) {
        std::vector<int> found;
        for (size_t i = 0; i < menu.size(); ++i)
            if (menu[i].checked) found.push_back(int(i));
        return found;
    };
    const auto menu = [this]() -> const PlatformMenu& { return backend->ShownMenus().back().menu; };

    // "Inst" of a "PAR" item on instance byte 2: "instance: 3" checked; "all instances" chosen.
    Select(0);
    MoveTo(CellX(8), CellY(0, 1));
    backend->QueueMenuChoice({0});
    RightPress(CellX(8), CellY(0, 1));
    ASSERT_EQ(menu().size(), 10u);
    EXPECT_EQ(menu()[4].text, "instance: 3");
    EXPECT_EQ(checked(menu()), (std::vector<int>{4}));
    EXPECT_EQ(Automation_RowItem(0)->outPort, -2);
    EXPECT_EQ(Word(Last(85, 40), 14), -2);

    // "Cur" of that item: the submenu holding its current byte (now the parameter's value in all
    // instances, which the instance change read) and that entry checked; 052 chosen.
    const int current = Automation_RowItem(0)->current;
    backend->QueueMenuChoice({3, 4});
    RightPress(CellX(11), CellY(0, 1));
    ASSERT_EQ(menu().size(), 8u);
    EXPECT_EQ(menu()[3].text, "048 .. 063");
    EXPECT_EQ(checked(menu()), (std::vector<int>{current / 16}));
    EXPECT_EQ(checked(menu()[size_t(current / 16)].submenu), (std::vector<int>{current % 16}));
    EXPECT_EQ(Automation_RowItem(0)->current, 52);

    // The SysEx body's byte 4 (7F): the submenu 0x70 .. 0x7F and its last entry checked; "cS".
    Select(1);
    const int x = g.x[6] + 4 * 15 + 3;
    MoveTo(x, CellY(1, 1));
    backend->QueueMenuChoice({0});
    RightPress(x, CellY(1, 1));
    ASSERT_EQ(menu().size(), 11u);
    EXPECT_EQ(menu()[0].text, "cS (checkSum)");
    EXPECT_EQ(menu()[10].text, "0x70 .. 0x7F (112 .. 127)");
    EXPECT_EQ(checked(menu()), (std::vector<int>{10}));
    EXPECT_EQ(checked(menu()[10].submenu), (std::vector<int>{15}));
    EXPECT_EQ(menu()[10].submenu[15].text, "0x7F (127)");
    EXPECT_EQ(Automation_RowItem(1)->message[4], 253);

    // "OUT:" of the "CC" item: "CC" checked, the SysEx kinds after "B-PROG"; "CC-W" chosen.
    Select(2);
    MoveTo(CellX(6), CellY(2, 0));
    backend->QueueMenuChoice({3});
    RightPress(CellX(6), CellY(2, 0));
    ASSERT_EQ(menu().size(), 13u);
    EXPECT_EQ(menu()[9].text, "SysEx: User defined");
    EXPECT_EQ(menu()[10].text, "SysEx: DW8000");
    EXPECT_EQ(checked(menu()), (std::vector<int>{2}));
    EXPECT_EQ(Automation_RowItem(2)->outType, kAutoOutCCW);
    EXPECT_EQ(Automation_RowItem(2)->outLsb, 10 + 32);

    // "edit name" opens the caption's entry.
    MoveTo(CellX(1), CellY(2, 1));
    backend->QueueMenuChoice({0});
    RightPress(CellX(1), CellY(2, 1));
    EXPECT_EQ(menu()[0].text, "edit name");
    EXPECT_TRUE(backend->HasTextEntry());
    EXPECT_EQ(backend->EntryRequest().text, "Item 3");
    backend->SendEntryEvent(TextEntryEvent::Cancel);
    Tick();
    MoveTo(CellX(1), CellY(0, 0)); // a cancelled entry no longer holds the hover back
    EXPECT_EQ(list->HoverRow(), 0);

    // On the row number: the list commands; "clone" copies the row below it.
    backend->QueueMenuChoice({2});
    RightPress(g.x[0] + 2, CellY(2, 0));
    EXPECT_EQ(menu().size(), 7u);
    EXPECT_EQ(Automation_RowCount(), 4);
    EXPECT_EQ(Last(85, 21), (std::vector<int>{85, 0, 21, 2, 0}));
}

TEST_F(AutomationListTest, TheFirstPressOnlyClosesTheStatusPanel) {
    Build(kGeometry[0]);
    for (int i = 0; i < 15; ++i) Automation_AddLearnedItem(Item(kAutoInCC, kAutoOutCC, i + 1));
    Select(2);
    int closed = 0;
    list->statusContent = [] { return StatusPanelContent{"waiting for midi CC input...", 0, 0}; };
    list->closeStatus = [&closed] { ++closed; };
    Automation().learnWait = -2;
    list->SetOverlayState(kOverlayMessage);
    Show("automation-list-message");
    // The message panel ({L + 40, cy - 25, R - 50, cy + 25}) lies over the rows.
    EXPECT_EQ(Pixel(438 + 45, 331), kBack);
    EXPECT_EQ(Pixel(952 - 55, 331), kBack);

    // Moves, drags and the wheel do nothing while it is shown.
    MoveTo(CellX(4), CellY(2, 0));
    Wheel(CellX(4), CellY(2, 0), 1);
    Wheel(939, 300, -1);
    EXPECT_EQ(Automation().cursor.column, -1);
    EXPECT_EQ(Automation().firstVisibleRow, 0);
    EXPECT_TRUE(link.messages.empty());

    // The press closes it and ends the learning: 85 / 11; the row under it stays unchosen.
    Press(CellX(4), CellY(5, 0));
    Release(CellX(4), CellY(5, 0));
    EXPECT_EQ(list->Overlay(), kOverlayNone);
    EXPECT_EQ(Automation().learnWait, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(link.messages, (std::vector<std::vector<int>>{{85, 0, 11}}));
    EXPECT_EQ(Automation().cursor.row, 2);

    // A progress bar closes the same way, with nothing sent.
    list->SetOverlayState(kOverlayProgress);
    Show("automation-list-progress");
    Press(CellX(4), CellY(5, 0));
    Release(CellX(4), CellY(5, 0));
    EXPECT_EQ(list->Overlay(), kOverlayNone);
    EXPECT_EQ(link.messages.size(), 1u);
    EXPECT_EQ(Automation().cursor.row, 2);
}

TEST_F(AutomationListTest, ASysExMessageIsDrawnAndEditedWithinItsRecordWhateverItsLength) {
    Build(kGeometry[0]);
    AutomationItem overlong = Item(kAutoInCC, kAutoOutSysEx, 1);
    overlong.outChannel = 127; // from a file or the unit: the record holds at most 14 bytes
    overlong.outMin = 0x11;
    overlong.outMax = 0x22;
    Automation_AddLearnedItem(overlong);
    AutomationItem shortOne = Item(kAutoInCC, kAutoOutSysEx, 2);
    shortOne.outChannel = 8; // six message bytes
    Automation_AddLearnedItem(shortOne);
    Select(1);
    Show("automation-list-sysex");
    EXPECT_EQ(MessageByteCount(overlong), 14);
    // Nothing right of the fourteenth byte cell on line 1 of row 0.
    const IRECT beyond{g.x[6] + 14 * 15 + 4, RowTop(0) + 16, g.rowsRight, RowTop(0) + 28};
    EXPECT_EQ(Count(beyond, kGrid), beyond.DrawWidth() * beyond.DrawHeight());

    // The pointer over the tenth byte cell of the six-byte message picks its last byte; the wheel
    // steps that byte and nothing behind it.
    const AutomationItem before = *Automation_RowItem(1);
    const int x = g.x[6] + 10 * 15 + 3;
    MoveTo(x, CellY(1, 1));
    EXPECT_EQ(Automation().cursor.byteIndex, 5);
    Wheel(x, CellY(1, 1), 1);
    const AutomationItem& after = *Automation_RowItem(1);
    EXPECT_EQ(after.message[5], 0); // "vH" (-1) plus one
    EXPECT_EQ(std::memcmp(after.message + 6, before.message + 6, kAutomationMessageSize - 6), 0);
    EXPECT_EQ(after.outMin, before.outMin);
    const std::vector<int> sent = Last(85, 40);
    ASSERT_EQ(sent.size(), 16u);
    EXPECT_EQ(sent[8], 5);
}

TEST_F(AutomationListTest, AFirstRowOrRowCountBeyondTheListStillShowsRowsAndThumbInTheirPlaces) {
    Build(kGeometry[0]);
    for (int i = 0; i < 20; ++i) Automation_AddLearnedItem(Item(kAutoInCC, kAutoOutCC, i + 1));
    Automation().cursor.row = 0;
    Automation().firstVisibleRow = 40; // left from a longer list before a load
    Show("automation-list-stale-first-row");
    EXPECT_EQ(Automation().firstVisibleRow, 9);
    EXPECT_GT(Count(Band(9, 0, 0, 2), kUsedText), 0);
    // The thumb: from 192 + int(302 × 9 / 20) to 494 - 1, in slot 81, the track above it.
    EXPECT_EQ(Pixel(939, 480), kGrid);
    EXPECT_EQ(Pixel(939, 320), kOff);

    // A count above the table's 128 records: the rows shown stay within them.
    Automation().itemCount = 300;
    Automation().firstVisibleRow = 290;
    PaintAll();
    EXPECT_EQ(Automation().firstVisibleRow, 128 - 11);
    Wheel(939, 300, -3);
    EXPECT_EQ(Automation().firstVisibleRow, 128 - 11);
}

TEST_F(AutomationListTest, ADragBegunOverNoCellEditsNothing) {
    Build(kGeometry[0]);
    Automation_AddLearnedItem(Item(kAutoInCC, kAutoOutCC, 1));
    Select(0);
    const AutomationItem before = *Automation_RowItem(0);
    // Line 1 between the "Min" cell and "MODE": no cell ("CC" outputs have none in column 6).
    const int x = g.x[6] + 10;
    MoveTo(CellX(4), CellY(0, 0));
    MoveTo(x, CellY(0, 1));
    EXPECT_EQ(Automation().cursor.column, -1);
    Press(x, CellY(0, 1));
    DragTo(x, CellY(0, 1) - 40);
    Release(x, CellY(0, 1) - 40);
    // A row without an item.
    Press(CellX(4), CellY(3, 0));
    DragTo(CellX(4), CellY(3, 0) - 40);
    Release(CellX(4), CellY(3, 0) - 40);
    EXPECT_EQ(std::memcmp(Automation_RowItem(0), &before, sizeof before), 0);
    EXPECT_TRUE(link.messages.empty());
}
