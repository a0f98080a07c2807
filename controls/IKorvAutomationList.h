#pragma once
// The grid of the automation view: a header row naming the cells of the cursor's item, eleven
// item rows of two lines of twelve cells, and a scroll bar at the right. The pointer picks the
// cell on the cursor row; a press picks the row, a vertical drag or the wheel steps the cell, a
// double click types into it and a right click opens its menu; the row number drags a row to
// another place. Every change goes through the automation editing of the model, which sends it
// to the unit. The status message or progress bar is drawn over the list while it is shown.

#include "controls/StatusPanels.h"
#include "framework/IControl.h"
#include "model/AutomationItem.h"

#include <functional>

class IKorvAutomationList : public IControl {
  public:
    // A 1 x 1 rectangle until the layout pass places it; shown on the automation page only. The
    // automation cursor is set to no row and no cell.
    IKorvAutomationList(IPlugBase* plug, IGraphics* graphics);

    void MouseDown(int x, int y, IMouseMods* mods) override;
    void MouseUp(int x, int y, IMouseMods* mods) override;
    void MouseDrag(int x, int y, int dX, int dY, IMouseMods* mods) override;
    void MouseDoubleClick(int x, int y, IMouseMods* mods) override;
    void MouseWheel(int x, int y, IMouseMods* mods, int delta) override;
    void MouseEnter(int x, int y, IMouseMods* mods) override;
    void MouseLeave() override;
    bool Paint(IGraphics* graphics) override;
    void TextEntered(const char* text) override;
    void TextEntryCancelled() override;
    void Relayout() override;

    // The panel drawn over the list: 0 none, 1 the status message, 2 the progress bar.
    void SetOverlayState(int state);
    int Overlay() const { return overlayState_; }

    // The main object's status text and percentage, for the panels.
    std::function<StatusPanelContent()> statusContent;
    // A dismissed learning message: the status loses its time-out and the control that shows it
    // its panel.
    std::function<void()> closeStatus;

    int HoverRow() const { return hoverRow_; }
    // The row after which a dragged row lands (-1 before the first row), kNoDropRow without a drag.
    int DropRow() const { return dropRow_; }
    static constexpr int kNoDropRow = -99;

  private:
    static constexpr int kModes = 15;       // every operation mode
    static constexpr int kColumnEdges = 13; // x of columns 0 .. 11 and the right end
    static constexpr int kCachedText = 21;  // 20 characters of a cell text and the NUL
    static constexpr int kNotDragged = -1;  // thumb drag y and press y when not dragging

    // Geometry.
    int CellWidth(const AutomationItem* item, int line, int column) const;
    IRECT TextBox(int row, int line, int column, int width);
    // The first row shown, brought back into the list when the item count fell below it.
    int FirstRow();
    int RowTop(int row);
    int RowAt(int y);
    IRECT ThumbRect();
    // The cursor row has an item and its cell is shown in the column table.
    bool CursorCellEditable() const;
    void CacheRowTexts(const AutomationItem& item, int row);
    // Drawing.
    void PaintRow(IGraphics& graphics, int row);
    // The item's value mark and cell texts; `marked` while the unit's last value report is fresh.
    void PaintItem(IGraphics& graphics, int row, const AutomationItem& item, bool marked);
    void PaintCellText(IGraphics& graphics, IRECT box, const char* text, IArgb colour);
    // The text cut after its last character that ends within the box: a caption never runs into
    // the cells right of it.
    void PaintFittingText(IGraphics& graphics, IRECT box, const char* text, IArgb colour);
    void PaintCursorArrow(IGraphics& graphics, const IRECT& box, IArgb colour);
    void PaintMessageBytes(IGraphics& graphics, const AutomationItem& item, int row, IArgb colour,
                           bool cursorCell);
    void PaintScrollBar(IGraphics& graphics);
    // Input.
    void PickCell(int x, int y);
    void ClearCell();
    void ScrollBarPress(int y);
    void RowPress(int x, int y);
    // Scrolls to the row, kept within the list; the unit is told of the rows shown.
    void SetFirstRow(int row);
    void OpenMenu(int x, int y);

    IRECT rowsArea_;                      // the eleven item rows
    int hoverRow_ = -1;                   // display row under the pointer, -1 none
    int pressY_ = kNotDragged;            // y of the last press or drag step
    bool rowDrag_ = false;                // a row is being dragged by its number
    int dropRow_ = kNoDropRow;            // row after which the dragged row lands, -1 before row 0
    bool textEntryOpen_ = false;          // a cell's text entry is open
    bool menuOpen_ = false;               // a cell's or the list's menu is open
    IRECT scrollBar_;                     // the bar right of the rows
    IRECT scrollHit_;                     // the bar grown on every side: where it counts as pointed at
    IRECT upButton_;                      //
    IRECT downButton_;                    //
    IRECT track_;                         // between the buttons
    int thumbDragY_ = kNotDragged;        // y of the press on the thumb
    int thumbFirstRow_ = 0;               // first visible row at that press
    bool overScrollBar_ = false;          // the pointer is over the scroll bar
    int columnX_[kColumnEdges] = {};      // left of each column, then the right end
    int lineOffset_[2] = {};              // text top of each line within a row
    int rowHeight_ = 1;                   //
    int margin_ = 0;                      // between the frame and the rows
    int rowsLeft_ = 0;                    //
    int topMargin_ = 0;                   //
    int listTop_ = 0;                     // top of the header row
    int rowWidth_ = 0;                    //
    int listHeight_ = 0;                  // header and item rows
    int scrollWidth_ = 1;                 // always odd
    int byteWidth_ = 1;                   // cell of one SysEx message byte
    char cache_[2][12][kCachedText] = {}; // texts last drawn on the cursor row, by line and column
    int overlayState_ = kOverlayNone;     // the panel drawn over the list
};
