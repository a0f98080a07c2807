// The layout pass: every place of the editor window from a handful of anchors.
//
// Sections:
//   1. Anchors
//   2. Panels and metrics
//   3. Top strip and program header
//   4. Settings blocks ("SETTINGS", "HW-ONLY")
//   5. Step editor and automation view
//   6. Chain panel
//   7. Info and author panels
//   8. LayoutControls

#include "editor/LayoutControls.h"

#include "controls/GuiScaleState.h"
#include "controls/IKorvArrow.h"
#include "controls/IKorvAutomationList.h"
#include "controls/IKorvBGPanel.h"
#include "controls/IKorvBlockLabel.h"
#include "controls/IKorvBlockSelector.h"
#include "controls/IKorvButton.h"
#include "controls/IKorvCheckBox.h"
#include "controls/IKorvCircle.h"
#include "controls/IKorvDragBoxBar.h"
#include "controls/IKorvDragBoxBt.h"
#include "controls/IKorvDragBoxBtPort.h"
#include "controls/IKorvDragBoxLine.h"
#include "controls/IKorvEdit.h"
#include "controls/IKorvLED.h"
#include "controls/IKorvLEDBar.h"
#include "controls/IKorvLEDButtonBar.h"
#include "controls/IKorvLabel.h"
#include "controls/IKorvMainMenuButton.h"
#include "controls/IKorvMatrixEditor.h"
#include "controls/IKorvPanel.h"
#include "controls/IKorvSyncMenuReceiveBtn.h"
#include "controls/IKorvSyncMenuSendBtn.h"
#include "editor/BlockLayouts.h"
#include "editor/EditorControls.h"
#include "editor/LayoutGrid.h"
#include "editor/LayoutMetrics.h"
#include "framework/IGraphics.h"

#include <algorithm>

namespace {

// ---- 1. Anchors ---------------------------------------------------------------------------------

// The window's anchors at the current scale and letterbox, with the scale's sizes.
struct Anchors {
    // A reference, so the anchors must not outlive the scale state; they are made anew for each
    // pass.
    const GuiScaleState& gui;
    // XP is the left edge of the full-width panels and XS that of the panels beside the blocks. XL
    // and XM start the two content columns inside XS, XR ends them, and XE is the window's right
    // edge.
    int XP = 0, XS = 0, XE = 0, XL = 0, XM = 0, XR = 0; // panel, step panel and content edges
    int C1 = 0, C2 = 0, C3 = 0, C4 = 0;                 // block columns
    // From top to bottom: top strip, program header, block and step panels, chain panel, info
    // panel, author panel.
    int YT = 0, YH = 0, YB = 0, YC = 0, YI = 0, YA = 0; // panel tops
    int wideWidth = 0;                                  // a wide block box

    // Gives whole pixels for one design distance. D(a) + D(b) need not equal D(a + b), so edges
    // that must meet are built from the same terms, as in 3 * D(1) rather than D(3).
    int D(int d) const { return ScaledDistance(d, gui.scale); }
};

// Later anchors build on earlier ones, so the order of the assignments counts. Where D(d) is d and
// ox is 0, XP is 1 and XS is 352: the block panel, 350 wide, covers pixels 1 to 350, and pixel 351
// stays free as the gap.
Anchors AnchorsOf(const GuiScaleState& gui, int ox, int oy) {
    Anchors a{gui};
    const float s = gui.scale;
    auto D = [s](int d) { return ScaledDistance(d, s); };
    const int ow = gui.outlineWidth;
    // Equals the span of two narrow boxes: C1 + wideWidth is C2 plus the narrow width, so a wide
    // box ends flush with a pair of narrow ones.
    a.wideWidth = 2 * D(kNarrowWidth) + D(kColumnGap) - 1;
    a.XP = ox + D(1);
    a.XS = ox + D(350) + 2 * D(1);
    a.XE = ox + gui.windowWidth;
    a.XL = a.XS + ow + D(kPanelMargin);
    a.XM = a.XS + ow + D(85);
    // The mirror of XL: gap, outline and margin taken off the window's right edge. Right-aligned
    // groups in the strip, header and chain panel end here.
    a.XR = a.XE - D(1) - ow - D(kPanelMargin);
    a.C1 = a.XP + ow + D(kPanelMargin);
    a.C2 = a.C1 + D(kNarrowWidth) + D(kColumnGap) - 1;
    // Counted back from the block panel's right edge, so the wide box in the third column ends
    // exactly at the inner margin and any rounding falls between the second and third columns.
    a.C3 = a.XP + D(350) - D(kPanelMargin) - ow - a.wideWidth;
    a.C4 = a.C3 + D(kNarrowWidth) + D(kColumnGap) - 1;
    a.YT = oy + D(1);
    a.YH = a.YT + D(kTwoRowPanelHeight) + D(1);
    a.YB = a.YH + D(50) + D(1);
    a.YC = a.YB + D(405) + D(1);
    a.YI = a.YC + D(kTwoRowPanelHeight) + D(1);
    // Taken from the design height and not from YI, so the info panel between the two absorbs the
    // rounding of the panels above it.
    a.YA = oy + D(653) + 3 * D(1);
    return a;
}

// ---- 2. Panels and metrics ----------------------------------------------------------------------

void PlacePanels(EditorControls& c, LayoutMetrics& m, const Anchors& a) {
    const int fullWidth = a.gui.windowWidth - 2 * a.D(1);
    // Three gaps: left of the blocks, between the two sides, and at the right. XS + sideWidth thus
    // ends at the same pixel as XP + fullWidth.
    const int sideWidth = a.gui.windowWidth - a.D(350) - 3 * a.D(1);
    PlaceControl(c.mTopStripPanel, a.XP, a.YT, fullWidth, a.D(kTwoRowPanelHeight));
    PlaceControl(c.mHeaderPanel, a.XP, a.YH, fullWidth, a.D(50));
    m.blockWidth = a.D(350);
    // YB plus this height comes to oy + D(653) + 2 * D(1), which is one gap above YA, as long as
    // the two-row height is above 0.
    PlaceControl(c.mBlockPanel, a.XP, a.YB, m.blockWidth,
                 a.D(653) - a.D(kTwoRowPanelHeight) - a.D(50) - (a.D(kTwoRowPanelHeight) > 0 ? a.D(1) : 0));
    PlaceControl(c.mStepPanel, a.XS, a.YB, sideWidth, a.D(405));
    PlaceControl(c.mChainPanel, a.XS, a.YC, sideWidth, a.D(kTwoRowPanelHeight));
    PlaceControl(c.mInfoPanel, a.XS, a.YI, sideWidth, a.YA - a.D(1) - a.YI);
    PlaceControl(c.mAuthorPanel, a.XP, a.YA, fullWidth, a.D(14));
}

// The metrics of the block grid, which the per-mode layouts read.
void FillGridMetrics(LayoutMetrics& m, const Anchors& a) {
    const GuiScaleState& gui = a.gui;
    m.titleGap = a.D(7);
    m.titleSpace = a.D(8);
    m.columnGap = a.D(kColumnGap);
    m.keyGap = a.D(5);
    m.titleHeight = a.D(11);
    m.narrowWidth = a.D(kNarrowWidth);
    m.wideWidth = a.wideWidth;
    m.rowHeight = a.D(kRowHeight);
    m.boxHeight = gui.boxHeight;
    // What a row has left above its box. Buttons placed at row top + row height - box height use
    // the same offset to sit on the row's lower edge.
    m.boxDrop = a.D(kRowHeight) - gui.boxHeight;
    m.rowGap = a.D(4);
    m.buttonHeight = gui.boxHeight;
    m.column1 = a.C1;
    m.column2 = a.C2;
    m.column3 = a.C3;
    m.column4 = a.C4;
    // Reaches from column 1 to the end of a wide box in column 3, since C3 + wideWidth - C1 gives
    // the same sum.
    m.titleWidth = a.D(350) - 2 * a.D(kPanelMargin) - 2 * gui.outlineWidth;
}

// The metrics of the chain panel, with the label height.
void FillChainMetrics(LayoutMetrics& m, const Anchors& a) {
    // The second row of the chain panel: first row at YC + D(6), then one row height and a gap of
    // D(4). PlaceChainPanel puts its lower boxes here too.
    m.conditionRowTop = a.YC + a.D(6) + a.D(kRowHeight) + a.D(4);
    m.conditionLabelUpperTop = m.conditionRowTop + a.D(5);
    m.conditionLabelLowerTop = m.conditionRowTop + a.D(17);
    m.conditionLabelSingleTop = m.conditionRowTop + a.D(12);
    // Used well beyond the chain panel: the top strip and the step editor subtract it to set a
    // caption above a control, so this function has to run before they do.
    m.labelHeight = a.gui.baseInk.height + a.gui.baseInk.top + 1;
    // Eight cells at a pitch of D(29), less the gap after the last one, which is the outlineWidth2
    // that PlaceChainPanel hands to the row.
    m.progSeqWidth = 8 * a.D(29) - a.gui.outlineWidth2;
    m.progSeqLeft = a.XS + a.D(221);
    // Plain pixels, the same at every scale.
    m.conditionGap = 4;
    m.conditionInputWidth = a.D(kNarrowWidth) + a.D(44);
    m.conditionOperatorWidth = a.D(kNarrowWidth) - a.D(15);
    m.conditionRowWidth = m.conditionInputWidth + m.conditionOperatorWidth + m.conditionGap;
    m.condition1Left = a.XS + a.D(221);
    m.condition2Left = a.XS + a.D(416);
    // The two outer boxes get the rounded-down third and the middle one the rest, so the row
    // always fills its width. For a row of 202 with gap 4: 194 / 3 is 64, the middle is 202 - 8 -
    // 128 = 66, and 64 + 4 + 66 + 4 + 64 is 202.
    m.conditionNarrowWidth = (m.conditionRowWidth - 2 * m.conditionGap) / 3;
    m.conditionMiddleWidth = m.conditionRowWidth - 2 * m.conditionGap - 2 * m.conditionNarrowWidth;
    // The same for two boxes, with the remainder in the second: a row of 201 gives 98 and 99
    // around the gap of 4.
    m.conditionWideFirstWidth = (m.conditionRowWidth - m.conditionGap) / 2;
    m.conditionWideWidth = m.conditionRowWidth - m.conditionWideFirstWidth - m.conditionGap;
}

// ---- 3. Top strip and program header -------------------------------------------------------------

void PlaceTopStrip(EditorControls& c, const LayoutMetrics& m, const Anchors& a) {
    const int bh = a.gui.boxHeight;
    const int r0 = a.YT + a.D(6);
    const int r1 = r0 + a.D(kRowHeight) + a.D(4);
    // Half the distance between the two rows, which sets the SYNC LED and its label midway between
    // RX and TX.
    const int half = (a.D(kRowHeight) + a.D(4)) / 2;
    PlaceControl(c.mMidiInPortBox, a.C1, r0, a.wideWidth, a.D(kRowHeight));
    PlaceControl(c.mMidiOutPortBox, a.C1, r1, a.wideWidth, a.D(kRowHeight));

    const int xLed = a.C2 + a.D(kNarrowWidth) + a.D(kColumnGap);
    // Index order and screen order differ: 0 is RX, 2 is SYNC in the middle, 1 is TX at the
    // bottom, as in the Indicator enum.
    PlaceControl(c.mLinkLeds[0], xLed, r0 + a.D(15), a.D(11), a.D(11));
    PlaceControl(c.mLinkLeds[2], xLed, r0 + half + a.D(15), a.D(11), a.D(11));
    PlaceControl(c.mLinkLeds[1], xLed, r1 + a.D(15), a.D(11), a.D(11));
    const int xLabel = a.C2 + a.D(kNarrowWidth) + 3 * a.D(kColumnGap);
    PlaceControl(c.mRxLabel, xLabel, r0 + a.D(14), a.D(20), a.D(16));
    PlaceControl(c.mSyncLabel, xLabel, r0 + half + a.D(14), a.D(20), bh);
    PlaceControl(c.mTxLabel, xLabel, r1 + a.D(14), a.D(20), bh);

    const int xb = xLabel + a.D(35);
    const int buttonWidth = a.D(85) - 2 * a.D(kPanelMargin);
    PlaceControl(c.mReceiveButton, xb, r0 + a.D(kRowHeight) - bh, buttonWidth, bh);
    // Reads the rectangle the line above has just set, so the receive button must be placed first.
    // The play button depends on it in the same way.
    PlaceControl(c.mSysexSyncLabel, xb, c.mReceiveButton->drawRect.top - m.labelHeight, buttonWidth, bh);
    PlaceControl(c.mSendButton, xb, r1 + a.D(kRowHeight) - bh, buttonWidth, bh);
    PlaceControl(c.mPlayButton, xb + buttonWidth + a.D(15), c.mReceiveButton->drawRect.top + bh / 2, a.D(46),
                 2 * bh);

    const int xMeta = a.XP + a.D(370);
    PlaceControl(c.mMetaChainBox, xMeta, r0, a.D(120), a.D(kRowHeight));
    PlaceControl(c.mMetaChainNameEdit, xMeta, r1 + a.D(3), a.D(120), a.D(18));
    // The box is 130 design pixels wide and ends at XR.
    const int xInstance = a.XE - a.D(1) - a.gui.outlineWidth - a.D(kPanelMargin) - a.D(130);
    PlaceControl(c.mInstanceBox, xInstance, r0, a.D(130), a.D(kRowHeight));
    PlaceControl(c.mInstanceNameEdit, xInstance, r1 + a.D(3), a.D(130), a.D(18));

    // The meta-chain row and the instance buttons, centred between the two boxes.
    const int w = 8 * a.D(36) - a.D(2);
    // The width w leaves out the gap after the eighth cell. If free is 500, xInstance 900 and w
    // 286, the row starts at 500 + (400 - 286) / 2 = 557. In a window too narrow for w the
    // difference turns negative and the row starts left of free.
    const int free = xMeta + a.D(120);
    const int xm = free + (xInstance - free - w) / 2;
    c.mMetaChainRow->cellWidth = a.D(36);
    c.mMetaChainRow->gap = a.D(2);
    PlaceControl(c.mMetaChainRow, xm, r0 + a.D(kRowHeight) - bh, w, bh);
    PlaceControl(c.mMetaChainHintLabel, xm, c.mMetaChainRow->drawRect.top - m.labelHeight, a.D(80), a.D(10));
    c.mInstanceBar->pitch = a.D(36);
    // Fixed at 2 pixels, while the row above scales its gap; the pitch is the same, so the cells
    // of both start at the same places.
    c.mInstanceBar->gap = 2;
    PlaceControl(c.mInstanceBar, xm, r0 + a.D(32), w, a.D(kRowHeight));
}

void PlaceProgramHeader(EditorControls& c, const Anchors& a) {
    const int top = a.YH + a.D(8);
    // The left edge of a group 220 wide that ends at XR; the name edit below spans all of it.
    const int xp = a.XE - a.D(1) - a.gui.outlineWidth - a.D(kPanelMargin) - a.D(220);
    PlaceControl(c.mStateBox, a.C1, a.YH + a.D(15), a.wideWidth, a.D(kRowHeight));
    PlaceControl(c.mOperationModeBox, a.C3, a.YH + a.D(15), a.wideWidth, a.D(kRowHeight));
    PlaceControl(c.mProgramPrevButton, xp, top, a.D(35), a.D(15));
    PlaceControl(c.mProgramChooserButton, xp + a.D(35) + a.D(3), top, a.D(17), a.D(15));
    // The number takes what the buttons leave. Where D(d) is d, it starts 60 from xp and is 220 -
    // 70 - 3 - 17 - 10 = 120 wide, so it ends at 180, 5 before the next button at 185.
    PlaceControl(c.mProgramNumberLabel, xp + a.D(35) + a.D(3) + a.D(17) + a.D(5), top,
                 a.D(220) - 2 * a.D(35) - a.D(3) - a.D(17) - 2 * a.D(5), a.D(15));
    // Counted from the right edge instead of xp, so it stays flush with the end of the name edit.
    PlaceControl(c.mProgramNextButton, a.XE - a.D(1) - a.gui.outlineWidth - a.D(kPanelMargin) - a.D(35), top,
                 a.D(35), a.D(15));
    PlaceControl(c.mProgramNameEdit, xp, a.YH + a.D(26), a.D(220), a.D(19));
    PlaceControl(c.mBlockSelector, a.XP + a.D(350) / 2 - a.D(281) / 2, a.YB + a.D(8) + 1, a.D(281),
                 a.gui.boxHeightOutlined);
}

// ---- 4. Settings blocks --------------------------------------------------------------------------

// A box of a block's row: column left, row top, width, one row high.
void PlaceRowBox(IControl* box, const LayoutMetrics& m, int left, int titleTop, int row, int width) {
    PlaceControl(box, left, BlockRowTop(m, titleTop, row), width, m.rowHeight);
}

void PlaceSettingsPage(EditorControls& c, const LayoutMetrics& m, const Anchors& a) {
    const int W = m.wideWidth, C1 = a.C1, C3 = a.C3;
    int y = m.firstTitleTop;
    PlaceBlockTitle(c.mMidiRoutingTitle, m, y);
    PlaceRowBox(c.mMidiInChannelBox, m, C1, y, 0, W);
    PlaceRowBox(c.mMidiOutChannelBox, m, C3, y, 0, W);
    PlaceRowBox(c.mMidiThruBox, m, C1, y, 1, W);

    // The last argument is the number of rows in the block just placed. A row added to a block
    // needs a higher count here, or the next title lands on it.
    y = NextTitleTop(m, y, 2);
    PlaceBlockTitle(c.mMidiFiltersTitle, m, y);
    PlaceRowBox(c.mProgChangeFilterBox, m, C1, y, 0, W);
    PlaceRowBox(c.mPitchBendFilterBox, m, C3, y, 0, W);
    PlaceRowBox(c.mModWheelFilterBox, m, C1, y, 1, W);
    PlaceRowBox(c.mAftertouchFilterBox, m, C3, y, 1, W);
    PlaceRowBox(c.mSustainFilterBox, m, C1, y, 2, W);
    PlaceRowBox(c.mSustainPolarityBox, m, C3, y, 2, W);
    PlaceRowBox(c.mOtherCcFilterBox, m, C1, y, 3, W);

    y = NextTitleTop(m, y, 4);
    PlaceBlockTitle(c.mTimingTitle, m, y);
    PlaceRowBox(c.mSampleAccurateBox, m, C1, y, 0, W);
    PlaceRowBox(c.mClockOffsetBox, m, C3, y, 0, W);

    y = NextTitleTop(m, y, 1);
    PlaceBlockTitle(c.mGuiTitle, m, y);
    // Takes the whole title width, so nothing else fits in this row.
    PlaceRowBox(c.mColorSchemeBox, m, C1, y, 0, m.titleWidth);
    PlaceRowBox(c.mGuiScaleBox, m, C1, y, 1, W);
    PlaceRowBox(c.mOctaveNumberingBox, m, C3, y, 1, W);
    PlaceRowBox(c.mMatrixRangeBox, m, C3, y, 2, W);
}

// A row of boxes with its cell width and gap; box k of a routing row stands for instance k.
void PlaceRow(IKorvDragBoxLine* row, int left, int top, int width, int height, int cellWidth, int gap) {
    // cellWidth is the step from one box to the next with the gap included: the routing rows pass
    // D(34) + D(2) with a gap of D(2). Both are set before the row is placed.
    row->cellWidth = cellWidth;
    row->gap = gap;
    PlaceControl(row, left, top, width, height);
}

void PlaceHwOnlyPage(EditorControls& c, const LayoutMetrics& m, const Anchors& a) {
    const int bh = a.gui.boxHeight;
    const int W = m.wideWidth, C1 = a.C1, C3 = a.C3;

    // "ROUTING": a label column and four rows of eight boxes, one per instance.
    const int Y = m.firstTitleTop;
    const int rowWidth = 8 * a.D(34) + 7 * a.D(2);
    // The rows are set against the block panel's right side, and the line labels stand in the
    // space that remains from C1.
    const int RL = a.XP + a.D(350) - a.D(kPanelMargin) - 1 - rowWidth;
    const int firstLine = Y + a.D(11) + a.D(8);
    // Valid from j = 1; the instance labels take the line at firstLine itself. With boxes 18 high
    // and D(2) at 2, line(1) is firstLine + 18 and line(2) is firstLine + 38.
    auto line = [&](int j) { return firstLine + j * bh + (j - 1) * a.D(2); };
    PlaceBlockTitle(c.mRoutingTitle, m, Y);
    for (int k = 0; k < 8; ++k)
        PlaceControl(c.mRoutingInstanceLabels[k], RL + k * (a.D(34) + a.D(2)), firstLine, a.D(34), bh);
    IKorvLabel* labels[4] = {c.mRoutingInputLabel, c.mRoutingInChanLabel, c.mRoutingOutputLabel,
                             c.mRoutingOutChanLabel};
    // Parallel to the labels array: entry j of both shares one line, so reorder them together.
    IKorvDragBoxLine* rows[4] = {c.mRoutingInPortRow, c.mRoutingInChanRow, c.mRoutingOutPortRow,
                                 c.mRoutingOutChanRow};
    for (int j = 1; j <= 4; ++j) {
        PlaceControl(labels[j - 1], C1, line(j), a.D(38), bh);
        IKorvDragBoxLine* row = rows[j - 1];
        PlaceRow(row, RL, line(j), rowWidth, bh, a.D(34) + a.D(2), a.D(2));
        // Done for the routing rows only; the clock rows further down get just their place and
        // spacing.
        for (int k = 0; k < row->BoxCount(); ++k) row->Box(k).subIndex = k;
    }

    // "CLOCK": two rows of boxes, then three rows of four outputs under column labels.
    const int yClock = line(4) + bh + a.D(2) + a.D(7);
    // Below the clock title and its two rows of boxes. The column labels stand at yA, and
    // output(1) starts one box height below, as with line().
    const int yA = yClock + a.D(11) + a.D(8) + 2 * (a.D(kRowHeight) + a.D(4)) + a.D(4);
    auto output = [&](int j) { return yA + j * bh + (j - 1) * a.D(2); };
    // Adding one gap before dividing makes four pitches fit the wide width without a gap at the
    // end. For W = 150 and D(2) = 2 the pitch is 38, and the fourth box, 36 wide, ends at 3 * 38 +
    // 36 = 150.
    const int cw = (a.D(2) + W) / 4;
    PlaceBlockTitle(c.mClockTitle, m, yClock);
    PlaceRowBox(c.mTempoBox, m, C1, yClock, 0, W);
    PlaceRowBox(c.mClockSourceBox, m, C3, yClock, 0, W);
    PlaceRowBox(c.mClockFollowBox, m, C1, yClock, 1, W);
    PlaceRowBox(c.mClockShiftBox, m, C3, yClock, 1, W);
    for (int k = 0; k < 4; ++k) PlaceControl(c.mClockColumnLabels[k], C3 + k * cw, yA, cw, bh);
    PlaceControl(c.mClockDinLabel, C3 - a.D(29), output(1), a.D(26), bh);
    PlaceRow(c.mClockDinRow, C3, output(1), W, bh, cw, a.D(2));
    PlaceControl(c.mClockDevLabel, C3 - a.D(29), output(2), a.D(26), bh);
    PlaceRow(c.mClockDevRow, C3, output(2), W, bh, cw, a.D(2));
    // Stands left of the middle output row, so it captions all three.
    PlaceControl(c.mClockOutputLabel, C1 + a.D(30), output(2), 4 * cw - a.D(2), bh);
    PlaceControl(c.mClockPcLabel, C3 - a.D(29), output(3), a.D(26), bh);
    PlaceRow(c.mClockPcRow, C3, output(3), W, bh, cw, a.D(2));

    // "SYSTEM" and "OTHER".
    const int ySystem = output(3) + bh + a.D(2) + a.D(4) + a.D(7);
    PlaceBlockTitle(c.mSystemTitle, m, ySystem);
    PlaceRowBox(c.mAutoLoadBox, m, C1, ySystem, 0, W);
    PlaceRowBox(c.mProgramsInBankBox, m, C3, ySystem, 0, W);
    // Title height, title space, one row and the spacing below it; a second row in the system
    // block would have to be added here.
    const int yOther = ySystem + a.D(11) + a.D(8) + a.D(kRowHeight) + 2 * a.D(4) + a.D(7);
    PlaceBlockTitle(c.mOtherTitle, m, yOther);
    PlaceControl(c.mEditAutomationButton, C3, yOther + a.D(11) + a.D(8) + a.D(4), W, bh);
}

// ---- 5. Step editor and automation view ----------------------------------------------------------

void PlaceStepEditor(EditorControls& c, const LayoutMetrics& m, const Anchors& a) {
    const GuiScaleState& gui = a.gui;
    const int bho = gui.boxHeightOutlined, ow = gui.outlineWidth;
    const int laneWidth = a.XR - a.XL;
    const int rightWidth = a.XR - a.XM;
    IKorvDragBoxBar* const* lanes = c.mLaneBars;

    // The lanes: two at the top, two pairs at the bottom, each pair overlapping by an outline.
    PlaceControl(lanes[5], a.XL, a.YB + a.D(8) + 1, laneWidth, bho);
    // Each lane is placed from the rectangle of the one before: 5 then 4 downwards, 0 to 3 upwards
    // from the panel's bottom. On screen they read 5, 4, 3, 2, 1, 0 from top to bottom, and the
    // placing order must stay.
    PlaceControl(lanes[4], a.XL, lanes[5]->drawRect.top + bho - ow, laneWidth, bho);
    PlaceControl(lanes[0], a.XL, a.YB + a.D(405) - a.D(8) - 1 - bho, laneWidth, bho);
    PlaceControl(lanes[1], a.XL, lanes[0]->drawRect.top - bho + ow, laneWidth, bho);
    PlaceControl(lanes[2], a.XL, lanes[1]->drawRect.top - bho - a.D(8), laneWidth, bho);
    PlaceControl(lanes[3], a.XL, lanes[2]->drawRect.top - bho + ow, laneWidth, bho);

    c.mStepLedBar->leadingSpace = a.D(47);
    c.mStepLedBar->pitch = a.D(29);
    c.mStepLedBar->ledSize = a.D(17) - 4 * ow;
    // The height is what remains of the panel after six lanes, the LED bar and six gaps of D(8).
    // The 3 * ow returns the overlap of the three lane pairs, and the 2 covers the extra pixel at
    // the top and at the bottom. The editor thus ends exactly D(8) above the LED bar; a change to
    // the lanes has to be carried into this sum.
    PlaceControl(c.mMatrixEditor, a.XM, lanes[4]->drawRect.top + bho + a.D(8), rightWidth,
                 a.D(405) - 6 * bho - a.D(17) - 6 * a.D(8) + 3 * ow - 2);
    PlaceControl(c.mStepLedBar, a.XM, lanes[3]->drawRect.top - a.D(8) - a.D(17), rightWidth, a.D(17));

    // The left column.
    const int u = a.D(85) - 2 * a.D(kPanelMargin);
    // The column is u wide and ends one panel margin before XM, where the matrix editor starts.
    PlaceControl(c.mMenuButton, a.XL, a.YB + a.D(75), u, a.D(16));
    PlaceControl(c.mMainLabel, a.XL, c.mMenuButton->drawRect.top - m.labelHeight, u, m.labelHeight);
    // Covers the same area as the step editor right of XM, from the top of lane 5 to the bottom of
    // lane 0. The close button likewise lies over the left end of lane 5.
    PlaceControl(c.mAutomationList, a.XM, a.YB + a.D(8) + 1, rightWidth, a.D(405) - 2 * a.D(8) - 2);
    PlaceControl(c.mCloseAutomationButton, a.XL, a.YB + a.D(8) + 1, u, a.D(16));
    PlaceControl(c.mPatternPageBox, a.XL, a.YB + a.D(110), u, a.D(kRowHeight));

    // The page LED bars, with the page labels under the LEDs of the first.
    const int p =
        static_cast<int>((static_cast<float>(u) - static_cast<float>(a.D(12)) - 4.0f * gui.scale) / 3.0f);
    // Four LEDs need one LED width and three pitches. With u = 65, an LED of 12 and scale 1, p is
    // (65 - 12 - 4) / 3 cut to 16, wp is 60, and the bar starts 2 pixels in.
    const int wp = a.D(12) + 3 * p;
    const int xPages = a.XL + (u - wp) / 2;
    const int Y1 = a.YB + a.D(110) + a.D(kRowHeight) + a.D(10);
    for (IKorvLEDBar* bar : {c.mPageLedBar, c.mPlayingPageLedBar}) {
        bar->pitch = p;
        bar->ledSize = a.D(12);
        PlaceControl(bar, xPages, bar == c.mPageLedBar ? Y1 : Y1 + 2 * a.D(13), wp, a.D(12));
        if (bar != c.mPageLedBar) continue;
        // The edges are inclusive, hence the 1. The LED rectangles are read after the bar is
        // placed, as they follow from its position and pitch.
        const int side = bar->Led(0)->drawRect.right - bar->Led(0)->drawRect.left + 1;
        for (int k = 0; k < 4; ++k)
            PlaceControl(c.mPageLabels[k], bar->Led(k)->drawRect.left, Y1 + a.D(13), side, side);
    }
    const int yChecks = Y1 + 2 * a.D(13) + a.D(21);
    PlaceControl(c.mAutoScrollCheck, a.XL, yChecks, u + 4, a.D(13));
    PlaceControl(c.mPageLockCheck, a.XL, yChecks + a.D(20), u, a.D(13));
    // The left button gives up an outline's width as the gap, and the right one takes the odd
    // pixel. For u = 65 and an outline of 1, the left is 31 wide and the right starts at 32 with
    // 33, ending at 65.
    PlaceControl(c.mShiftLeftButton, a.XL, a.YB + a.D(251), u / 2 - ow, a.D(15));
    PlaceControl(c.mShiftRightButton, a.XL + u / 2, a.YB + a.D(251), u - u / 2, a.D(15));
    PlaceControl(c.mPatternShiftLabel, a.XL, a.YB + a.D(251) - m.labelHeight, u, m.labelHeight);
}

// ---- 6. Chain panel -------------------------------------------------------------------------------

void PlaceChainPanel(EditorControls& c, const LayoutMetrics& m, const Anchors& a) {
    const int bh = a.gui.boxHeight;
    const int v = a.YC + a.D(6);
    const int w2 = m.conditionRowTop;
    const int xv = a.XL + a.D(21) + a.D(kNarrowWidth) + a.D(kColumnGap);
    const int cx = xv + a.D(kNarrowWidth) / 2;
    const int xs = a.XR - a.D(43) - a.D(kNarrowWidth);
    // The bank box gets the rounded-down half and the patch box the rest. For a total of 104 and a
    // gap of 5 that is 49 and 50, so the pair ends flush with the volume box above.
    const int hb = (a.D(43) + a.D(kNarrowWidth) - a.D(kColumnGap)) / 2;

    PlaceControl(c.mCurrentChainBox, a.XL, v, a.D(kNarrowWidth) + a.D(21), a.D(kRowHeight));
    PlaceControl(c.mNextChainBox, a.XL + a.D(21), w2, a.D(kNarrowWidth), a.D(kRowHeight));
    PlaceControl(c.mVariationBox, xv, v, a.D(kNarrowWidth), a.D(kRowHeight));
    PlaceControl(c.mChainArrows[0], a.XL + a.D(7), w2, a.D(11), a.D(20));
    PlaceControl(c.mChainArrows[1], xv + a.D(7), w2, a.D(11), a.D(20));
    PlaceControl(c.mChainArrows[2], a.XL + a.D(186), v + a.D(18), a.D(21), a.D(4));
    PlaceControl(c.mChainArrows[3], a.XL + a.D(186), w2 + a.D(18), a.D(21), a.D(4));
    // Starts at the place of arrow 2 and runs down D(1) into arrow 3, which joins the two rows by
    // one tall shape.
    PlaceControl(c.mChainArrows[4], a.XL + a.D(186), v + a.D(18), a.D(21), a.D(kRowHeight) + a.D(4) + a.D(1));

    // The variation dots and their labels, the middle one first.
    const int dotLefts[3] = {cx - a.D(25), cx - a.D(5), cx + a.D(15)};
    // The dots are 10 wide and 20 apart, the middle one centred on cx, the centre of the variation
    // box.
    for (int k : {1, 0, 2}) PlaceControl(c.mVariationDots[k], dotLefts[k], w2 + a.D(3), a.D(10), a.D(10));
    for (int k : {1, 0, 2}) PlaceControl(c.mVariationLabels[k], dotLefts[k], w2 + a.D(15), a.D(11), a.D(10));
    PlaceControl(c.mConditionsButton, xv + a.D(21), w2 + a.D(kRowHeight) - bh, a.D(kNarrowWidth) - a.D(21),
                 bh);

    PlaceRow(c.mProgSeqRow, m.progSeqLeft, v + a.D(kRowHeight) - bh, m.progSeqWidth, bh, a.D(29),
             a.gui.outlineWidth2);
    PlaceControl(c.mProgSeqTitle, m.progSeqLeft, c.mProgSeqRow->drawRect.top - m.labelHeight, a.D(200),
                 m.labelHeight);
    // The name edit, the condition labels and the first condition's boxes all start at the same
    // left edge and share this row. The pass places them all; which of them show is not decided
    // here.
    PlaceControl(c.mChainNameEdit, m.progSeqLeft, w2 + a.D(3), m.progSeqWidth, a.D(19));
    PlaceControl(c.mConditionLabel1, m.progSeqLeft, m.conditionLabelUpperTop, m.progSeqWidth, m.labelHeight);
    PlaceControl(c.mConditionLabel2, m.progSeqLeft, m.conditionLabelLowerTop, m.progSeqWidth, m.labelHeight);
    PlaceControl(c.mSendVolumeBox, xs, v, a.D(43) + a.D(kNarrowWidth), a.D(kRowHeight));
    PlaceControl(c.mSendBankBox, xs, w2, hb, a.D(kRowHeight));
    PlaceControl(c.mSendPatchBox, xs + hb + a.D(kColumnGap), w2,
                 a.D(43) + a.D(kNarrowWidth) - a.D(kColumnGap) - hb, a.D(kRowHeight));

    // The conditions, their value boxes as for three values.
    const int gap = m.conditionGap;
    for (int k = 0; k < 2; ++k) {
        const int x = k == 0 ? m.condition1Left : m.condition2Left;
        auto field = [&c, k](int f) { return c.mConditionBoxes[f][k]; };
        // Fields 0 and 1 fill the upper row, input and operator; 2 to 4 are the values below. The
        // three value widths and two gaps add up to the width of the upper row, so both rows end
        // at the same pixel.
        PlaceControl(field(0), x, v, m.conditionInputWidth, a.D(kRowHeight));
        PlaceControl(field(1), x + m.conditionInputWidth + gap, v, m.conditionOperatorWidth, a.D(kRowHeight));
        PlaceControl(field(2), x, w2, m.conditionNarrowWidth, a.D(kRowHeight));
        PlaceControl(field(3), x + m.conditionNarrowWidth + gap, w2, m.conditionMiddleWidth, a.D(kRowHeight));
        PlaceControl(field(4), x + m.conditionNarrowWidth + m.conditionMiddleWidth + 2 * gap, w2,
                     m.conditionNarrowWidth, a.D(kRowHeight));
    }
}

// ---- 7. Info and author panels --------------------------------------------------------------------

struct InfoPlace {
    int a;      // design pixels right of the info panel's left edge
    bool lower; // on the lower line
    int w;      // design width
};
// Entry k places mInfoLabels[k], and the editor window picks its value labels by the same numbers,
// so the order is shared. Entry 6, for example, stands at D(10) on the lower line and is D(210)
// wide.
constexpr InfoPlace kInfoPlaces[15] = {
    {10, false, 25},  {48, false, 29},  {82, false, 30},   {118, false, 29},  {151, false, 30},
    {178, false, 27}, {10, true, 210},  {205, false, 81},  {290, false, 130}, {225, true, 61},
    {290, true, 130}, {424, false, 50}, {477, false, 125}, {437, true, 50},   {477, true, 120},
};

void PlaceInfoAndAuthor(EditorControls& c, const Anchors& a) {
    for (int k = 0; k < 15; ++k) {
        const InfoPlace& p = kInfoPlaces[k];
        PlaceControl(c.mInfoLabels[k], a.XS + a.D(p.a), a.YI + a.D(p.lower ? 21 : 5), a.D(p.w), a.D(15));
    }
    const InkBox& ink = a.gui.tinyInk;
    // Centres the ink of the text, not its cell. For a panel of 14 and ink 9 high starting 3 down
    // in the cell, (14 - 9 + 1) / 2 - 3 is 0: the cell starts at YA and the ink 3 pixels below.
    const int ta = a.YA + (a.D(14) - ink.height + 1) / 2 - ink.top;
    const int h = ink.height + ink.top;
    const int ww = a.gui.windowWidth;
    // Where the text's cell reaches into the panel's top border (at the larger scales), the
    // labels start below the border, which they would paint over, and keep their text in place.
    const int top = std::max(ta, a.YA + a.gui.outlineWidth);
    const struct {
        IKorvLabel* label;
        int left;
        int width;
    } authorLabels[] = {{c.mAuthorNameLabel, a.XP + a.D(kPanelMargin) - 1, a.D(170)},
                        {c.mAuthorLinkLabel, a.XP + ww - a.D(kPanelMargin) - a.D(140), a.D(140)},
                        {c.mAuthorNoteLabel, a.XP + ww / 2 - a.D(50), a.D(100)}};
    for (const auto& author : authorLabels) {
        // The bottom edge stays at ta + h however far the top moves. With ta at 100, h at 12 and
        // top at 102, the label is 10 high and its text is raised by 2; where top equals ta the
        // raise is 0.
        PlaceControl(author.label, author.left, top, author.width, ta + h - top);
        author.label->textRaise = top - ta;
    }
}

} // namespace

// ---- 8. LayoutControls ------------------------------------------------------------------------------

void LayoutControls(EditorControls& c, LayoutMetrics& m, const IGraphics& graphics, const GuiScaleState& gui,
                    int mode, int gateLaneMode) {
    const Anchors a = AnchorsOf(gui, graphics.letterboxX, graphics.letterboxY);
    // Covers the whole graphics from 0, 0, letterbox bars included, while everything else starts
    // from the letterbox offset.
    PlaceControl(c.mBackgroundPanel, 0, 0, graphics.Width(), graphics.Height());
    PlacePanels(c, m, a);
    // Both sets of metrics come before the placements: the top strip already needs labelHeight,
    // and the pages need the columns and row heights.
    FillGridMetrics(m, a);
    FillChainMetrics(m, a);
    PlaceTopStrip(c, m, a);
    PlaceProgramHeader(c, a);
    // Just below the block selector. The settings and hardware pages both begin here, so it has to
    // be set before they are placed.
    m.firstTitleTop = a.YB + a.D(8) + gui.boxHeightOutlined + a.D(7) - 1;
    // The one step that depends on the operation mode and the gate lane mode; it is also what a
    // mode change repeats on its own.
    LayoutLanes(c, m, gui, mode, gateLaneMode);
    // Both pages are placed on every pass, whichever block is selected. They lie over the same
    // area, so showing one of them needs no new layout.
    PlaceSettingsPage(c, m, a);
    PlaceHwOnlyPage(c, m, a);
    PlaceStepEditor(c, m, a);
    PlaceChainPanel(c, m, a);
    PlaceInfoAndAuthor(c, a);
}
