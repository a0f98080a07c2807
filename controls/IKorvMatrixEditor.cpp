// Sections:
//   1. constants and drawing helpers
//   2. construction, lane, overlay and relayout
//   3. the view: geometry, row range and what a paint depends on
//   4. the step marks
//   5. painting: frame, grid lines, marks, labels
//   6. input: press, drag, wheel

#include "controls/IKorvMatrixEditor.h"
#include "controls/SkinSlots.h"
#include "model/InstanceModel.h"
#include "model/ParamNames.h"

#include "controls/ControlDrawing.h"
#include "controls/GuiScaleState.h"
#include "controls/ParamCallbacks.h"
#include "controls/SkinColours.h"
#include "framework/IGraphics.h"
#include "framework/ImagingKit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// ---- 1. constants and drawing helpers

namespace {

// Columns of one page. The grid is as wide as 16 columns even when the page has fewer steps.
constexpr int kColumns = 16;
constexpr int kPages = 4;
constexpr int kVelocityLane = LaneParam(kLaneVelocity, 0);
constexpr int kGateLane = LaneParam(kLaneGateTime, 0);
constexpr int kTypeLane = LaneParam(kLaneStepType, 0);
constexpr int kKeyLane = LaneParam(kLaneKeySelect, 0);
constexpr int kStringsLane = LaneParam(kLaneOctave, 0); // mode 4: "str. " before every text but "all"
constexpr int kScaleStepLane = LaneParam(kLaneScaleStep, 0);
constexpr int kDrumChoices = 8;
constexpr int kTopVelocity = 127;

// In these two modes bricks take their text from the key lane, the gate lane's mode parameter
// chooses its scale, and a step of type 2 lengthens the brick before it.
bool ArpMode(int mode) {
    return mode == kModeArpeggiator || mode == kModeFixedKeys;
}

// Row-label texts shown longer, by operation mode and lane.
struct LabelRename {
    bool guitar; // operation mode 4, else 1 and 2
    int base;
    const char* from;
    const char* to;
};
constexpr LabelRename kLabelRenames[] = {
    {false, kTypeLane, "Rst", "Rest"},     {false, kTypeLane, "Chr", "Chord"},
    {false, kTypeLane, "Nrm", "Norm"},     {false, kTypeLane, "Fix", "Fixed"},
    {false, kTypeLane, "Rt", "Root"},      {false, kTypeLane, "Rnd", "Rndm"},
    {true, kTypeLane, "Dn", "StrmDn"},     {true, kTypeLane, "Up", "StrmUp"},
    {true, kTypeLane, "Pk", "Pick"},       {true, kTypeLane, "Sp", "ShrtPk"},
    {true, kTypeLane, "sPk", "ShrtPk"},    {true, kTypeLane, "Mut", "Mute"},
    {true, kTypeLane, "cUp", "ChkUp"},     {true, kTypeLane, "cDn", "ChkDn"},
    {true, kKeyLane, "-", "No chng"},      {true, kScaleStepLane, "s1", "str 1"},
    {true, kScaleStepLane, "s2", "str 2"}, {true, kScaleStepLane, "s3", "str 3"},
    {true, kScaleStepLane, "s4", "str 4"}, {true, kScaleStepLane, "s5", "str 5"},
    {true, kScaleStepLane, "s6", "str 6"}, {true, kScaleStepLane, "Rt", "Root"},
};

// Rewrites a row label in place; text must point to a buffer of kParamTextSize characters holding
// a terminated string. Modes other than the guitar and the two arpeggiator modes keep their
// labels.
void ShortenLabel(int mode, int base, char* text) {
    const bool guitar = mode == kModeGuitarStrum;
    if (!guitar && !ArpMode(mode)) return;
    for (const LabelRename& r : kLabelRenames) {
        // Mode, lane and the whole text must match, since the same short text can occur in more
        // than one lane: "Rt" is listed for the type lane and for the scale step lane.
        if (r.guitar == guitar && r.base == base && std::strcmp(text, r.from) == 0) {
            std::snprintf(text, kParamTextSize, "%s", r.to);
            return;
        }
    }
    if (guitar && base == kStringsLane && std::strcmp(text, "all") != 0) {
        // Built in a second buffer because snprintf must not read from the buffer it writes to. A
        // text "3" becomes "str. 3".
        char longer[kParamTextSize];
        std::snprintf(longer, sizeof longer, "str. %s", text);
        std::snprintf(text, kParamTextSize, "%s", longer);
    }
}

// A text buffer for the text roles, terminated whatever the role wrote.
struct RoleText {
    char chars[kParamTextSize] = {};
    char* Write() { return chars; }
    const char* Read() {
        chars[kParamTextSize - 1] = '\0';
        return chars;
    }
};

ITextStyle SemiBold(int size, int slot, int align) {
    return ControlTextStyle(kFaceSemiBold, size, SkinColour(slot), align);
}

void Fill(IGraphics* graphics, int x, int y, int width, int height, int slot) {
    KitFillRect(graphics->BackBuffer(), x, y, width, height, SkinColour(slot).Pixel(), 1.0f, kKitCopyAlpha);
}

void Line(IGraphics* graphics, int x0, int y0, int x1, int y1, int slot) {
    KitLine(graphics->BackBuffer(), x0, y0, x1, y1, SkinColour(slot).Pixel(), 1.0f, kKitCopy, false);
}

// Aligned in the box as the style says, not clipped to it.
void Text(IGraphics* graphics, ITextStyle& style, const char* text, IRECT box) {
    graphics->DrawTextInRect(&style, text, &box, false);
}

} // namespace

// ---- 2. construction, lane, overlay and relayout

IKorvMatrixEditor::IKorvMatrixEditor(IPlugBase* plugIn, IGraphics* graphicsIn, int, MatrixRoles roles)
    : IControl(plugIn, IRECT{0, 0, 1, 1}, graphicsIn, -1, 1, 0), roles_(std::move(roles)) {
    pageMask = 256;
    modeMask = 15;
}

// Takes a parameter number unchecked. One that is not the first of a lane makes LaneShown false,
// and the editor then paints nothing and ignores presses on the grid.
void IKorvMatrixEditor::MatrixEditor_SetBaseParam(int param) {
    binding.paramIdx = param;
    MarkDirty();
}

// Called with the parameter that changed; asks for a repaint only when the change can show on the
// current page.
void IKorvMatrixEditor::MatrixEditor_StepChanged(int param) {
    if (!LaneShown() || param < kFirstLaneBase || param > kLastLaneParam) return;
    // Integer division rounds down to the first parameter of the lane: one lying 2 * kStepCount +
    // 5 above the first lane belongs to the lane at 2 * kStepCount, as its step 5.
    const int lane = kFirstLaneBase + (param - kFirstLaneBase) / kStepCount * kStepCount;
    const int step = (param - kFirstLaneBase) % kStepCount;
    // Step 20 lies on page 1 (20 / 16), so it is ignored while page 0 is shown.
    if (step / kColumns != Page()) return;
    // Besides the shown lane, two others affect the picture: the one that supplies the brick texts
    // and the type lane, which decides the mark colours.
    const int labelLane = ArpMode(roles_.mode()) ? kKeyLane : kTypeLane;
    if (lane == binding.paramIdx || lane == labelLane || lane == kTypeLane) MarkDirty();
}

void IKorvMatrixEditor::MatrixEditor_SetOverlayState(OverlayState state) {
    overlayState_ = state;
    MarkDirty();
}

// The geometry of painting and of hit-testing both derive from these four sizes, so they have to
// be worked out again when the scale changes.
void IKorvMatrixEditor::Relayout() {
    labelWidth_ = Scaled(46);
    bottomMargin_ = Scaled(10);
    topMargin_ = Scaled(5);
    columnWidth_ = Scaled(29);
    MarkDirty();
}

// ---- 3. the view

bool IKorvMatrixEditor::LaneShown() const {
    // The number must be the exact start of a lane: StepParam adds the page and column to it, and
    // a start in mid-lane would run into the next lane.
    const int base = binding.paramIdx;
    return base >= kFirstLaneBase && base <= kLastLaneBase && (base - kFirstLaneBase) % kStepCount == 0;
}

int IKorvMatrixEditor::Steps() const {
    // The clamp keeps loops over the steps within the 16 columns, and a negative count becomes an
    // empty page.
    return std::clamp(roles_.pageSteps(), 0, kColumns);
}

int IKorvMatrixEditor::Page() const {
    return std::clamp(roles_.shownPage(), 0, kPages - 1);
}

// Column 3 on page 2 gives base + 32 + 3. The column is not checked here; the input methods
// compare it with Steps() first.
int IKorvMatrixEditor::StepParam(int column) const {
    return binding.paramIdx + kColumns * Page() + column;
}

IKorvMatrixEditor::Geometry IKorvMatrixEditor::GridGeometry() const {
    Geometry g;
    g.gridLeft = drawRect.left + labelWidth_;
    g.gridTop = drawRect.top + topMargin_;
    g.gridWidth = kColumns * columnWidth_;
    g.gridHeight = drawRect.bottom - 2 * topMargin_ - bottomMargin_ - drawRect.top;
    const int gap = Scaled(14);
    // Used in drum lane mode, where the grid splits into velocities above and choices below. With
    // a height of 200 and a gap of 14, the choices get 100 - 7 = 93 rows, the velocities 200 - 93
    // - 14 = 93, and the choices start 107 rows below the grid's top. Subtracting for the
    // velocities gives them any rounding remainder, so the three parts add up exactly.
    g.choiceHeight = g.gridHeight / 2 - gap / 2;
    g.velocityHeight = g.gridHeight - g.choiceHeight - gap;
    g.drumSplit = g.gridHeight + g.gridTop - g.choiceHeight;
    return g;
}

IKorvMatrixEditor::RowRange IKorvMatrixEditor::RowRangeFor(int base, int mode, int* zeroRow, bool* lineMode,
                                                           int* kind) const {
    // Works out two scales: count is the number of values a mark can take, while rows and unit
    // describe the labelled levels. In a plain lane both agree; in line mode a label stands for
    // many values.
    const ParamInfo_t def = roles_.paramDef(base);
    RowRange r;
    r.min = def.min;
    r.max = def.max;
    // A definition without values (or max below min) still gives one row, so nothing divides by 0.
    r.count = std::max(1, r.max - r.min + 1);
    r.rows = r.count;
    r.unit = std::max<int>(1, def.step);
    // -1 means that the gate lane's modes do not apply, because another lane is shown or the mode
    // is not one of the two arpeggiator modes.
    const int gateMode = base == kGateLane && ArpMode(mode) ? roles_.getValue(kParamGateLaneMode, false) : -1;
    // Nine levels 16 apart, 0 to 128, give eight intervals.
    if (base == kVelocityLane) {
        r.rows = 9;
        r.unit = 16;
    }
    // Mode 0 has the same nine levels, shifted one value down by first; mode 2 has eleven levels
    // 10 apart, 0 to 100. Mode 1 keeps the rows of the definition.
    if (gateMode == 0) {
        r.first = -1;
        r.rows = 9;
        r.unit = 16;
    } else if (gateMode == 2) {
        r.rows = 11;
        r.unit = 10;
    }
    *lineMode = base == kVelocityLane || gateMode == 0 || gateMode == 2;
    *zeroRow = gateMode == 0 ? 3 : gateMode == 2 ? 5 : def.def - r.min - r.first;
    *kind = def.kind;
    // In a plain lane the highlighted row is that of the default: for values -12 to 12 with
    // default 0 it is row 12.
    return r;
}

// Collects in one place what a paint depends on, so that grid, labels and marks of the same paint
// use the same mode, page and range.
IKorvMatrixEditor::View IKorvMatrixEditor::MakeView() const {
    View v;
    v.grid = GridGeometry();
    v.steps = Steps();
    v.mode = roles_.mode();
    v.page = Page();
    v.base = binding.paramIdx;
    v.range = RowRangeFor(v.base, v.mode, &v.zeroRow, &v.lineMode, &v.kind);
    const int steps = roles_.getValue(kParamSteps, false);
    // Holds 0 or 1 when the notice for such a step count is to be shown, otherwise -1; drum lane
    // mode shows no notice.
    v.thruSteps = v.mode != kModeDrumLane && (steps == 0 || steps == 1) ? steps : -1;
    v.usedWidth = v.steps * columnWidth_;
    return v;
}

// The column under x, or -1 outside the grid. It can lie past the last shown step, so callers
// compare it with Steps() as well.
int IKorvMatrixEditor::ColumnAt(int x, const Geometry& grid) const {
    const int dx = x - grid.gridLeft;
    // The test for a negative dx is needed because integer division rounds towards zero and would
    // put a press just left of the grid into column 0.
    if (grid.gridWidth <= 0 || dx < 0 || dx >= grid.gridWidth) return -1;
    return dx * kColumns / grid.gridWidth;
}

// ---- 4. the step marks

void IKorvMatrixEditor::AddBrick(const View& view, std::vector<Mark>& marks, int column, int row, int run,
                                 int slot, const char* text) const {
    const Geometry& g = view.grid;
    const RowRange& r = view.range;
    const int w = GuiScale().outlineWidth;
    // f is the lower edge of the brick counted in rows from the top, as row 0 is at the bottom.
    // With 8 rows, height 160 and unit 1, row 2 gives f = 6, so the brick lies between 101 and 119
    // below gridTop, before the outline width is taken off.
    const float f = float(r.rows) - float(row) / float(r.unit);
    const int top = int((f - 1.0f) * float(g.gridHeight) / float(r.rows) + float(g.gridTop) + 1.0f);
    const int bottom = int(f * float(g.gridHeight) / float(r.rows) + float(g.gridTop)) - 1;
    const int x = g.gridLeft + 1 + column * columnWidth_;
    Mark m;
    m.x = x + w;
    m.y = top + w;
    // A brick with run = 2 covers three columns: with columns of 29 and w = 1 that is 87 - 2 - 1 =
    // 84 pixels.
    m.width = (run + 1) * columnWidth_ - 2 * w - 1;
    m.height = bottom - top - 2 * w + 1;
    m.slot = slot;
    // With ten rows or more the bricks carry no text.
    if (r.rows < 10 && text != nullptr) {
        const InkBox& ink = GuiScale().valueInk;
        m.text = text;
        // Places the ink, not the text cell, in the middle of the brick: half the free height
        // above it, less the empty rows the cell has over its ink.
        m.textBox = {x + w, ((bottom - w) - ink.height + (top + w)) / 2 - ink.top,
                     x + (run + 1) * columnWidth_ - w - 2, bottom - w};
    }
    marks.push_back(std::move(m));
}

// Turns the steps of the page into rectangles, in the order they are painted. Drum lane mode gives
// a velocity bar and a choice brick per step, line mode one bar from the zero line, and the other
// lanes one or more bricks per step.
std::vector<IKorvMatrixEditor::Mark> IKorvMatrixEditor::BuildMarks(const View& view) const {
    std::vector<Mark> marks;
    const Geometry& g = view.grid;
    const RowRange& r = view.range;
    const int w = GuiScale().outlineWidth;
    const int cw = columnWidth_;
    const int pageFirst = kColumns * view.page;
    const bool arp = ArpMode(view.mode);

    if (view.mode == kModeDrumLane) {
        for (int u = 0; u < view.steps; ++u) {
            const int p = view.base + pageFirst + u;
            const int choice = roles_.getValue(p, false);
            // A velocity from outside 0..127 is drawn at the nearer end.
            const int velocity = std::clamp(roles_.getVelocity(p), 0, kTopVelocity);
            // Choice 0 dims the velocity bar as well as the brick.
            const int slot = choice != 0 ? kScrBrickColorOn : kScrBrickColorOff;
            Mark bar;
            bar.x = g.gridLeft + w + u * cw + cw / 4 + 1;
            // The bar stands on the bottom of the velocity half. With a half 128 high and w = 1,
            // velocity 64 starts at 63 + 1 = 64 below gridTop and is 128 - 1 - 64 + 1 = 64 high.
            bar.y = (kTopVelocity - velocity) * g.velocityHeight / 128 + g.gridTop + w;
            bar.width = cw - cw / 2 - 2 * w - 1;
            bar.height = g.gridTop + g.velocityHeight - w - bar.y + 1;
            bar.slot = slot;
            marks.push_back(bar);
            // A choice outside the eight rows has no brick.
            if (choice < 0 || choice >= kDrumChoices) continue;
            // Choice 0 is the lowest of the eight rows. In a half 80 high, choice 2 starts at 5 *
            // 80 / 8 + 1 = 51 below drumSplit; its height comes from the row's lower edge at 60,
            // less the outline widths.
            const int p0 = (7 - choice) * g.choiceHeight / 8 + g.drumSplit + 1;
            Mark brick;
            brick.x = g.gridLeft + w + u * cw + 1;
            brick.y = p0 + w;
            brick.width = cw - 2 * w - 1;
            brick.height = (8 - choice) * g.choiceHeight / 8 + g.drumSplit - 2 * w - p0;
            brick.slot = slot;
            marks.push_back(brick);
        }
        return marks;
    }

    if (view.lineMode) {
        for (int i = 0; i < view.steps; ++i) {
            const int v = roles_.getValue(view.base + pageFirst + i, false);
            const int type = roles_.getValue(kTypeLane + pageFirst + i, false);
            if (v < r.min || v > r.max) continue;
            // Rows of the zero level and of the value, from the same scale. With values 0 to 127
            // and a height of 256, zero is 256 below gridTop and value 64 is (127 - 64 + 1) * 256
            // / 128 = 128 below it.
            const int zeroY = int((float(r.min) / float(r.count) + 1.0f) * float(g.gridHeight) +
                                  float(g.gridTop) + float(r.first));
            const int valueY = int(float(r.max - v + 1) * float(g.gridHeight) / float(r.count) +
                                   float(g.gridTop) + float(r.first));
            const int a = g.gridLeft + i * cw + cw / 4 + 1;
            int x0 = a + w, x1 = a + cw / 2 - w - 2, y0 = 0, y1 = 0;
            // A positive value rises from the zero line and a negative one hangs below it. The
            // upper end is held at least two rows below the grid's top.
            if (v > 0) {
                y0 = std::max(g.gridTop + 2, valueY);
                y1 = zeroY - 1;
            } else if (v < 0) {
                y0 = std::max(g.gridTop + 2, zeroY);
                y1 = valueY - 1;
            } else {
                // A bar for 0 would have no height, so the step gets a small block three rows high
                // around the zero line instead.
                const float c = float(x0 + x1) / 2.0f;
                x0 = int(c - float(w));
                x1 = int(c + float(w));
                y0 = zeroY - 1;
                y1 = zeroY + 1;
            }
            Mark m;
            m.x = x0;
            m.y = y0;
            m.width = x1 - x0 + 1;
            m.height = y1 - y0 + 1;
            // Type 0 is drawn in the off colour in every mode that reaches this line, type 2 only
            // in the arpeggiator modes.
            m.slot = type == 0 || (arp && type == 2) ? kScrBrickColorOff : kScrBrickColorOn;
            marks.push_back(m);
        }
        return marks;
    }

    const int labelLane = arp ? kKeyLane : kTypeLane;
    const bool showsLabelLane = view.base == labelLane;
    const bool withText = r.rows < 10;
    int run = 0;
    // Goes from right to left because the length of a brick depends on the steps after it. The
    // bricks of earlier steps are therefore painted later, over those they reach across.
    for (int n = view.steps - 1; n >= 0; --n) {
        const int p = view.base + pageFirst + n;
        const int labelParam = labelLane + pageFirst + n;
        RoleText label;
        // In other lanes a brick carries the text of the same step in the label lane. In the label
        // lane itself the text comes from the brick's own value, as one step can have several
        // bricks there.
        if (withText && !showsLabelLane) roles_.valueText(labelParam, label.Write());
        const int v = roles_.getValue(p, false);
        const int type = roles_.getValue(kTypeLane + pageFirst + n, false);
        const int slot = type == 0 || (arp && type == 2) ? kScrBrickColorOff : kScrBrickColorOn;
        auto brick = [&](int value) {
            const int row = value - r.first - r.min;
            RoleText own;
            if (withText && showsLabelLane) roles_.formatValue(labelParam, own.Write(), row, false);
            AddBrick(view, marks, n, row, run, slot, showsLabelLane ? own.Read() : label.Read());
        };
        // A step of a bit-set lane can hold several values at once and gets a brick for every one
        // that is set.
        if (view.kind == kKindBitSet) {
            for (int i = r.min; i <= r.max; ++i)
                if (roles_.isValueSet(p, i)) brick(i);
        } else if (v >= r.min && v <= r.max) {
            brick(v);
        }
        // With types 1, 2, 2 in columns 4 to 6 the run grows to 2, and the brick of column 4
        // becomes three columns wide. A run starts at 0 at the last shown step, so it does not
        // take in steps of the next page.
        run = arp && type == 2 ? run + 1 : 0;
    }
    return marks;
}

// ---- 5. painting

bool IKorvMatrixEditor::Paint(IGraphics* target) {
    // Without a valid lane nothing is drawn, not even a message overlay.
    if (!LaneShown()) return true;
    const View view = MakeView();
    const Geometry& g = view.grid;
    const IArgb back = SkinColour(kScrBackColor);
    target->FillBoxWithBorder(SkinColour(kBarOutlineColor), &back, SkinColour(kGuiMainPanelColor), drawRect,
                              GuiScale().outlineWidth, SkinRadiusPixels(kBarRound));
    // One column wider than the grid, because the last column line can fall on gridLeft +
    // gridWidth itself.
    Fill(target, g.gridLeft, g.gridTop, g.gridWidth + 1, g.gridHeight + 2, kScrGridBackColor);
    PaintStepNumbers(target, view);
    PaintGridLines(target, view);
    if (view.mode == kModeDrumLane)
        PaintDrumLabels(target, view);
    else
        PaintRowLabels(target, view);
    // Drawn before the marks, so bricks and bars can cover the notice.
    if (view.thruSteps >= 0) {
        ITextStyle style = SemiBold(GuiScale().largeSize, kScrLabelColorBright, 1);
        const int left = g.gridLeft + g.gridWidth / 2 - 100, top = g.gridTop + g.gridHeight / 2 - Scaled(15);
        Text(target, style,
             view.thruSteps == 0 ? "steps=0, simple thru mode" : "steps=1, quantized thru mode",
             {left, top, left + 200, top + Scaled(30)});
    }
    ITextStyle valueStyle = SemiBold(GuiScale().valueSize, kScrGridBackColor, 1);
    // Marks come after the grid lines so that they lie over them; the status panel follows last
    // and lies over both.
    for (const Mark& m : BuildMarks(view)) {
        Fill(target, m.x, m.y, m.width, m.height, m.slot);
        Text(target, valueStyle, m.text.c_str(), m.textBox);
    }
    if (overlayState_ == kOverlayMessage || overlayState_ == kOverlayProgress) {
        // The content is asked for at each paint, so a progress panel shows new figures only after
        // the editor is marked dirty again.
        const StatusPanelContent content = overlayContent ? overlayContent() : StatusPanelContent{};
        DrawStatusPanel(target, &drawRect, overlayState_, content);
    }
    return true;
}

void IKorvMatrixEditor::PaintGridLines(IGraphics* target, const View& view) {
    const Geometry& g = view.grid;
    const RowRange& r = view.range;
    const int cw = columnWidth_;
    const int lineRight = g.gridLeft + view.usedWidth;
    auto columnSlot = [](int j) { return j % 4 <= 1 ? kScrLineColorBright : kScrLineColorDark; };
    if (view.mode == kModeDrumLane) {
        for (int j = 0; j <= view.steps; ++j) {
            const int x = g.gridLeft + j * cw;
            Line(target, x, g.gridTop, x, g.gridTop + g.velocityHeight, columnSlot(j));
            // The column lines are drawn in two pieces to leave the gap between the halves empty.
            Line(target, x, g.drumSplit, x, g.drumSplit + g.choiceHeight, columnSlot(j));
        }
        for (int k = 0; k <= kDrumChoices; ++k) {
            const bool bright = k == 0 || k == 1 || k == 6 || k == 8;
            const int y = (8 - k) * g.choiceHeight / 8 + g.drumSplit;
            Line(target, g.gridLeft + 1, y, lineRight, y, bright ? kScrLineColorBright : kScrLineColorDark);
        }
        for (int o = 0; o <= 8; ++o) {
            // The lines lie 16 velocities apart; bright are those at 0, 64 and 128.
            const bool bright = o == 0 || o == 4 || o == 8;
            const int y = (8 - o) * g.velocityHeight / 8 + g.gridTop;
            Line(target, g.gridLeft + 1, y, lineRight, y, bright ? kScrLineColorBright : kScrLineColorDark);
        }
        return;
    }
    for (int j = 0; j <= view.steps; ++j) {
        const int x = g.gridLeft + j * cw;
        Line(target, x, g.gridTop, x, g.gridTop + g.gridHeight, columnSlot(j));
    }
    // In line mode the rows are levels, so nine of them have eight intervals between them.
    // Otherwise the rows are bands, and eight bands need nine lines.
    const int lines = view.lineMode ? r.rows - 1 : r.rows;
    const int h = view.zeroRow;
    // The test of lines also prevents a division by zero when line mode has a single row.
    for (int j = 0; lines >= 1 && j <= lines; ++j) {
        // A level is marked by one line at h, a band by both its edges, h and h + 1.
        const bool bright = j == 0 || j == lines || j == h || (!view.lineMode && j == h + 1);
        const int y = g.gridTop + (lines - j) * g.gridHeight / lines;
        Line(target, g.gridLeft + 1, y, lineRight, y, bright ? kScrLineColorBright : kScrLineColorDark);
    }
}

void IKorvMatrixEditor::PaintStepNumbers(IGraphics* target, const View& view) {
    const Geometry& g = view.grid;
    const InkBox& ink = GuiScale().smallInk;
    ITextStyle style = SemiBold(GuiScale().smallSize, kScrLabelColorBright, 1);
    // Centres the digits' ink between the lower edge of the grid and that of the control.
    const int top = (drawRect.bottom + g.gridTop + g.gridHeight - ink.height) / 2 - ink.top + 1;
    for (int v = 0; v < view.steps; ++v) {
        // The numbers run on over the pages: page 1 starts with 17. The first of every four steps
        // is bright, as 1, 5, 9 and 13 on page 0.
        const int step = view.page * kColumns + v;
        char text[16];
        std::snprintf(text, sizeof text, "%d", step + 1);
        style.color = SkinColour(step % 4 == 0 ? kScrLabelColorBright : kScrLabelColorDark);
        Text(target, style, text,
             {g.gridLeft + v * columnWidth_, top, g.gridLeft + (v + 1) * columnWidth_, drawRect.bottom});
    }
}

void IKorvMatrixEditor::PaintRowLabels(IGraphics* target, const View& view) {
    const Geometry& g = view.grid;
    const RowRange& r = view.range;
    const InkBox& ink = GuiScale().smallInk;
    ITextStyle style = SemiBold(GuiScale().smallSize, kScrLabelColorBright, 2);
    const int right = drawRect.left + labelWidth_ - 5;
    for (int o = 0; o < r.rows; ++o) {
        // With more than 12 rows only every second one is labelled, starting with the lowest.
        if (r.rows > 12 && o % 2 != 0) continue;
        // Line mode leaves out its lowest level. Fewer than two rows are skipped as well, since
        // the position below divides by rows - 1.
        if (view.lineMode && (o == 0 || r.rows < 2)) continue;
        RoleText text;
        roles_.formatValue(view.base, text.Write(), r.first + o * r.unit, true);
        // Called only to terminate the buffer, because ShortenLabel compares it as a string and
        // changes it in place.
        text.Read();
        ShortenLabel(view.mode, view.base, text.chars);
        const int n = r.rows - 1 - o;
        IRECT box{drawRect.left, 0, right, 0};
        if (!view.lineMode) {
            const int bandTop = g.gridTop + g.gridHeight * n / r.rows;
            const int bandBottom = g.gridTop + g.gridHeight * (n + 1) / r.rows;
            box.top = (bandTop + bandBottom - ink.height) / 2 - ink.top;
            box.bottom = bandBottom;
        } else {
            // The height of the grid line this level belongs to: with 9 rows and a height of 160,
            // level 4 has n = 4 and lies at 60 + 20 = 80. The label's ink is then centred on that
            // line.
            const int y = g.gridTop + g.gridHeight * (n - 1) / (r.rows - 1) + g.gridHeight / (r.rows - 1);
            box.top = y - ink.top - ink.height / 2;
            box.bottom = box.top + ink.height;
        }
        Text(target, style, text.chars, box);
    }
}

void IKorvMatrixEditor::PaintDrumLabels(IGraphics* target, const View& view) {
    const Geometry& g = view.grid;
    const InkBox& ink = GuiScale().smallInk;
    ITextStyle style = SemiBold(GuiScale().smallSize, kScrLabelColorBright, 2);
    const int right = drawRect.left + labelWidth_ - 5;
    for (int k = 0; k < kDrumChoices; ++k) {
        RoleText text;
        roles_.formatValue(view.base, text.Write(), k, false);
        // The label's ink ends at the lower line of its choice row.
        const int b = (8 - k) * g.choiceHeight / 8 + g.drumSplit - ink.top;
        Text(target, style, text.Read(), {drawRect.left, b - ink.height, right, b});
    }
    for (int o = 0; o < 8; ++o) {
        char text[16];
        // The lowest level carries the name of the half in place of a 0; the others read 16 to
        // 112.
        if (o == 0)
            std::snprintf(text, sizeof text, "Velo");
        else
            std::snprintf(text, sizeof text, "%i", 16 * o);
        const int b = (8 - o) * g.velocityHeight / 8 + g.gridTop - ink.top;
        Text(target, style, text, {drawRect.left, b - ink.height, right, b});
    }
}

// ---- 6. input

void IKorvMatrixEditor::MouseDown(int x, int y, IMouseMods* mods) {
    if (overlayState_ != kOverlayNone) {
        overlayState_ = kOverlayNone; // any press dismisses the message or progress bar
        lastColumn_ = -1;             // and a drag from it sets nothing
        MarkDirty();
        return;
    }
    if (!LaneShown() || mods == nullptr) return;
    // Drags are replayed through here too, so a drag sets values by the same rules as a press.
    if (roles_.mode() == kModeDrumLane)
        DrumPress(x, y, mods);
    else
        BarPress(x, y, mods);
}

void IKorvMatrixEditor::BarPress(int x, int y, IMouseMods* mods) {
    const Geometry g = GridGeometry();
    const int mode = roles_.mode();
    int zeroRow = 0, kind = 0;
    bool lineMode = false;
    const RowRange r = RowRangeFor(binding.paramIdx, mode, &zeroRow, &lineMode, &kind);
    const int col = ColumnAt(x, g);
    // Stored before the check against the steps: a press past the last step sets nothing, yet a
    // drag from there back into the steps works.
    lastColumn_ = col;
    if (col < 0 || col >= Steps()) return;
    // Bricks are hit by band, so half a band is cut off at both ends to make the middle of the top
    // band the highest value and that of the bottom band the lowest. With 8 rows and a height of
    // 160, inset is 10 and span 140; a press 70 below the top gives 1 - 60 / 140 = 0.57, times 7
    // is 4, the band from 60 to 80.
    const float inset = lineMode ? 0.0f : float(g.gridHeight) / float(r.rows) / 2.0f;
    const float span = float(g.gridHeight) - 2.0f * inset;
    // A lane with one band has no span left and takes no presses, which also avoids dividing by
    // zero.
    if (!(span > 0.0f)) return;
    const float fraction = std::clamp(1.0f - float(y - g.gridTop - int(inset)) / span, 0.0f, 1.0f);
    const int p = StepParam(col);
    int value = roles_.paramDef(p).min + int(float(r.count - 1) * fraction + 0.5f) + r.first;
    if (mods->left) {
        roles_.toggleValue(p, value);
    } else if (mods->right) {
        if (lineMode) {
            const int current = roles_.getValue(p, false);
            // A right press within 12 of the bar's end means the bar itself: with a current value
            // of 100, a press at 92 opens the menu for 100, one at 80 for 80.
            if (std::abs(current - value) <= 12) value = current;
        }
        IRECT at{x, y, x + 1, y + 1};
        roles_.laneMenu(&at, p, false, value);
    }
}

void IKorvMatrixEditor::DrumPress(int x, int y, IMouseMods* mods) {
    const Geometry g = GridGeometry();
    IRECT at{x, y, x + 1, y + 1};
    if (y <= g.drumSplit) {
        // Presses in the gap above the choice rows do nothing, nor do drags from them.
        if (float(y) > float(g.gridTop + g.velocityHeight) + 2.0f * GuiScale().scale) {
            lastColumn_ = -1;
            return;
        }
        const int col = ColumnAt(x, g);
        lastColumn_ = col;
        if (col < 0 || col >= Steps() || g.velocityHeight <= 0) return;
        // The clamp covers presses above the grid and the small margin allowed below the velocity
        // half.
        const float f = std::clamp(1.0f - float(y - g.gridTop) / float(g.velocityHeight), 0.0f, 1.0f);
        // Rounds down to a multiple of 4, so half height gives 64. The very top gives 128, which
        // the next line turns into 127; the value just below that is 124.
        int velocity = int(f * 128.0f * 0.25f) * 4;
        if (velocity >= 125) velocity = kTopVelocity;
        if (mods->left) {
            roles_.setVelocity(StepParam(col), velocity);
            MarkDirty();
        } else if (mods->right) {
            // In drum lane mode the menu is given the first parameter of the lane, not that of the
            // step; the flag tells the velocity half from the choice half.
            roles_.laneMenu(&at, binding.paramIdx, true, velocity);
        }
        return;
    }
    const int col = ColumnAt(x, g);
    lastColumn_ = col;
    if (col < 0 || col >= Steps()) return;
    // Half of one of the eight choice rows, cut off at both ends for the same reason as inset in
    // BarPress. In a half 160 high, a press 130 below drumSplit gives 1 - 120 / 140 = 0.14, times
    // 7 is 1, so choice row 1.
    const float m = float(g.choiceHeight) / 16.0f;
    const float span = float(g.choiceHeight) - 2.0f * m;
    if (!(span > 0.0f)) return;
    const float fraction = std::clamp(1.0f - float(y - int(m) - g.drumSplit) / span, 0.0f, 1.0f);
    const int p = StepParam(col);
    const int value = roles_.paramDef(p).min + int(fraction * 7.0f + 0.5f);
    if (mods->left)
        roles_.setValue(p, value);
    else if (mods->right)
        roles_.laneMenu(&at, binding.paramIdx, false, value);
}

void IKorvMatrixEditor::MouseDrag(int x, int y, int, int, IMouseMods* mods) {
    if (overlayState_ != kOverlayNone || lastColumn_ == -1 || mods == nullptr || !mods->left) return;
    const Geometry g = GridGeometry();
    // Outside the grid nothing is set and lastColumn_ stays, so a drag that comes back in also
    // fills the columns it passed outside.
    if (x < g.gridLeft || x >= g.gridLeft + g.gridWidth || y < g.gridTop || y >= g.gridTop + g.gridHeight)
        return;
    const int col = (x - g.gridLeft) * kColumns / g.gridWidth;
    // Moving up or down within a column changes nothing; a new value is set only on entering
    // another column.
    if (col >= Steps() || col == lastColumn_) return;
    // Kept in a local because the presses replayed below overwrite lastColumn_. From column 3 to 6
    // the loop sets 4, 5 and 6; from 6 to 3 it sets 3, 4 and 5.
    const int from = lastColumn_;
    // Every column passed since the last event is set at the height of this one.
    const int first = col > from ? from + 1 : col, last = col > from ? col : from - 1;
    for (int i = first; i <= last; ++i)
        MouseDown(g.gridLeft + int((float(i) + 0.5f) * float(g.gridWidth) / float(kColumns)), y, mods);
    // After a drag to the left the last replayed press was next to the start column, and one in
    // the drum gap leaves -1, so the column really reached is stored again.
    lastColumn_ = col;
}

void IKorvMatrixEditor::MouseWheel(int x, int y, IMouseMods*, int delta) {
    if (overlayState_ != kOverlayNone || !LaneShown()) return;
    const Geometry g = GridGeometry();
    const int col = ColumnAt(x, g);
    if (col < 0 || col >= Steps()) return;
    const int p = StepParam(col);
    // Only the velocity half itself changes velocities; in the gap and below it the wheel changes
    // the step's choice.
    if (roles_.mode() == kModeDrumLane && y <= g.drumSplit && y < g.gridTop + g.velocityHeight) {
        const int velocity = roles_.getVelocity(p);
        if (delta == 0) return;
        // One unit of the wheel moves the velocity by 4, the same grid that presses use.
        roles_.setVelocity(p, velocity + 4 * delta);
        MarkDirty();
        return;
    }
    const int value = roles_.getValue(p, true);
    if (delta != 0) roles_.setValue(p, value + delta);
}
