// The automation list: its layout and drawing at scales 1 and 2, the pointer's cell, the edits by
// drag, wheel, double click, text entry and menus as the item records and the link see them,
// scrolling, row moves, the status panels, and items the unit or a file could hold.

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

    // Pixels of exactly the colour in the rectangle (right and bottom included).
    int Count(uint32_t colour, IRECT r) const {
        int n = 0;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) n += Pixel(x, y) == colour;
        return n;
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
    static int Word(const std::vector<int>& m, size_t at) { return int16_t(m[at] | m[at + 1] << 8); }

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
    EXPECT_EQ(Count(kOn, {g.rowsLeft - bar, RowTop(1), g.rowsLeft - 1, RowTop(1) + g.h}), bar * (g.h + 1));
    EXPECT_EQ(Pixel(g.rowsLeft - bar - 1, RowTop(1) + 3), kBack);
    // The value mark of row 2: [6] - [4] + 1 wide, h - 2 [12] + 1 high, [6] left of column 0.
    const IRECT mark{g.x[0] - S(6), RowTop(2) + S(12), g.x[0] - S(6) + S(6) - S(4), RowTop(2) + g.h - S(12)};
    EXPECT_EQ(Count(kOn, mark), mark.DrawWidth() * mark.DrawHeight());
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
    EXPECT_GT(Count(kUsedText, inputType0), 0);
    EXPECT_EQ(Count(kUsedText, Band(0, 0, 1, 2)), Count(kUsedText, inputType0));
    EXPECT_GT(Count(kDimText, Band(0, 1, 4, 5)), 0);  // "- -" of the "CC" LSB
    EXPECT_EQ(Count(kUsedText, Band(0, 1, 4, 5)), 0); //
    EXPECT_GT(Count(kOn, Band(1, 0, 1, 2)), 0);       // the cursor row
    EXPECT_GT(Count(kCursorCell, Band(1, 0, 7, 10)), 0);
    EXPECT_EQ(Count(kOn, Band(1, 0, 7, 10)), 0);
    EXPECT_GT(Count(kUnusedText, Band(3, 0, 1, 2)), 0);
    EXPECT_GT(Count(kCaption, {g.x[0], g.listTop, g.rowsRight, g.listTop + g.h - 1}), 0);
    // The cursor's arrow in the cell's colour, in the box of [4] + 1 columns left of the cell (its
    // back edge t = [3] left of two thirds of the box, one column further).
    EXPECT_GT(Count(kCursorCell, {g.x[7] - S(4) - 2, RowTop(1), g.x[7] - 1, RowTop(1) + g.h / 2}), 0);
    EXPECT_EQ(Count(kCursorCell, {g.x[6], RowTop(1), g.x[7] - S(4) - 3, RowTop(1) + g.h / 2}), 0);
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
        EXPECT_EQ(sent[0], kAutomationEditCommand);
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
    EXPECT_GT(Count(kCaption, {g.x[0], g.listTop, g.rowsRight, g.listTop + g.h - 1}), 0);
    // "NO DATA" in line 0, column 1 of the first row, marked as the cursor cell.
    EXPECT_GT(Count(kCursorCell, Band(0, 0, 1, 4)), 0);
    EXPECT_GT(Count(kCursorCell, {g.x[1] - S(4) - 2, RowTop(0), g.x[1] - 1, RowTop(0) + g.h / 2}), 0);
    // A right click anywhere offers the list commands.
    RightPress(CellX(6), CellY(4, 1));
    ASSERT_EQ(backend->ShownMenus().size(), 1u);
    EXPECT_EQ(backend->ShownMenus()[0].menu.size(), 7u);
    EXPECT_EQ(backend->ShownMenus()[0].menu[0].text, "add new ...");
}
