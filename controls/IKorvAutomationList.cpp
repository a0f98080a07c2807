// The automation list.
//
// Sections:
//   1. Colours and scaling
//   2. Construction and layout
//   3. Cells and rows: widths, text boxes, the first row shown
//   4. Painting
//   5. The pointer over the list
//   6. Presses, drags, releases and the wheel
//   7. Text entry and menus

#include "controls/IKorvAutomationList.h"
#include "controls/PageBits.h"
#include "controls/SkinSlots.h"

#include "controls/AutomationCellMenu.h"
#include "controls/AutomationCellTexts.h"
#include "controls/ControlDrawing.h"
#include "controls/GuiScaleState.h"
#include "controls/SkinColours.h"
#include "framework/IGraphics.h"
#include "framework/ImagingKit.h"
#include "model/AutomationColumns.h"
#include "model/AutomationEdit.h"
#include "model/AutomationState.h"
#include "model/AutomationText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// ---------------------------------------------------------------------------------------------
// 1. Colours and scaling

// Column edges in 256ths of the row width.
constexpr int kColumnEdgeParts[] = {5, 23, 53, 78, 93, 112, 131, 161, 186, 205, 224, 245, 256};
constexpr int kItemRows = kAutomationVisibleRows; // rows under the header
constexpr int kBodyColumn = 6;                    // the SysEx body spans columns 6 .. 10 of line 1
constexpr int kCaptionColumn = 1;                 // the caption spans columns 1 .. 3 of line 1
constexpr int kCaptionEntryLength = 20;           // characters typed into the caption
constexpr int kCellEntryLength = 6;               // into any other cell
// Above 1 on purpose of contrast: CellColour then goes past the full brick colour, away from the
// grid colour.
constexpr float kCursorCellWeight = 1.2f;         // the cursor's cell, when it can be edited
constexpr int kFullBrightness = 15;
constexpr int kUsedBrightness = 12;
constexpr int kDimBrightness = 10;
constexpr int kUnusedBrightness = 6;

bool Inside(const IRECT& r, int x, int y) {
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

IRECT Grown(const IRECT& r, int by) {
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

// `from` moved toward `to` by the weight on each of R, G, B, limited to 0..255 and rounded half
// up, with the given alpha.
IArgb Towards(IArgb from, IArgb to, double weight, uint8_t alpha) {
    // The limit matters for weights above 1: 40 toward 200 at 1.2 gives 232, but 40 toward 250
    // gives 292 and is held at 255.
    auto channel = [weight](uint8_t a, uint8_t b) {
        const double c = std::clamp(a + (b - a) * weight, 0.0, 255.0);
        return uint8_t(c + 0.5);
    };
    return {alpha, channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b)};
}

IArgb CellColour(float weight) {
    const IArgb grid = SkinColour(kScrGridBackColor);
    return Towards(grid, SkinColour(kScrBrickColorOn), weight, grid.a);
}

void HorizontalLine(IGraphics& g, int x1, int x2, int y, IArgb colour) {
    KitLine(g.BackBuffer(), x1, y, x2, y, colour.Pixel(), 1.0f, kKitCopy, false);
}

bool IsFastColumn(int column) {
    // These columns change by 0.5 per design pixel in MouseDrag, the others by 0.1.
    return column == 4 || column == 5 || column == 9 || column == 10;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// 2. Construction and layout

IKorvAutomationList::IKorvAutomationList(IPlugBase* plugIn, IGraphics* graphicsIn)
    : IControl(plugIn, IRECT{0, 0, 1, 1}, graphicsIn) {
    pageMask = kPageAutomation;
    modeMask = kModes;
    doubleClickAsPress = false;
    // The cursor belongs to the shared automation state, not to this control, so constructing a
    // list drops the current selection.
    AutomationCursor& cursor = Automation().cursor;
    cursor.row = -1;
    cursor.column = -1;
    cursor.byteIndex = -1;
}

// Computes every rectangle and offset that painting and hit testing use, so it has to run after
// each change of drawRect or of the GUI scale and before either of them.
void IKorvAutomationList::Relayout() {
    const GuiScaleState& gui = GuiScale();
    const int l = drawRect.left, t = drawRect.top, r = drawRect.right;
    // The row height, like the byte width below, is kept at 1 or more because RowAt, MouseDrag and
    // PickCell divide by them.
    const int h = rowHeight_ = std::max(Scaled(30), 1);
    const int m = margin_ = Scaled(12);
    // Setting the lowest bit makes the width odd, so the arrow buttons have a true centre column:
    // 26 becomes 27, 13 stays 13.
    scrollWidth_ = Scaled(13) | 1;
    topMargin_ = Scaled(10);
    byteWidth_ = std::max(Scaled(15), 1);

    rowsLeft_ = l + m;
    // With drawRect from 0 to 900 at scale 1 the rows get 900 - 24 - 0 - 13 = 863 pixels.
    rowWidth_ = r - 2 * m - l - scrollWidth_;
    listTop_ = t + topMargin_;
    listHeight_ = (kItemRows + 1) * h;
    const int listBottom = listTop_ + listHeight_;
    rowsArea_ = {rowsLeft_, listTop_ + h, rowsLeft_ + rowWidth_ - 1, listBottom - 1};
    // Multiplying before dividing keeps the rounding error below one pixel per edge. The last
    // part, 256, puts the final edge exactly at the right end of the rows, and CellWidth needs it
    // as the end of column 11.
    for (int k = 0; k < kColumnEdges; ++k) columnX_[k] = rowsLeft_ + kColumnEdgeParts[k] * rowWidth_ / 256;
    // The ink's own top is subtracted because text is placed by its box, not its ink. With ink top
    // 3 at scale 1 the offset is 4 - 3 + 1 = 2, and the ink starts 5 pixels below the row's top.
    lineOffset_[0] = Scaled(4) - gui.valueInk.top + 1;
    lineOffset_[1] = h - gui.outlineWidth - gui.valueInk.height - Scaled(4) - 2;

    const int s = rowsLeft_ + rowWidth_ + m / 2, w = scrollWidth_;
    scrollBar_ = {s, listTop_ + h, s + w - 1, listBottom};
    // Hover and the wheel use this larger area; presses are tested against scrollBar_ itself.
    scrollHit_ = Grown(scrollBar_, Scaled(4));
    upButton_ = {s, listTop_ + h, s + w - 1, listTop_ + h + w - 1};
    downButton_ = {s, listBottom - w + 1, s + w - 1, listBottom};
    // The track leaves one free pixel row between itself and each button.
    track_ = {s, listTop_ + h + w + 1, s + w - 1, listBottom - w - 1};
    // The colour is only a start value: PaintCellText sets it again before each draw.
    textStyle = ControlTextStyle(kFaceSemiBold, gui.valueSize, CellColour(1.0f), 0);
}

void IKorvAutomationList::SetOverlayState(int state) {
    overlayState_ = state;
    MarkDirty();
}

// ---------------------------------------------------------------------------------------------
// 3. Cells and rows

int IKorvAutomationList::CellWidth(const AutomationItem* item, int line, int c) const {
    // Width 0 means that the item has no such cell, which also keeps PickCell from hitting it. The
    // column check keeps columnX_[c + 1] within the edges.
    if (item == nullptr || c < 0 || c >= kAutomationColumns) return 0;
    const int ow = GuiScale().outlineWidth;
    const int n = columnX_[c + 1] - columnX_[c] - ow;
    const bool metaChain = item->inType == kAutoInMChain;
    const int type = item->outType;
    if (c <= 5) {
        if (line == 0) return metaChain && c >= 3 ? 0 : n;
        // The caption ends at edge 4, so columns 2 and 3 have no cell of their own on this line
        // and fall through to 0.
        if (c == kCaptionColumn) return columnX_[4] - columnX_[1] - ow;
        return c >= 4 && !metaChain ? n : 0;
    }
    if (type == kAutoOutNone) return line == 0 && c == 6 ? n : 0;
    if (line == 0) {
        if (c == 11) return 0;
        if (c == 8 && type >= kAutoOutTemplate && type <= kAutoOutLastTemplate) return 0;
        return n;
    }
    if (c == kBodyColumn) return type == kAutoOutSysEx ? columnX_[11] - columnX_[6] - ow : 0;
    if (type == kAutoOutPar) return n;
    if (type == kAutoOutSysEx) return c == 11 ? n : 0;
    return c == 8 ? 0 : n;
}

IRECT IKorvAutomationList::TextBox(int row, int line, int column, int width) {
    // Row numbers are list rows, not screen rows; RowTop applies the scrolling. The row before the
    // first shown one gives a box in the header.
    const InkBox& ink = GuiScale().valueInk;
    IRECT box;
    box.left = columnX_[column];
    box.right = box.left + width - 1;
    box.top = RowTop(row) + lineOffset_[line];
    box.bottom = box.top + ink.height + ink.top - 1;
    return box;
}

int IKorvAutomationList::FirstRow() {
    AutomationState& s = Automation();
    const int last = std::max(0, Automation_RowCount() - kItemRows);
    // The limited value is written back, so a scroll position left too far down after rows were
    // removed corrects itself at the next call. Painting and hit testing both go through here and
    // so agree on the first row.
    s.firstVisibleRow = int16_t(std::clamp<int>(s.firstVisibleRow, 0, last));
    return s.firstVisibleRow;
}

int IKorvAutomationList::RowTop(int row) {
    // The 1 added skips the header, which takes one row height at the top of the list.
    return listTop_ + (row - FirstRow() + 1) * rowHeight_;
}

int IKorvAutomationList::RowAt(int y) {
    // Meant for a y inside rowsArea_: the division truncates toward zero, so a y just above the
    // area would also count as the first row. In a short list the result can lie beyond the last
    // row, so callers must still look up its record.
    return FirstRow() + (y - rowsArea_.top) / rowHeight_;
}

IRECT IKorvAutomationList::ThumbRect() {
    const int count = Automation_RowCount();
    IRECT thumb = track_;
    // An empty list has the whole track as its thumb, which avoids dividing by a zero row count.
    if (count <= 0) return thumb;
    const double height = track_.bottom - track_.top;
    // With a track 300 pixels high, 40 rows and first row 10, the thumb starts 300 * 10 / 40 = 75
    // pixels down. Both ends are held at the track's bottom, since a list shorter than the view
    // would give a thumb longer than the track.
    thumb.top = std::min(track_.top + int(height * FirstRow() / count), track_.bottom);
    thumb.bottom = std::min(track_.bottom, thumb.top + int(height * kItemRows / count + 0.5));
    return thumb;
}

bool IKorvAutomationList::CursorCellEditable() const {
    const AutomationState& s = Automation();
    // The row must hold a record before its cell counts; callers rely on this check when they go
    // on to use the record.
    if (Automation_RowRecord(s.cursor.row) < 0) return false;
    const AutomationColumn* cell = Automation_Cell(s.columns, s.cursor.line, s.cursor.column);
    return cell != nullptr && cell->shown;
}

void IKorvAutomationList::CacheRowTexts(const AutomationItem& item, int row) {
    AutomationCellText cells[kAutomationCells];
    const int count = AutomationCellTexts(item, row, cells);
    // Cleared first because only the cells returned for this item are written below; texts of the
    // previously cached row would otherwise remain in the others. The cache holds one row at a
    // time.
    for (auto& line : cache_)
        for (auto& text : line) text[0] = '\0';
    for (int i = 0; i < count; ++i)
        std::snprintf(cache_[cells[i].line][cells[i].column], kCachedText, "%s", cells[i].text);
}

// ---------------------------------------------------------------------------------------------
// 4. Painting

bool IKorvAutomationList::Paint(IGraphics* graphicsIn) {
    IGraphics& g = *graphicsIn;
    const GuiScaleState& gui = GuiScale();
    const AutomationState& s = Automation();
    const int ow = gui.outlineWidth, h = rowHeight_;
    // Catches a change of text size since the last Relayout. The empty colour does no harm, as
    // PaintCellText sets one before drawing.
    if (textStyle.size != gui.valueSize) textStyle = ControlTextStyle(kFaceSemiBold, gui.valueSize, {}, 0);
    const int first = FirstRow();

    const IArgb back = SkinColour(kScrBackColor);
    g.FillBoxWithBorder(SkinColour(kBarOutlineColor), &back, SkinColour(kGuiMainPanelColor), drawRect, ow,
                        SkinRadiusPixels(kBarRound));
    KitFillRect(g.BackBuffer(), rowsArea_.left, rowsArea_.top, rowsArea_.DrawWidth(), rowsArea_.DrawHeight(),
                SkinColour(kScrGridBackColor).Pixel(), 1.0f, kKitCopy);
    // Only the cursor's row fills the cache again during this paint, so it stays empty while that
    // row is scrolled out of view.
    for (auto& line : cache_)
        for (auto& text : line) text[0] = '\0';

    const int rowsRight = rowsLeft_ + rowWidth_ - 1;
    const int headerBottom = listTop_ + h;
    // Each row draws only the line below itself, so the line above the first shown row is drawn
    // here, bright when the cursor is on that row.
    HorizontalLine(g, rowsLeft_, rowsRight, headerBottom,
                   SkinColour(s.cursor.row == first ? kScrLineColorBright : kScrLineColorDark));
    // dropRow_ names the row below which the item would land; -1 is the place above row 0, which
    // no row can draw.
    if (rowDrag_ && dropRow_ == -1)
        HorizontalLine(g, rowsLeft_ - 4 * ow, rowsRight, headerBottom, SkinColour(kScrLineColorBright));

    const int count = Automation_RowCount();
    for (int r = first; r < count && r - first < kItemRows; ++r) PaintRow(g, r);

    const IArgb caption = SkinColour(kScrLabelColorBright);
    for (int line = 0; line < kAutomationLines; ++line) {
        for (int c = 0; c < kAutomationColumns; ++c) {
            const AutomationColumn& cell = s.columns[line * kAutomationColumns + c];
            char text[sizeof cell.caption + 1];
            // The precision stops the read at the end of the caption field, which may be filled
            // without a terminator; the extra byte in text holds one.
            std::snprintf(text, sizeof text, "%.*s", int(sizeof cell.caption), cell.caption);
            // Row first - 1 maps to listTop_, so the captions use the same column and line offsets
            // as the cells beneath them.
            if (text[0] != '\0') PaintCellText(g, TextBox(first - 1, line, c, 0), text, caption);
        }
    }
    if (count == 0) {
        const AutomationColumn* cell = Automation_Cell(s.columns, 0, 1);
        const IArgb colour = CellColour(cell && cell->shown ? kCursorCellWeight : 1.0f);
        // CellWidth gives 0 without an item, so the width of this cell is worked out from the
        // column edges.
        const IRECT box = TextBox(first, 0, 1, columnX_[2] - columnX_[1] - ow);
        PaintCellText(g, box, "NO DATA", colour);
        PaintCursorArrow(g, box, colour);
    }
    PaintScrollBar(g);

    // Drawn last so that it covers the rows and the scroll bar.
    if (overlayState_ != kOverlayNone)
        DrawStatusPanel(&g, &drawRect, ::OverlayState(overlayState_),
                        statusContent ? statusContent() : StatusPanelContent{});
    return true;
}

void IKorvAutomationList::PaintRow(IGraphics& g, int r) {
    const GuiScaleState& gui = GuiScale();
    const AutomationState& s = Automation();
    const int ow = gui.outlineWidth, h = rowHeight_;
    const int y = RowTop(r);
    const int rowsRight = rowsLeft_ + rowWidth_ - 1;
    const bool cursorRow = s.cursor.row == r;

    // The row above the cursor draws the cursor row's upper line, so both of its lines light up.
    const bool nextToCursor = cursorRow || s.cursor.row == r + 1;
    HorizontalLine(g, rowsLeft_, rowsRight, y + h,
                   SkinColour(nextToCursor ? kScrBrickColorOn : kScrBrickColorOff));
    if (rowDrag_ && dropRow_ == r)
        HorizontalLine(g, rowsLeft_ - 4 * ow, rowsRight, y + h, SkinColour(kScrLineColorBright));
    if (r == hoverRow_) {
        const IArgb on = SkinColour(kScrBrickColorOn);
        // The weight 1.2 carries the colour past the grid colour, away from the brick colour: a
        // channel at 200 with the grid at 40 ends at 200 - 192 = 8.
        const IArgb hover = Towards(on, SkinColour(kScrGridBackColor), 1.2, on.a);
        // Starts one pixel down and is one pixel shorter than the row, so the lines at y and y + h
        // survive.
        KitFillRect(g.BackBuffer(), rowsLeft_, y + 1, rowWidth_, h - 1, hover.Pixel(), 1.0f, kKitCopy);
    }
    const int record = Automation_RowRecord(r);
    if (record >= 0) PaintItem(g, r, s.items[record], s.valueMarks[record] > 0);
    if (cursorRow) {
        const IArgb on = SkinColour(kScrBrickColorOn);
        g.FillBoxWithPixelFrame(on, on, {rowsLeft_ - Scaled(4), y, rowsLeft_ - 1, y + h}, ow);
    }
}

void IKorvAutomationList::PaintItem(IGraphics& g, int r, const AutomationItem& item, bool marked) {
    const AutomationState& s = Automation();
    const int y = RowTop(r), h = rowHeight_;
    const bool cursorRow = s.cursor.row == r;
    if (marked) {
        // At scale 1 with rows 30 high the mark is 6 - 4 + 1 = 3 pixels wide and 30 - 24 + 1 = 7
        // high, starting 6 pixels left of the first column.
        KitFillRect(g.BackBuffer(), columnX_[0] - Scaled(6), y + Scaled(12), Scaled(6) - Scaled(4) + 1,
                    h - 2 * Scaled(12) + 1, SkinColour(kScrBrickColorOn).Pixel(), 1.0f, kKitCopy);
    }

    AutomationCellText cells[kAutomationCells];
    const int count = AutomationCellTexts(item, r, cells);
    // The cursor's row is at full brightness even when its item is unused.
    const int rowBrightness = cursorRow        ? kFullBrightness
                              : item.used == 1 ? kUsedBrightness
                                               : kUnusedBrightness;
    for (int i = 0; i < count; ++i) {
        const AutomationCellText& cell = cells[i];
        // A dim cell takes 10 / 15 whatever the state of its row; a normal cell of a used row gets
        // 12 / 15 = 0.8.
        float weight = float(cell.dim ? kDimBrightness : rowBrightness) / kFullBrightness;
        const bool cursorCell = cursorRow && s.cursor.line == cell.line && s.cursor.column == cell.column;
        // Replaces the dim weight too, so that an editable cell under the cursor stands out in any
        // row.
        if (cursorCell && CursorCellEditable()) weight = kCursorCellWeight;
        const IArgb colour = CellColour(weight);
        const IRECT box = TextBox(r, cell.line, cell.column, CellWidth(&item, cell.line, cell.column));
        // The body is drawn byte by byte at a fixed pitch, because PickCell finds the byte under
        // the pointer by dividing by that pitch.
        if (cell.line == 1 && cell.column == kBodyColumn && item.outType == kAutoOutSysEx) {
            PaintMessageBytes(g, item, r, colour, cursorCell);
        } else if (cell.line == 1 && cell.column == kCaptionColumn) {
            PaintFittingText(g, box, cell.text, colour);
        } else {
            PaintCellText(g, box, cell.text, colour);
        }
        if (cursorCell) PaintCursorArrow(g, box, colour);
    }
    if (cursorRow) CacheRowTexts(item, r);
}

void IKorvAutomationList::PaintCellText(IGraphics& g, IRECT box, const char* text, IArgb colour) {
    textStyle.color = colour;
    g.DrawTextInRect(&textStyle, text, &box, false);
}

void IKorvAutomationList::PaintFittingText(IGraphics& g, IRECT box, const char* text, IArgb colour) {
    char shown[kCellTextSize];
    std::snprintf(shown, sizeof shown, "%s", text);
    // Drops one character from the end per pass until the measured text fits, and leaves an empty
    // text if none does. The measuring box is renewed each time because MeasureText writes its
    // result there.
    for (size_t n = std::strlen(shown); n > 0; shown[--n] = '\0') {
        IRECT extent = box;
        g.MeasureText(&textStyle, shown, &extent);
        if (extent.right <= box.right + 1) break;
    }
    PaintCellText(g, box, shown, colour);
}

void IKorvAutomationList::PaintCursorArrow(IGraphics& g, const IRECT& box, IArgb colour) {
    // The arrow lies in the strip left of the cell; PickCell widens its hit test by the same 4
    // design pixels.
    IRECT arrow{box.left - Scaled(4) - 1, box.top + GuiScale().valueInk.top, box.left - 1, box.bottom};
    DrawRightArrow(&g, &arrow, colour);
}

void IKorvAutomationList::PaintMessageBytes(IGraphics& g, const AutomationItem& item, int row, IArgb colour,
                                            bool cursorCell) {
    const int ow = GuiScale().outlineWidth;
    const int bytes = MessageByteCount(item);
    // The value -1 matches no byte, so nothing is underlined outside the cursor's cell.
    const int cursorByte = cursorCell ? Automation().cursor.byteIndex : -1;
    for (int i = 0; i < bytes; ++i) {
        IRECT box = TextBox(row, 1, kBodyColumn, byteWidth_);
        // At a pitch of 15 pixels, byte 3 starts 45 pixels right of the column edge.
        box.left += i * byteWidth_;
        box.right += i * byteWidth_;
        char text[4];
        MessageByteText(item.message[i], text, sizeof text);
        PaintCellText(g, box, text, colour);
        if (i == cursorByte) {
            const int bottom = RowTop(row) + rowHeight_;
            KitFillRect(g.BackBuffer(), box.left, bottom - 2 * ow, byteWidth_ - Scaled(2), 2 * ow,
                        colour.Pixel(), 1.0f, kKitCopy);
        }
    }
}

void IKorvAutomationList::PaintScrollBar(IGraphics& g) {
    const int ow = GuiScale().outlineWidth;
    const float radius = 2.0f * GuiScale().scale;
    const IArgb off = SkinColour(kScrBrickColorOff), back = SkinColour(kScrBackColor);
    const IArgb bar = SkinColour(overScrollBar_ ? kScrBrickColorOn : kScrGridBackColor);
    g.FillBoxWithBorder(off, &off, back, track_, ow, radius);
    // The thumb appears only when there is something to scroll; the track and the buttons are
    // always drawn.
    if (Automation_RowCount() > kItemRows) g.FillBoxWithBorder(bar, &bar, off, ThumbRect(), ow, radius);

    const int t = Scaled(3);
    for (const IRECT* button : {&upButton_, &downButton_}) {
        g.FillBoxWithBorder(bar, &bar, back, *button, ow, radius);
        const int cx = button->left + (button->right - button->left) / 2;
        const int cy = (button->top + button->bottom) / 2;
        const bool up = button == &upButton_;
        const int xs[3] = {cx - t, cx, cx + t};
        // With t = 3 the upward triangle has its base at cy + 1 and its tip at cy - 2; the
        // downward one mirrors this about cy.
        const int ys[3] = {up ? cy + 1 : cy - 1, up ? cy - t + 1 : cy + t - 1, up ? cy + 1 : cy - 1};
        KitFillTriangle(g.BackBuffer(), xs, ys, off.Pixel(), 1.0f, kKitCopy);
    }
}

// ---------------------------------------------------------------------------------------------
// 5. The pointer over the list

void IKorvAutomationList::MouseEnter(int x, int y, IMouseMods*) {
    // Besides pointer moves, RowPress and OpenMenu call this to bring the hover row and the picked
    // cell up to date. Under an overlay nothing is picked.
    if (overlayState_ != kOverlayNone) return;
    AutomationCursor& cursor = Automation().cursor;
    const bool over = Inside(scrollHit_, x, y);
    if (over != overScrollBar_) {
        overScrollBar_ = over;
        if (over) {
            cursor.column = -1;
            cursor.byteIndex = -1;
        }
        MarkDirty();
    }
    // While a text entry is open the cell must stay as it is: moving the pointer would otherwise
    // change the cursor's column and line before the text is committed.
    if (!Inside(rowsArea_, x, y) || textEntryOpen_) return;
    const int row = RowAt(y);
    if (row != hoverRow_) {
        hoverRow_ = row;
        MarkDirty();
    }
    // Only the selected row has a picked cell. Over another row the pointer merely highlights it,
    // and a press is needed to move the cursor there.
    if (row == cursor.row) {
        PickCell(x, y);
    } else {
        ClearCell();
    }
}

void IKorvAutomationList::PickCell(int x, int y) {
    AutomationCursor& cursor = Automation().cursor;
    const AutomationItem* item = Automation_RowItem(cursor.row);
    const int line = y - RowTop(cursor.row) > rowHeight_ / 2 ? 1 : 0;
    // Looks slightly to the right of the pointer, so that the cursor arrow left of a cell counts
    // as part of it.
    const int reach = x + Scaled(4);
    int column = -1;
    for (int c = 0; c < kAutomationColumns && column < 0; ++c) {
        // Cells of width 0 can never match. A null item has only such cells, so the return below
        // is taken before item is dereferenced.
        if (columnX_[c] <= reach && reach < columnX_[c] + CellWidth(item, line, c)) column = c;
    }
    if (column < 0) {
        ClearCell();
        return;
    }
    int byteIndex = 0;
    if (item->outType == kAutoOutSysEx) {
        const int last = MessageByteCount(*item) - 1;
        // An empty message gives -1. Otherwise the index is held within the message: 47 pixels
        // into the cell at a pitch of 15 is byte 3, and a pointer on the arrow gives byte 0.
        byteIndex = last < 0 ? -1 : std::clamp((x - columnX_[column]) / byteWidth_, 0, last);
    }
    if (column != cursor.column || line != cursor.line || byteIndex != cursor.byteIndex) {
        cursor.column = int8_t(column);
        cursor.line = int8_t(line);
        cursor.byteIndex = int8_t(byteIndex);
        MarkDirty();
    }
}

void IKorvAutomationList::ClearCell() {
    AutomationCursor& cursor = Automation().cursor;
    // The cursor's row is kept, since leaving a cell does not deselect its row.
    if (cursor.column == -1 && cursor.line == -1) return;
    cursor.column = -1;
    cursor.line = -1;
    MarkDirty();
}

void IKorvAutomationList::MouseLeave() {
    // An open entry or menu still acts on the picked cell, so the pointer leaving for it must not
    // clear that cell.
    if (textEntryOpen_ || menuOpen_) return;
    AutomationCursor& cursor = Automation().cursor;
    const bool shown = hoverRow_ != -1 || overScrollBar_ || cursor.column != -1;
    thumbDragY_ = kNotDragged;
    hoverRow_ = -1;
    overScrollBar_ = false;
    cursor.column = -1;
    if (shown) MarkDirty();
}

// ---------------------------------------------------------------------------------------------
// 6. Presses, drags, releases and the wheel

void IKorvAutomationList::MouseDown(int x, int y, IMouseMods* mods) {
    AutomationState& s = Automation();
    // Any open overlay uses up the press, so the list beneath does not react to it. Closing the
    // message overlay while learnWait is negative also sends the end of learning, resets the wait
    // and then calls closeStatus if it is set.
    if (overlayState_ == kOverlayMessage) {
        overlayState_ = kOverlayNone;
        if (s.learnWait < 0) {
            const uint8_t code = kAutoEditLearnEnd;
            Automation_Send(&code, 1);
            s.learnWait = 0;
            if (closeStatus) closeStatus();
        }
        MarkDirty();
        return;
    }
    if (overlayState_ != kOverlayNone) {
        overlayState_ = kOverlayNone;
        MarkDirty();
        return;
    }
    if (mods == nullptr) return;
    if (mods->left) {
        if (Inside(scrollBar_, x, y)) {
            ScrollBarPress(y);
        } else if (Inside(rowsArea_, x, y)) {
            RowPress(x, y);
        }
    } else if (mods->right) {
        // Not limited to the rows: a right press elsewhere in the control opens a menu as well.
        OpenMenu(x, y);
    }
}

void IKorvAutomationList::ScrollBarPress(int y) {
    const int first = FirstRow();
    if (y <= upButton_.bottom) {
        SetFirstRow(first - 1);
    } else if (y >= downButton_.top) {
        SetFirstRow(first + 1);
    } else {
        const IRECT thumb = ThumbRect();
        // A press beside the thumb moves by a full view; SetFirstRow limits the result at both
        // ends.
        if (y < thumb.top) {
            SetFirstRow(first < kItemRows + 1 ? 0 : first - kItemRows);
        } else if (y > thumb.bottom) {
            SetFirstRow(first + kItemRows);
        } else {
            // Both the pointer and the first row at the start are kept, so MouseDrag works from
            // the start of the drag and rounding does not add up.
            thumbDragY_ = y;
            thumbFirstRow_ = first;
        }
    }
    MarkDirty();
}

void IKorvAutomationList::RowPress(int x, int y) {
    AutomationCursor& cursor = Automation().cursor;
    const int row = RowAt(y);
    if (row != cursor.row) {
        // The row must be selected before MouseEnter runs, because that picks a cell only in the
        // cursor's row.
        cursor.row = int16_t(row);
        Automation_ShowSelected(Automation_RowItem(row));
        MouseEnter(x, y, nullptr);
    }
    pressY_ = y;
    // A press left of column 1 grabs the whole row, provided that it holds an item; further right,
    // a drag changes the cell's value.
    if (x < columnX_[1] && Automation_RowItem(row)) {
        rowDrag_ = true;
        // Measured from the row's middle, so the drop place does not depend on where in the row
        // the press landed.
        pressY_ = RowTop(row) + rowHeight_ / 2;
    }
    MarkDirty();
}

void IKorvAutomationList::SetFirstRow(int row) {
    AutomationState& s = Automation();
    const int last = std::max(0, Automation_RowCount() - kItemRows);
    const int first = std::clamp(row, 0, last);
    // Returning here keeps an unchanged position from sending the shown rows again, for instance
    // when scrolling on at either end.
    if (first == FirstRow()) return;
    s.firstVisibleRow = int16_t(first);
    Automation_SendShownRows(first, first + kItemRows - 1);
}

void IKorvAutomationList::MouseDrag(int, int y, int, int, IMouseMods* mods) {
    // A drag without modifier data counts as a left drag.
    if (overlayState_ != kOverlayNone || (mods && !mods->left)) return;
    const AutomationCursor& cursor = Automation().cursor;
    if (thumbDragY_ != kNotDragged) {
        const int span = track_.bottom - track_.top;
        if (span <= 0) return;
        // The reverse of ThumbRect: on a track 300 pixels high with 40 rows, 30 pixels move the
        // view by 4 rows.
        const int d = int(double(y - thumbDragY_) / span * Automation_RowCount());
        if (d == 0) return;
        SetFirstRow(thumbFirstRow_ + d);
        MarkDirty();
        return;
    }
    if (pressY_ < 0) return;
    if (rowDrag_) {
        const int k = (y - pressY_) / rowHeight_;
        // The result is the row below which the item lands. From row 5 with rows 30 high, 35
        // pixels down gives 5 + 1 = 6; 35 pixels up gives 5 - 1 - 1 = 3, which puts the item at
        // row 4. Less than a full row either way gives 5, meaning no move.
        const int drop = cursor.row + k - (k < 0 ? 1 : 0);
        if (drop != dropRow_) {
            dropRow_ = drop;
            MarkDirty();
        }
        return;
    }
    if (!CursorCellEditable()) return;
    // The lower bound keeps the division below from meeting a zero scale.
    const double scale = std::max(GuiScale().scale, 0.01f);
    const double factor = IsFastColumn(cursor.column) ? 0.5 : 0.1;
    // Dividing by the scale makes the same design distance count alike at every size. At scale 1
    // one step takes 2 pixels in a fast column and 10 in the others.
    const int step = int((y - pressY_) / scale * factor);
    // pressY_ stays put until a whole step is reached, so slow movements add up instead of being
    // lost. The step is negated below: dragging down passes a negative change.
    if (step == 0) return;
    Automation_SetCellValue(Automation_RowRecord(cursor.row), -step, 0);
    pressY_ = y;
    MarkDirty();
}

void IKorvAutomationList::MouseUp(int, int, IMouseMods*) {
    const int from = Automation().cursor.row;
    thumbDragY_ = kNotDragged;
    pressY_ = kNotDragged;
    if (rowDrag_ && dropRow_ != kNoDropRow) {
        // Taking the item out shifts the rows after it up by one, so only a drop above the source
        // needs the 1: from row 5, drop 3 becomes row 4 and drop 6 stays row 6. Drops 4 and 5 both
        // give row 5 and move nothing, and drop -1 gives row 0.
        const int target = dropRow_ < from ? dropRow_ + 1 : dropRow_;
        if (target != from && target >= 0 && target < Automation_RowCount()) {
            Automation_SendRowMoved(from, target);
            Automation_MoveItem(from, target);
        }
    }
    // Repaints even when nothing moved, to remove the drop line.
    if (rowDrag_) MarkDirty();
    rowDrag_ = false;
    dropRow_ = kNoDropRow;
}

void IKorvAutomationList::MouseWheel(int x, int y, IMouseMods*, int delta) {
    if (overlayState_ != kOverlayNone) return;
    const AutomationCursor& cursor = Automation().cursor;
    // With a cell picked and the pointer off the scroll bar, the wheel changes the value, and only
    // over the cursor's row; elsewhere it does nothing rather than scroll. In the other cases it
    // scrolls, a positive delta toward row 0.
    if (!Inside(scrollHit_, x, y) && cursor.column >= 1) {
        if (Inside(rowsArea_, x, y) && RowAt(y) == cursor.row && delta != 0) {
            Automation_SetCellValue(Automation_RowRecord(cursor.row), delta, 0);
            MarkDirty();
        }
        return;
    }
    SetFirstRow(FirstRow() - delta);
    MarkDirty();
}

// ---------------------------------------------------------------------------------------------
// 7. Text entry and menus

void IKorvAutomationList::MouseDoubleClick(int x, int y, IMouseMods*) {
    if (overlayState_ != kOverlayNone) return;
    const AutomationCursor& cursor = Automation().cursor;
    // Also reached from the menu's EditName choice, so all conditions are tested here.
    // CursorCellEditable confirms that the row has a record, which the dereference of the item
    // below depends on.
    if (!Inside(rowsArea_, x, y) || RowAt(y) != cursor.row || cursor.column < 1 || !CursorCellEditable())
        return;
    const GuiScaleState& gui = GuiScale();
    const int line = cursor.line, c = cursor.column;
    const AutomationItem& item = *Automation_RowItem(cursor.row);
    const int width = CellWidth(&item, line, c);
    IRECT box = TextBox(cursor.row, line, c, width);
    box.right = columnX_[c] + width - 8 * gui.outlineWidth;
    box.bottom = box.top + gui.valueInk.top + gui.valueInk.height + 1;
    char text[kCachedText];
    // In a SysEx body only the byte at the cursor is edited, and the entry box shrinks to that
    // byte. An index of -1, from an empty message, opens nothing.
    if (line == 1 && c == kBodyColumn && item.outType == kAutoOutSysEx) {
        const int index = cursor.byteIndex;
        if (index < 0 || index >= MessageByteCount(item)) return;
        box.left = columnX_[kBodyColumn] + index * byteWidth_;
        box.right = box.left + byteWidth_ - Scaled(3) - 1;
        MessageByteText(item.message[index], text, sizeof text);
    } else {
        // Filled afresh because the cache may be empty or older than the item's present values.
        CacheRowTexts(item, cursor.row);
        std::snprintf(text, sizeof text, "%s", cache_[line][c]);
    }
    ITextStyle style = ControlTextStyle(kFaceSemiBold, gui.valueSize, SkinColour(kBoxFontColorNrm), 0);
    style.entryBackground = {255, 255, 255, 255};
    style.entryText = {255, 0, 0, 0};
    textEntryLength = line == 1 && c == kCaptionColumn ? kCaptionEntryLength : kCellEntryLength;
    // Set before the entry opens, so that pointer events from then on leave the cell alone;
    // TextEntered and TextEntryCancelled both clear it.
    textEntryOpen_ = true;
    graphics->OpenTextEntry(this, &style, &box, text);
}

void IKorvAutomationList::TextEntered(const char* text) {
    textEntryOpen_ = false;
    // The row is looked up at this moment, which is why the cursor has to stay in place while the
    // entry is open.
    Automation_SetCellText(Automation_RowRecord(Automation().cursor.row), text);
    MarkDirty();
}

void IKorvAutomationList::TextEntryCancelled() {
    textEntryOpen_ = false;
    MarkDirty();
}

void IKorvAutomationList::OpenMenu(int x, int y) {
    // Set before the popup is shown, so that a MouseLeave meanwhile keeps the picked cell.
    menuOpen_ = true;
    // Picks the cell under the press, but does not select another row: a right press on a
    // different row clears the cell, and the commands then apply to the row already selected.
    MouseEnter(x, y, nullptr);
    const AutomationState& s = Automation();
    // Copied, as is the record index, so that the choice applies to the row the menu was built for
    // even if the shared cursor changes while the popup is open.
    const AutomationCursor cursor = s.cursor;
    const int record = Automation_RowRecord(cursor.row);
    AutomationCellMenu menu;
    AutomationCellMenu::Kind kind = AutomationCellMenu::Kind::Commands;
    // Column 0, no picked cell or a row without a record gives the general commands. A picked cell
    // that cannot be edited gets no menu at all.
    if (cursor.column <= 0 || Automation_RowCount() == 0 || record < 0) {
        menu.BuildCommands();
    } else if (CursorCellEditable()) {
        kind = menu.BuildCell(s.items[record], cursor.line, cursor.column, cursor.byteIndex);
    } else {
        kind = AutomationCellMenu::Kind::None;
    }
    if (kind != AutomationCellMenu::Kind::None) {
        IRECT at{x, y, x, y};
        const std::optional<int> value = menu.ChosenValue(graphics->ShowPopupMenu(&menu.Menu(), &at));
        // Without a chosen value nothing is changed; only the flag is cleared and the list
        // repainted.
        if (value) {
            switch (kind) {
            case AutomationCellMenu::Kind::Commands: Automation_Command(cursor.row, *value, true); break;
            case AutomationCellMenu::Kind::EditName: MouseDoubleClick(x, y, nullptr); break;
            case AutomationCellMenu::Kind::Value: Automation_SetCellValue(record, 0, *value); break;
            case AutomationCellMenu::Kind::None: break;
            }
        }
    }
    menuOpen_ = false;
    MarkDirty();
}
