// The per-mode layouts of the program blocks.
//
// Sections:
//   1. Lane titles
//   2. The block grid: which control stands where in which mode
//   3. The blocks off the grid: fixed input keys, "DRUM LANE"
//   4. LayoutLanes

#include "editor/BlockLayouts.h"

#include "controls/GuiScaleState.h"
#include "controls/IKorvArrow.h"
#include "controls/IKorvBarLabel.h"
#include "controls/IKorvBlockLabel.h"
#include "controls/IKorvButton.h"
#include "controls/IKorvCheckBox.h"
#include "controls/IKorvDragBoxBar.h"
#include "controls/IKorvDragBoxBt.h"
#include "controls/IKorvDragBoxLine.h"
#include "controls/IKorvDragBoxMark.h"
#include "controls/IKorvLabel.h"
#include "editor/EditorControls.h"
#include "editor/LayoutGrid.h"

#include <vector>

namespace {

// ---- 1. Lane titles ---------------------------------------------------------------------------

constexpr int kLanes = 6;
// Has to stay the index of "GATE TIME" in kArpTitles, because LaneTitle replaces that entry with
// one of kGateLaneTitles.
constexpr int kGateLane = 4;

// By lane, 0 (the bottom lane) to 5.
constexpr const char* kArpTitles[kLanes] = {"SCALE STEP", "OCTAVE",    "KEY SELECT",
                                            "STEP TYPE",  "GATE TIME", "VELOCITY"};
constexpr const char* kDrumTitles[kLanes] = {"1. KICK",  "2. SNARE", "3. HHATS",
                                             "4. CRASH", "5. TOMS",  "6. PERC"};
constexpr const char* kStrumTitles[kLanes] = {"ONE STRING", "STRINGS HIT", "STRUM SPEED",
                                              "STEP TYPE",  "VELO SPREAD", "VELOCITY"};
// The gate lane's title by its lane mode, in modes 1 and 2.
constexpr const char* kGateLaneTitles[] = {"GATE TIME", "CHANNEL", "CHANCE", "RATCHET"};

} // namespace

// The lane is checked first because each lane table has just kLanes entries. Drum and strum titles
// ignore gateLaneMode. In the modes left, lane 4 with gateLaneMode 3 gives "RATCHET", while 4 or
// -1 falls through to kArpTitles[4], "GATE TIME".
const char* LaneTitle(int mode, int lane, int gateLaneMode) {
    if (lane < 0 || lane >= kLanes) return "";
    if (mode == kModeDrumLane) return kDrumTitles[lane];
    if (mode == kModeGuitarStrum) return kStrumTitles[lane];
    if (lane == kGateLane && gateLaneMode >= 0 && gateLaneMode <= 3) return kGateLaneTitles[gateLaneMode];
    return kArpTitles[lane];
}

namespace {

// The lane marks and title width of a mode: modes 1 and 2 share theirs.
int LaneMode(int mode) {
    // Mode 2 goes to the lanes as mode 1; LaneTitle still gets the mode unmapped.
    return mode == kModeFixedKeys ? kModeArpeggiator : mode;
}

// ---- 2. The block grid -------------------------------------------------------------------------

enum Block { kInputBlock, kArpBlock, kStrumBlock, kOutputBlock, kChainsBlock, kBlockCount };

// Column 1 to 4 and row of a control in one mode; column 0: the mode does not place it.
struct Cell {
    // Counted from 1 so that 0 is free for "not placed"; Grid::Column subtracts the 1 again.
    int column = 0;
    // Counted from 0, the first row under the block's title.
    int row = 0;
};
// The default column 0 makes PlaceGridControls skip the control before it works out a position.
constexpr Cell kNone{};

// Used three times: "latch" grows by it, "notes off" starts that much further right and is that
// much narrower. So the two do not overlap, and "notes off" still ends where a narrow box of
// column 4 does.
constexpr int kLatchOverhang = 14; // design pixels "latch" reaches into the next column

enum Width {
    kNarrow,      // one column
    kWide,        // two columns and their gap
    kNarrowPlus,  // one column and a bit of the next ("latch")
    kNarrowMinus, // what "latch" leaves of its neighbour ("notes off")
};

// The place of one control in all four modes. The rows of GridPlaces are filled by position, so
// the order of these fields matters; rows that leave out the last two get a full-height box at the
// column's left edge.
struct GridPlace {
    IControl* control;
    Block block;
    // Indexed with mode - 1: arpeggiator, fixed keys, drum lane, guitar strum.
    Cell cells[4]; // by mode 1 to 4
    Width width;
    bool bottom = false; // boxHeight high and bottom-aligned in the row, else a full row high
    int shift = 0;       // design pixels right of the column's left edge
};

// Built anew on each call because the rows hold the control pointers of c, which must be set by
// then. For example, mOrderAlgorithmBox stands in column 1, row 1 in modes 1 and 3 and is not
// placed in modes 2 and 4. A wide control also takes up the column to its right, so no other
// control of the same block and mode may stand there. The order of the rows does not matter, as
// each is placed by itself.
std::vector<GridPlace> GridPlaces(const EditorControls& c) {
    return {
        {c.mInputRangeLowBox, kInputBlock, {{1, 0}, {1, 0}, {1, 0}, {1, 0}}, kNarrow},
        {c.mInputRangeHighBox, kInputBlock, {{2, 0}, {2, 0}, {2, 0}, {2, 0}}, kNarrow},
        {c.mOutOfRangeKeysBox, kInputBlock, {{3, 0}, kNone, kNone, kNone}, kWide},
        {c.mOrderAlgorithmBox, kInputBlock, {{1, 1}, kNone, {1, 1}, kNone}, kWide},
        {c.mInputWrapLowBox, kInputBlock, {{3, 1}, kNone, kNone, {3, 1}}, kNarrow},
        {c.mInputWrapHighBox, kInputBlock, {{4, 1}, kNone, kNone, {4, 1}}, kNarrow},
        {c.mMissingKeySubstBox, kInputBlock, {{1, 2}, kNone, {3, 1}, kNone}, kWide},
        {c.mMissingKeyTransposeBox, kInputBlock, {{3, 2}, kNone, kNone, kNone}, kWide},
        {c.mInQuantizeBox, kInputBlock, {{1, 3}, {1, 3}, {1, 2}, {1, 2}}, kNarrow},
        {c.mQuantizeToleranceBox, kInputBlock, {{2, 3}, {2, 3}, {2, 2}, {2, 2}}, kNarrow},
        {c.mLatchBox, kInputBlock, {{3, 3}, {3, 3}, {3, 2}, {3, 2}}, kNarrowPlus},
        {c.mNotesOffButton,
         kInputBlock,
         {{4, 3}, {4, 3}, {4, 2}, {4, 2}},
         kNarrowMinus,
         true,
         kLatchOverhang},

        {c.mStepsBox, kArpBlock, {{1, 0}, {1, 0}, {1, 0}, {1, 0}}, kNarrow},
        {c.mSyncBox, kArpBlock, {{2, 0}, {2, 0}, {2, 0}, {2, 0}}, kNarrow},
        {c.mScaleRootBox, kArpBlock, {{3, 0}, {3, 0}, kNone, kNone}, kWide},
        {c.mRestartOnBox, kArpBlock, {{1, 2}, {1, 2}, {3, 0}, {3, 0}}, kNarrow},
        {c.mFixedKeyBox, kArpBlock, {{2, 2}, {2, 2}, kNone, kNone}, kNarrow},
        {c.mSwingBox, kArpBlock, {{2, 1}, {2, 1}, {2, 1}, {4, 0}}, kNarrow},
        {c.mGateTimeBox, kArpBlock, {{1, 1}, {1, 1}, {1, 1}, kNone}, kNarrow},
        {c.mScaleBox, kArpBlock, {{3, 1}, {3, 1}, kNone, kNone}, kWide},
        {c.mScaleModeBox, kArpBlock, {{3, 2}, {3, 2}, kNone, kNone}, kWide},
        {c.mOutputVelocityBox, kArpBlock, {{1, 3}, kNone, kNone, kNone}, kWide},
        {c.mDrumVeloAmpBox, kArpBlock, {kNone, kNone, {3, 1}, kNone}, kNarrow},
        {c.mDrumBaseVeloBox, kArpBlock, {kNone, kNone, {4, 1}, kNone}, kNarrow},

        {c.mChordVoicingBox, kStrumBlock, {kNone, kNone, kNone, {1, 0}}, kWide},
        {c.mPalmMuteBox, kStrumBlock, {kNone, kNone, kNone, {3, 0}}, kNarrow},
        {c.mPalmMuteChannelBox, kStrumBlock, {kNone, kNone, kNone, {4, 0}}, kNarrow},
        {c.mStrumSpeedBox, kStrumBlock, {kNone, kNone, kNone, {1, 1}}, kNarrow},
        {c.mStrumSpeedRandBox, kStrumBlock, {kNone, kNone, kNone, {2, 1}}, kNarrow},
        {c.mChuckModeBox, kStrumBlock, {kNone, kNone, kNone, {3, 1}}, kNarrow},
        {c.mChuckValueBox, kStrumBlock, {kNone, kNone, kNone, {4, 1}}, kNarrow},
        {c.mVeloSpreadBox, kStrumBlock, {kNone, kNone, kNone, {1, 2}}, kNarrow},
        {c.mVeloSpreadRandBox, kStrumBlock, {kNone, kNone, kNone, {2, 2}}, kNarrow},
        {c.mStrumVeloAmpBox, kStrumBlock, {kNone, kNone, kNone, {3, 2}}, kNarrow},
        {c.mStrumBaseVeloBox, kStrumBlock, {kNone, kNone, kNone, {4, 2}}, kNarrow},
        {c.mCapoBox, kStrumBlock, {kNone, kNone, kNone, {1, 3}}, kNarrow},
        {c.mStringsHitRandBox, kStrumBlock, {kNone, kNone, kNone, {2, 3}}, kNarrow},

        {c.mTransposeOctBox, kOutputBlock, {{1, 0}, {1, 0}, {1, 0}, {1, 0}}, kNarrow},
        {c.mTransposeBox, kOutputBlock, {{2, 0}, {2, 0}, {2, 0}, {2, 0}}, kNarrow},
        {c.mOutputWrapLowBox, kOutputBlock, {{3, 0}, {3, 0}, {3, 0}, kNone}, kNarrow},
        {c.mOutputWrapHighBox, kOutputBlock, {{4, 0}, {4, 0}, {4, 0}, kNone}, kNarrow},
        {c.mRandGateBox, kOutputBlock, {{2, 1}, {2, 1}, kNone, kNone}, kNarrow},
        {c.mRandVelocityBox, kOutputBlock, {{3, 1}, {3, 1}, kNone, {3, 0}}, kNarrow},
        {c.mRandStartBox, kOutputBlock, {{4, 1}, {4, 1}, kNone, {4, 0}}, kNarrow},

        {c.mNumChainsBox, kChainsBlock, {{1, 0}, {1, 0}, {1, 0}, {1, 0}}, kWide},
        {c.mSendBankMsgBox, kChainsBlock, {{3, 0}, {3, 0}, {3, 0}, {3, 0}}, kWide},
        {c.mChainQuantizeBox, kChainsBlock, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, kWide},
        {c.mChainRestartCheck, kChainsBlock, {{3, 1}, {3, 1}, {3, 1}, {3, 1}}, kWide, true},
    };
}

// The distances of one layout, at the scale of the last pass.
struct Grid {
    // Both members are references, so a Grid must not outlive the metrics and the scale it was
    // made from; LayoutLanes keeps it on the stack for one pass.
    const LayoutMetrics& m;
    const GuiScaleState& gui;

    int D(int d) const { return ScaledDistance(d, gui.scale); }
    int Column(int k) const {
        // k must be 1 to 4. Column 0 has to be sorted out by the caller, as it would index the
        // array at -1.
        const int columns[] = {m.column1, m.column2, m.column3, m.column4};
        return columns[k - 1];
    }
    int WidthOf(Width kind) const {
        // The plus and minus widths differ from the narrow one by the same scaled distance, so
        // together they take exactly two narrow widths. kNarrow leaves the switch for the return
        // at the end.
        switch (kind) {
        case kWide: return m.wideWidth;
        case kNarrowPlus: return m.narrowWidth + D(kLatchOverhang);
        case kNarrowMinus: return m.narrowWidth - D(kLatchOverhang);
        case kNarrow: break;
        }
        return m.narrowWidth;
    }
};

// The title tops of the blocks in a mode; a block the mode does not show has none (-1).
struct TitleTops {
    // One -1 for each block. A block added to the enum needs its own here, because a missing
    // initialiser becomes 0, which LayoutLanes takes for a real top.
    int top[kBlockCount] = {-1, -1, -1, -1, -1};
    // Set in drum lane mode alone. The drum lane is no Block, since PlaceDrumLane positions it
    // instead of the grid table.
    int drumLane = -1;
};

// Stacks the blocks downwards: each title top follows from the one above it and the number of rows
// that block has in the mode. The counts must agree with the rows in GridPlaces: "INPUT FILTER"
// uses rows 0 to 3 in modes 1 and 2 and rows 0 to 2 in modes 3 and 4, hence 4 and 3 here. A
// control moved to a new last row needs a higher count as well.
TitleTops TitleTopsOf(const Grid& g, int mode) {
    TitleTops t;
    const LayoutMetrics& m = g.m;
    t.top[kInputBlock] = m.firstTitleTop;
    if (mode == kModeDrumLane) {
        t.top[kArpBlock] = NextTitleTop(m, t.top[kInputBlock], 3);
        t.drumLane = NextTitleTop(m, t.top[kArpBlock], 2);
        // The drum lane's rows are not on the grid, so its height is simply four row pitches from
        // its title: with a title at 300 and a pitch of 40, "OUTPUT FILTER" starts at 460.
        t.top[kOutputBlock] = t.drumLane + 4 * (m.rowHeight + m.rowGap);
        t.top[kChainsBlock] = NextTitleTop(m, t.top[kOutputBlock], 1);
    } else if (mode == kModeGuitarStrum) {
        t.top[kArpBlock] = NextTitleTop(m, t.top[kInputBlock], 3);
        t.top[kStrumBlock] = NextTitleTop(m, t.top[kArpBlock], 1);
        t.top[kOutputBlock] = NextTitleTop(m, t.top[kStrumBlock], 4);
        t.top[kChainsBlock] = NextTitleTop(m, t.top[kOutputBlock], 1);
    } else {
        // Modes 1 and 2 have no strum or drum lane block, so those two tops keep their -1.
        t.top[kArpBlock] = NextTitleTop(m, t.top[kInputBlock], 4);
        t.top[kOutputBlock] = NextTitleTop(m, t.top[kArpBlock], 4);
        t.top[kChainsBlock] = NextTitleTop(m, t.top[kOutputBlock], 2);
    }
    return t;
}

// Places the controls of one block and leaves all others untouched. The mode must be 1 to 4, since
// it indexes the cells, and the block must have a title top; LayoutLanes ensures both before it
// calls.
void PlaceGridControls(const EditorControls& c, const Grid& g, const TitleTops& tops, int mode, Block block) {
    for (const GridPlace& p : GridPlaces(c)) {
        const Cell& cell = p.cells[mode - 1];
        if (p.block != block || cell.column == 0) continue;
        const int rowTop = BlockRowTop(g.m, tops.top[block], cell.row);
        const int left = g.Column(cell.column) + g.D(p.shift);
        // Aligned with the lower edge of the row: in a row 34 high from 100, a box height of 20
        // starts the control at 114.
        if (p.bottom)
            PlaceControl(p.control, left, rowTop + g.m.rowHeight - g.m.boxHeight, g.WidthOf(p.width),
                         g.m.boxHeight);
        else
            PlaceControl(p.control, left, rowTop, g.WidthOf(p.width), g.m.rowHeight);
    }
}

// ---- 3. The blocks off the grid ---------------------------------------------------------------

// The five fixed input keys on row 1 of "INPUT FILTER"; the last ends where a wide box of column 3 ends.
void PlaceFixedInputKeys(const EditorControls& c, const Grid& g, int inputTitleTop) {
    const LayoutMetrics& m = g.m;
    // Five keys and four gaps of 5 share the inner width, rounded down: an inner width of 300 at
    // scale 1 gives (300 - 20) / 5 = 56.
    const int kw = (m.blockWidth - 2 * g.D(kPanelMargin) - 4 * g.D(5)) / 5;
    const int top = BlockRowTop(m, inputTitleTop, 1);
    for (int k = 0; k < 4; ++k)
        PlaceControl(c.mFixedInputKeyBoxes[k], m.column1 + k * (kw + g.D(5)), top, kw, m.rowHeight);
    // Counted back from the right end instead of on from key 4, so the gap before the last key
    // absorbs the division's remainder and the outline widths and can differ from the other three.
    const int lastLeft = m.column1 + m.blockWidth - 2 * (g.gui.outlineWidth + g.D(kPanelMargin)) - kw;
    PlaceControl(c.mFixedInputKeyBoxes[4], lastLeft, top, kw, m.rowHeight);
}

// The block "DRUM LANE": its first row on the grid, the check boxes and the last row between.
void PlaceDrumLane(const EditorControls& c, const Grid& g, int titleTop) {
    const LayoutMetrics& m = g.m;
    const GuiScaleState& gui = g.gui;
    const int pitch = m.rowHeight + m.rowGap;
    const int r0 = BlockRowTop(m, titleTop, 0);
    // With a title at 300, a pitch of 40 and scale 1, the check boxes start at 376 and the last
    // row at 413.
    const int yk = titleTop + 2 * pitch - g.D(7) + g.D(3);
    const int yr = titleTop + 3 * pitch - g.D(7);
    // Five cells less one gap, computed from the same values as the row's cellWidth and gap below,
    // so these have to change together.
    const int notesWidth = 5 * g.D(32) - gui.outlineWidth2;
    const int C1 = m.column1, C2 = m.column2, C3 = m.column3, C4 = m.column4;

    PlaceBlockTitle(c.mDrumLaneTitle, m, titleTop);
    PlaceControl(c.mDrumLaneBox, C1, r0, static_cast<int>(1.5f * static_cast<float>(m.narrowWidth)),
                 m.rowHeight);
    PlaceControl(c.mDrumNotesLabel, C3, r0 - g.D(3), notesWidth - gui.markSize, m.labelHeight);
    c.mDrumNotesRow->cellWidth = g.D(32);
    c.mDrumNotesRow->gap = gui.outlineWidth2;
    PlaceControl(c.mDrumNotesRow, C3, r0 + m.rowHeight - m.boxHeight, notesWidth, m.boxHeight);
    // Reads the top of the note row's rectangle, so the row must have been placed before its mark.
    PlaceControl(c.mDrumNotesMark, C3 + notesWidth - gui.markSize,
                 c.mDrumNotesRow->drawRect.top - g.D(2) - gui.markSize, gui.markSize, gui.markSize);
    PlaceControl(c.mDrumArrow, C2 + g.D(40), r0 + g.D(19), g.D(36), g.D(5));
    PlaceControl(c.mDrumActiveCheck, C1 + g.D(20), yk, g.D(60), m.boxHeight);
    PlaceControl(c.mDrumVeloAmpCheck, C2, yk, m.narrowWidth, m.boxHeight);
    PlaceControl(c.mDrumSoloCheck, C3 + g.D(32), yk, 3 * m.narrowWidth / 2, m.boxHeight);
    PlaceControl(c.mDrumRollBox, C1, yr, m.narrowWidth, m.rowHeight);
    PlaceControl(c.mDrumChanceBox, C2, yr, m.narrowWidth, m.rowHeight);
    PlaceControl(c.mDrumRandVeloBox, C3, yr, m.narrowWidth, m.rowHeight);
    PlaceControl(c.mDrumRandStartBox, C4, yr, m.narrowWidth, m.rowHeight);
}

} // namespace

// ---- 4. LayoutLanes -----------------------------------------------------------------------------

void LayoutLanes(EditorControls& c, const LayoutMetrics& m, const GuiScaleState& gui, int mode,
                 int gateLaneMode) {
    // Corrected before anything uses it, because mode - 1 indexes the cells: 0 or 5 would reach
    // outside them.
    if (mode < kModeArpeggiator || mode > kModeGuitarStrum) mode = kModeArpeggiator;
    const Grid g{m, gui};
    const TitleTops tops = TitleTopsOf(g, mode);

    // In the order of the Block enum, which indexes it.
    IControl* titles[kBlockCount] = {c.mInputFilterTitle, c.mArpEngineTitle, c.mStrumTitle,
                                     c.mOutputFilterTitle, c.mChainsTitle};
    for (int block = kInputBlock; block < kBlockCount; ++block) {
        // Outside guitar strum mode this skips the strum block, whose title and boxes then stay
        // where they were.
        if (tops.top[block] < 0) continue;
        PlaceBlockTitle(titles[block], m, tops.top[block]);
        PlaceGridControls(c, g, tops, mode, Block(block));
        // In mode 2 the grid table leaves rows 1 and 2 of this block free, and the five keys take
        // row 1.
        if (block == kInputBlock && mode == kModeFixedKeys) PlaceFixedInputKeys(c, g, tops.top[kInputBlock]);
        // Done on the engine block's turn so that it happens once; the position comes from
        // tops.drumLane, not from the engine's title.
        if (block == kArpBlock && mode == kModeDrumLane) PlaceDrumLane(c, g, tops.drumLane);
    }

    for (int lane = kLanes - 1; lane >= 0; --lane) {
        IKorvBarLabel& title = c.mLaneBars[lane]->Title();
        const char* text = LaneTitle(mode, lane, gateLaneMode);
        // Label_SetText replaces (and marks) the caption only when the text differs.
        Label_SetText(&title.Caption(), text);
        title.MarkDirty();
    }
    // Runs after the loop above, so all six titles carry their new text before the first lane
    // adjusts its marks and title width.
    for (int lane = kLanes - 1; lane >= 0; --lane) c.mLaneBars[lane]->DragBoxBar_ApplyMode(LaneMode(mode));
}
