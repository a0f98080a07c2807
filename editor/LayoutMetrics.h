#pragma once
// The spacings, block columns and condition-box widths of the editor window at the current
// scale. Every layout pass writes all of them; the per-mode block layouts, the placing of the
// condition value boxes and the program-sequence panel read them until the next pass.

// Design distances of the 964 x 671 window that the layout uses in many places; a pass scales
// each by itself ([d] = int(d x s)).
constexpr int kRowHeight = 28;         // a row of boxes, and a value box in it
constexpr int kNarrowWidth = 76;       // a narrow box, one block column wide
constexpr int kColumnGap = 9;          // between two block columns, and two boxes side by side
constexpr int kPanelMargin = 9;        // between a panel's outline and what stands in it
constexpr int kTwoRowPanelHeight = 76; // the top strip and the chain panel, two rows of boxes each

// A LED bar's sizes in design pixels: the space before the first LED, the pitch from one LED to
// the next, and an LED's size.
struct LedBarSizes {
    int leadingSpace;
    int pitch;
    int ledSize;
};
// The sizes the step LED bar and the page LED bars are made with, until the first layout pass
// gives them theirs at the scale.
constexpr LedBarSizes kStepLedBarSizes{46, 30, 13};
constexpr LedBarSizes kPageLedBarSizes{0, 17, 12};

struct LayoutMetrics {
    int blockWidth = 0;              // width of the block panel
    int titleGap = 0;                // below a block's last row, above the next title
    int titleSpace = 0;              // between a block title and its first row
    int columnGap = 0;               // between two block columns
    int keyGap = 0;                  // between two fixed-input-key boxes
    int titleHeight = 0;             // height of a block title
    int narrowWidth = 0;             // a narrow box
    int wideWidth = 0;               // a wide box: two narrow boxes and their gap
    int rowHeight = 0;               // one row of the block grid, without its gap
    int boxHeight = 0;               // a check box or button bottom-aligned in a row
    int boxDrop = 0;                 // from a row's top to such a control's top
    int rowGap = 0;                  // between two rows of the block grid
    int buttonHeight = 0;            // a button in a row
    int column1 = 0;                 // left edges of the four block columns
    int column2 = 0;                 //
    int column3 = 0;                 //
    int column4 = 0;                 //
    int titleWidth = 0;              // a block title, across all four columns
    int firstTitleTop = 0;           // top of the first block title under the block selector
    int conditionLabelUpperTop = 0;  // top of the upper of two condition texts
    int conditionLabelLowerTop = 0;  // top of the lower of two condition texts
    int conditionLabelSingleTop = 0; // top of a condition text shown alone
    int labelHeight = 0;             // a one-line label of the base face
    int progSeqWidth = 0;            // the program-sequence row
    int progSeqLeft = 0;             // its left edge
    int conditionInputWidth = 0;     // a condition's input box
    int conditionOperatorWidth = 0;  // a condition's operator box
    int conditionRowWidth = 0;       // input box, gap and operator box
    int conditionGap = 0;            // between two condition boxes
    int condition1Left = 0;          // left edge of condition 1
    int condition2Left = 0;          // left edge of condition 2
    int conditionRowTop = 0;         // top of the value boxes' row
    int conditionNarrowWidth = 0;    // the outer two of three value boxes
    int conditionMiddleWidth = 0;    // the middle one of three value boxes
    int conditionWideFirstWidth = 0; // the first of two value boxes
    int conditionWideWidth = 0;      // the second of two value boxes
};
