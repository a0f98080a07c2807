#include "controls/ControlDrawing.h"
#include "controls/IKorvBGPanel.h"
#include "controls/IKorvMatrixEditor.h"
#include "controls/ParamCallbacks.h"
#include "controls/SkinSlots.h"
#include "framework/ImagingKit.h"
#include "model/GlobalState.h"
#include "model/InstanceOps.h"
#include "model/ParamAccess.h"
#include "model/ParamTable.h"
#include "model/ParamText.h"
#include "tests/controls/ControlFixture.h"

#include "model/ParamNames.h"
#include <string>
#include <vector>

namespace {

constexpr int kMatrixPage = 256;

// One call of a setting or menu role.
struct Call {
    std::string role;
    int param;
    int value;
    bool operator==(const Call&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Call& c) {
    return os << c.role << "(" << c.param << ", " << c.value << ")";
}

// One colour over its rectangle, shown on page 512 only.
class Cover : public IControl {
  public:
    static constexpr uint32_t kColour = 0xFF40A040u;
    explicit Cover(IGraphics* g) : IControl(nullptr, IRECT{0, 0, 1, 1}, g) {
        pageMask = 512;
        modeMask = 15;
    }
    bool Paint(IGraphics* g) override {
        KitFillRect(g->BackBuffer(), drawRect.left, drawRect.top, drawRect.DrawWidth(), drawRect.DrawHeight(),
                    kColour, 1.0f, kKitCopy);
        return true;
    }
};

// The matrix editor on instance 0 of a started model, its roles bound as the editor binds them
// (every setting role also reports the changed step back, as the refresh helpers do), each
// setting and menu call recorded.
class MatrixTest : public ControlTest {
  protected:
    MatrixTest() {
        InitInstanceModels();
        Bank_Initialize(Inst(), 0, 1);
        Inst().stepsOnPage = 16;
        Inst().shownPage = 0;
        graphics->pageMask |= kMatrixPage;
        graphics->modeMask = 15;
        matrix = Add(new IKorvMatrixEditor(nullptr, graphics.get(), 0, ModelRoles()));
        PlaceAtScale(1.0f);
    }

    InstanceModel& Inst() { return *GetInstance(0); }
    int Program() { return Inst().currentProgram; }
    // The editor's rectangle at s 1 is {438, 185, 952, 405}; at other scales [d] of each side.
    void PlaceAtScale(float scale) {
        SetScale(scale);
        Place(matrix, {S(438), S(185), S(952), S(405)});
    }
    void Show(int mode, int base) {
        Inst().opMode = static_cast<int8_t>(mode);
        matrix->MatrixEditor_SetBaseParam(base);
    }
    void SetStep(int param, int byte) {
        Inst().CurLanes().lane[(param - 192) / 64][(param - 192) % 64] = static_cast<int8_t>(byte);
    }
    int StepByte(int param) {
        return static_cast<uint8_t>(Inst().CurLanes().lane[(param - 192) / 64][(param - 192) % 64]);
    }
    void SetProgramParam(int param, int value) { SetParamValue(Inst(), param, Program(), value, false); }
    // Centre of column c at scale 1.
    static int ColumnX(int c) { return 484 + 29 * c + 14; }

    MatrixRoles ModelRoles() {
        MatrixRoles r;
        r.shownPage = [this] { return int(Inst().shownPage); };
        r.pageSteps = [this] { return int(Inst().stepsOnPage); };
        r.mode = [this] { return int(Inst().opMode); };
        r.getValue = [this](int p, bool decode) { return GetParamValue(Inst(), p, Program(), decode); };
        r.valueText = [this](int p, char* text) { ParamValueToText(Inst(), p, text, kParamTextSize, false); };
        r.formatValue = [this](int p, char* text, int v, bool unit) {
            FormatParamValue(Inst(), p, text, kParamTextSize, v, unit);
        };
        r.paramDef = [this](int p) { return GetParamDef(Inst(), p); };
        r.isValueSet = [this](int p, int v) {
            int e = v - GetParamDef(Inst(), p).min;
            const int d = GetParamValue(Inst(), p, Program(), false);
            if (Inst().opMode == 4 && p >= 192 && p <= 255) {
                if (e == 2) return d == 0;
                if (e > 2) e -= 1;
            }
            return e >= 0 && e <= 7 && (d >> e & 1) != 0;
        };
        r.toggleValue = [this](int p, int v) {
            calls.push_back({"toggle", p, v});
            ToggleStepValue(Inst(), p, v);
            matrix->MatrixEditor_StepChanged(p);
        };
        r.setValue = [this](int p, int v) {
            calls.push_back({"set", p, v});
            SetParamValue(Inst(), p, Program(), v, true);
            matrix->MatrixEditor_StepChanged(p);
        };
        r.getVelocity = [this](int p) { return GetStepVelocity(Inst(), p, Program()); };
        r.setVelocity = [this](int p, int v) {
            calls.push_back({"velocity", p, v});
            const int byte = StepByte(p);
            SetStep(p, (byte & 7) | ((2 * std::clamp(v, 0, 127)) & 0xF8));
        };
        r.dialogAnswer = [this](ScreenDialogAction_t, int) { calls.push_back({"dialog", 0, 0}); };
        r.laneMenu = [this](IRECT* at, int p, bool velocityArea, int v) {
            calls.push_back({velocityArea ? "velocity menu" : "menu", p, v});
            menuAt = *at;
        };
        return r;
    }

    // The matrix editor's pixels.
    std::vector<uint32_t> Snapshot() const {
        std::vector<uint32_t> pixels;
        const IRECT& r = matrix->drawRect;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) pixels.push_back(Pixel(x, y));
        return pixels;
    }
    // What a whole repaint draws now, on a cleared buffer.
    std::vector<uint32_t> WholeRepaint() {
        Clear();
        matrix->MarkDirty();
        PaintDirty();
        return Snapshot();
    }

    IKorvMatrixEditor* matrix = nullptr;
    std::vector<Call> calls;
    IRECT menuAt;
};

} // namespace

// ---- pixels

TEST_F(MatrixTest, BricksLinesAndLabelsOfAValueLaneAtScalesOneAndTwo) {
    // Mode 1, step-type lane (values 0..5, six rows): step 0 "Nrm" (1), step 1 "Off" (0).
    struct Case {
        float scale;
        IRECT brick;    // step 0's brick: rows 1 of 6, w = outlineWidth
        int gridLeft;   // 438 s + [46]
        int lineX2;     // the dark vertical line of column 2
        int darkRowY;   // the dark row line j = 3
        int brightRowY; // the bright row line j = 2 (above the zero row)
    };
    const Case cases[] = {
        // s 1: top int(4 x 200 / 6 + 191) = 324, bottom int(5 x 200 / 6 + 190) - 1 = 355.
        {1.0f, {486, 325, 511, 354}, 484, 542, 290, 323},
        // s 2: grid {968, 380, 928 wide, 400 high}, w 2; top int(4 x 400 / 6 + 381) = 647,
        // bottom int(5 x 400 / 6 + 380) - 1 = 712.
        {2.0f, {971, 649, 1023, 710}, 968, 1084, 580, 646},
    };
    SetStep(384, 1);
    SetStep(385, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        PlaceAtScale(c.scale);
        Show(1, 384);
        Clear(0xFF123456u);
        PaintAll();
        const IRECT& b = c.brick;
        EXPECT_EQ(Pixel(b.left, b.top), Slot(kScrBrickColorOn));
        EXPECT_EQ(Pixel(b.right, b.bottom), Slot(kScrBrickColorOn));
        EXPECT_EQ(Pixel(b.left - 1, b.top), Slot(kScrGridBackColor));
        EXPECT_EQ(Pixel(b.right + 1, (b.top + b.bottom) / 2), Slot(kScrGridBackColor));
        EXPECT_EQ(Pixel(b.left, b.top - 1), Slot(kScrGridBackColor));
        // Step 1 "Off": a dark brick in the bottom row.
        EXPECT_EQ(Pixel(b.left + S(29), b.bottom + S(30)), Slot(kScrBrickColorOff));
        // Vertical lines: bright where j mod 4 is 0 or 1, else dark.
        const int midY = b.top - S(20);
        EXPECT_EQ(Pixel(c.gridLeft, midY), Slot(kScrLineColorBright));
        EXPECT_EQ(Pixel(c.lineX2, midY), Slot(kScrLineColorDark));
        EXPECT_EQ(Pixel(c.gridLeft + 5 * S(29), midY), Slot(kScrLineColorBright));
        // Row lines: j = 3 dark, j = 2 bright (zero row + 1).
        EXPECT_EQ(Pixel(c.gridLeft + S(16), c.darkRowY), Slot(kScrLineColorDark));
        EXPECT_EQ(Pixel(c.gridLeft + S(16), c.brightRowY), Slot(kScrLineColorBright));
        // Frame: outline, fill beside the labels; nothing outside the editor.
        const IRECT& r = matrix->drawRect;
        EXPECT_EQ(Pixel(r.left, (r.top + r.bottom) / 2), Slot(kBarOutlineColor));
        EXPECT_EQ(Pixel(r.left + S(3), (r.top + r.bottom) / 2), Slot(kScrBackColor));
        EXPECT_EQ(Pixel(r.left - 1, (r.top + r.bottom) / 2), 0xFF123456u);
        // The key-select text of step 0 in the brick, in the grid colour.
        int textInk = 0;
        for (int y = b.top; y <= b.bottom; ++y)
            for (int x = b.left; x <= b.right; ++x) textInk += Pixel(x, y) == Slot(kScrGridBackColor);
        EXPECT_GT(textInk, 5);
        // Step numbers: "1" bright, "2" dark, below the grid.
        int bright = 0, dark = 0;
        for (int y = r.bottom - S(14); y < r.bottom; ++y)
            for (int x = c.gridLeft; x < c.gridLeft + 2 * S(29); ++x) {
                bright += x < c.gridLeft + S(29) && Pixel(x, y) == Slot(kScrLabelColorBright);
                dark += x >= c.gridLeft + S(29) && Pixel(x, y) == Slot(kScrLabelColorDark);
            }
        EXPECT_GT(bright, 3);
        EXPECT_GT(dark, 3);
        // Row labels end left of the grid, right-aligned at left + [46] - 5.
        int rightmost = -1;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left + 1; x < c.gridLeft; ++x)
                if (Pixel(x, y) == Slot(kScrLabelColorBright)) rightmost = std::max(rightmost, x);
        EXPECT_LE(rightmost, r.left + S(46) - 5 + 1);
        EXPECT_GE(rightmost, r.left + S(46) - 5 - 3);
        SaveRender(c.scale == 1.0f ? "matrix-bricks-1" : "matrix-bricks-2");
    }
}

TEST_F(MatrixTest, BitSetBricksAreWidenedOverFollowingRestSteps) {
    // Mode 1, key lane (-1..5, seven rows): step 0 has values 1 and 3 (bits 2 and 4); step 1 is
    // of type 2, so step 0's bricks reach over column 1.
    Show(1, 320);
    SetStep(320, 0x14);
    SetStep(321, 0);
    SetStep(384, 1);
    SetStep(385, 2);
    PaintAll();
    // Value 1: row 2, rows int(4 x 200 / 7 + 191) + 1 = 306 .. 330; value 3: row 4, 249 .. 273.
    EXPECT_EQ(Pixel(486, 306), Slot(kScrBrickColorOn));
    EXPECT_EQ(Pixel(486, 330), Slot(kScrBrickColorOn));
    EXPECT_EQ(Pixel(486, 249), Slot(kScrBrickColorOn));
    EXPECT_EQ(Pixel(486, 273), Slot(kScrBrickColorOn));
    EXPECT_EQ(Pixel(486, 290), Slot(kScrGridBackColor));
    // Two columns wide: 2 x 29 - 3 = 55 pixels, over the line between them.
    EXPECT_EQ(Pixel(513, 307), Slot(kScrBrickColorOn));
    EXPECT_EQ(Pixel(540, 307), Slot(kScrBrickColorOn));
    EXPECT_EQ(Pixel(541, 307), Slot(kScrGridBackColor));
    SaveRender("matrix-bits-1");
}

TEST_F(MatrixTest, LineModeBarsRiseFromTheZeroLine) {
    // Velocity lane, mode 1: step 0 at 127, step 1 at 0 (the small square on the zero line).
    Show(1, 512);
    SetStep(512, 127);
    SetStep(513, 0);
    SetStep(384, 1);
    SetStep(385, 1);
    PaintAll();
    // Zero y = 390, value y = int(200 / 128 + 190) = 191; the bar spans x 493 .. 503 from
    // max(192, 191) to 389.
    EXPECT_EQ(Pixel(493, 192), Slot(kScrBrickColorOn));
    EXPECT_EQ(Pixel(503, 389), Slot(kScrBrickColorOn));
    EXPECT_EQ(Pixel(492, 300), Slot(kScrGridBackColor));
    EXPECT_EQ(Pixel(504, 300), Slot(kScrGridBackColor));
    EXPECT_EQ(Pixel(498, 191), Slot(kScrGridBackColor));
    // The square: middle 527, x 526 .. 528, y 389 .. 391, over the bright zero line.
    EXPECT_EQ(Pixel(526, 390), Slot(kScrBrickColorOn));
    EXPECT_EQ(Pixel(528, 389), Slot(kScrBrickColorOn));
    EXPECT_EQ(Pixel(529, 390), Slot(kScrLineColorBright));
    SaveRender("matrix-velocity-1");
}

TEST_F(MatrixTest, DrumModeShowsVelocityBarsAboveChoiceRowsAtScalesOneAndTwo) {
    struct Case {
        float scale;
        IRECT bar;   // step 0, velocity 127
        IRECT brick; // step 0, choice 2
        int gapY;    // a row of the gap between the areas
    };
    const Case cases[] = {
        // s 1: velocity and choice areas 93 high, split 297; bar x 493..504 from 191 to 282;
        // brick P = 5 x 93 / 8 + 298 = 356, rows 357 .. 364, x 486 .. 511.
        {1.0f, {493, 191, 504, 282}, {486, 357, 511, 364}, 290},
        // s 2: areas 186 high, split 594, w 2; bar x 985..1008 from 382 to 564; brick
        // P = 5 x 186 / 8 + 595 = 711, rows 713 .. 730, x 971 .. 1023.
        {2.0f, {985, 382, 1008, 564}, {971, 713, 1023, 730}, 580},
    };
    SetStep(192, 31 << 3 | 2);
    SetStep(193, 16 << 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        PlaceAtScale(c.scale);
        Show(3, 192);
        PaintAll();
        EXPECT_EQ(Pixel(c.bar.left, c.bar.top), Slot(kScrBrickColorOn));
        EXPECT_EQ(Pixel(c.bar.right, c.bar.bottom), Slot(kScrBrickColorOn));
        EXPECT_NE(Pixel(c.bar.left, c.bar.top - 1), Slot(kScrBrickColorOn));
        EXPECT_EQ(Pixel(c.bar.right + 1, c.bar.top + 5), Slot(kScrGridBackColor));
        EXPECT_EQ(Pixel(c.brick.left, c.brick.top), Slot(kScrBrickColorOn));
        EXPECT_EQ(Pixel(c.brick.right, c.brick.bottom), Slot(kScrBrickColorOn));
        EXPECT_EQ(Pixel(c.brick.left, c.brick.bottom + 1), Slot(kScrGridBackColor));
        EXPECT_EQ(Pixel(c.brick.left, c.gapY), Slot(kScrGridBackColor));
        // Step 1 has choice 0: its marks are dark.
        EXPECT_EQ(Pixel(c.bar.left + S(29), c.bar.bottom), Slot(kScrBrickColorOff));
        SaveRender(c.scale == 1.0f ? "matrix-drum-1" : "matrix-drum-2");
    }
}

TEST_F(MatrixTest, ThruModesShowTheirText) {
    Show(1, 384);
    for (int steps : {0, 1}) {
        SetProgramParam(kParamSteps, steps);
        PaintAll();
        int ink = 0;
        for (int y = 275; y < 305; ++y)
            for (int x = 620; x < 820; ++x) ink += Pixel(x, y) == Slot(kScrLabelColorBright);
        EXPECT_GT(ink, 50) << steps;
    }
    SaveRender("matrix-thru-1");
}

TEST_F(MatrixTest, RowLabelsAreShownLongerByModeAndLane) {
    struct Case {
        int mode, base;
        int bandTop, bandBottom; // the label's row band at s 1
        const char* shown;
    };
    const Case cases[] = {
        {1, 384, 223, 256, "Chord"},    // value 4 "Chr", row band N = 1 of 6
        {4, 384, 190, 215, "ShrtPk"},   // value index 7 "sPk", N = 0 of 8
        {4, 256, 371, 390, "str. 2-3"}, // value index 0, N = 10 of 11
        {4, 192, 301, 323, "str 1"},    // value index 3 "s1", N = 5 of 9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Show(c.mode, c.base);
        PaintAll();
        const IRECT area{440, c.bandTop, 482, c.bandBottom - 1};
        std::vector<uint32_t> drawn, expected;
        for (int y = area.top; y <= area.bottom; ++y)
            for (int x = area.left; x <= area.right; ++x) drawn.push_back(Pixel(x, y));
        Clear(Slot(kScrBackColor));
        const InkBox& ink = Gui().smallInk;
        ITextStyle style =
            ControlTextStyle(kFaceSemiBold, Gui().smallSize, skins.GetColour(kScrLabelColorBright), 2);
        IRECT box{438, (c.bandTop + c.bandBottom - ink.height) / 2 - ink.top, 479, c.bandBottom};
        graphics->DrawTextInRect(&style, c.shown, &box, false);
        for (int y = area.top; y <= area.bottom; ++y)
            for (int x = area.left; x <= area.right; ++x) expected.push_back(Pixel(x, y));
        EXPECT_EQ(drawn, expected);
    }
}

// ---- input

TEST_F(MatrixTest, PressSetsTheValueAtItsHeightInEveryMode) {
    struct Case {
        int mode, base, gateMode;
        int column, y;
        Call expected;
    };
    const Case cases[] = {
        // Line mode, 128 values: halfway up gives trunc(127 x 0.5 + 0.5) = 64.
        {1, 512, 0, 3, 290, {"toggle", 515, 64}},
        // Six rows, half-row inset 16: the middle of row 2 (y 306) gives 2; the top 5; below 0.
        {1, 384, 0, 0, 306, {"toggle", 384, 2}},
        {2, 384, 0, 1, 195, {"toggle", 385, 5}},
        {2, 384, 0, 2, 389, {"toggle", 386, 0}},
        // Gate lane in gate / step mode: -47 + 127 - 1 = 79 at the top, 0 on the zero line.
        {1, 448, 0, 4, 190, {"toggle", 452, 79}},
        {1, 448, 0, 5, 315, {"toggle", 453, 0}},
        // Chance / step: 0..100, halfway 50.
        {2, 448, 2, 6, 290, {"toggle", 454, 50}},
        // Key lane (-1..5, seven rows): the middle of value 1's row.
        {1, 320, 0, 7, 318, {"toggle", 327, 1}},
        // Guitar strum, one-string lane -2..6: the top row.
        {4, 192, 0, 8, 195, {"toggle", 200, 6}},
        // Drum: the top of the velocity area gives 127, a third of it 84; choice row 3.
        {3, 192, 0, 9, 190, {"velocity", 201, 127}},
        {3, 192, 0, 10, 221, {"velocity", 202, 84}},
        {3, 192, 0, 11, 349, {"set", 203, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " lane " << c.base << " column " << c.column);
        Show(c.mode, c.base);
        SetProgramParam(kParamGateLaneMode, c.gateMode);
        calls.clear();
        Press(ColumnX(c.column), c.y);
        Release(ColumnX(c.column), c.y);
        EXPECT_EQ(calls, std::vector<Call>{c.expected});
    }
}

TEST_F(MatrixTest, PressesStoreTheStepBytesInTheModel) {
    Show(1, 512);
    Press(ColumnX(3), 290);
    Release(ColumnX(3), 290);
    EXPECT_EQ(StepByte(515), 64);
    Show(1, 320);
    SetStep(327, 0);
    Press(ColumnX(7), 318); // value 1 of -1..5: bit 2
    Release(ColumnX(7), 318);
    EXPECT_EQ(StepByte(327), 0x04);
    DoubleClick(ColumnX(7), 318); // a second press; the one-key lane keeps its key
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(StepByte(327), 0x04);
    Show(3, 192);
    SetStep(201, 5);
    Press(ColumnX(9), 190); // velocity 127 keeps choice 5
    Release(ColumnX(9), 190);
    EXPECT_EQ(StepByte(201), 0xF8 | 5);
    Press(ColumnX(9), 349); // choice 3 keeps the velocity bits
    Release(ColumnX(9), 349);
    EXPECT_EQ(StepByte(201), 0xF8 | 3);
}

TEST_F(MatrixTest, DragSetsEveryColumnPassedAtTheCurrentHeight) {
    Show(1, 512);
    Inst().shownPage = 1; // steps 16..31
    Press(ColumnX(2), 290);
    DragTo(ColumnX(6), 240); // 127 x 0.75 + 0.5 -> 95
    DragTo(ColumnX(4), 240);
    Release(ColumnX(4), 240);
    const std::vector<Call> expected = {{"toggle", 530, 64}, {"toggle", 531, 95}, {"toggle", 532, 95},
                                        {"toggle", 533, 95}, {"toggle", 534, 95}, {"toggle", 532, 95},
                                        {"toggle", 533, 95}};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(StepByte(534), 95);
}

TEST_F(MatrixTest, ColumnsPastTheStepsOnThePageAndPointsOutsideTheGridDoNothing) {
    Show(1, 384);
    Inst().stepsOnPage = 5;
    Press(ColumnX(7), 300);
    Release(ColumnX(7), 300);
    Press(ColumnX(3), 300);
    DragTo(ColumnX(7), 300);
    DragTo(440, 300); // over the row labels
    Release(440, 300);
    Wheel(ColumnX(9), 300, 1);
    Press(460, 300); // on the row labels
    DragTo(ColumnX(1), 300);
    Release(ColumnX(1), 300);
    EXPECT_EQ(calls, (std::vector<Call>{{"toggle", 387, 2}}));
}

TEST_F(MatrixTest, DrumPressInTheGapDoesNothing) {
    Show(3, 192);
    for (int y : {286, 290, 297}) {
        Press(ColumnX(0), y);
        Release(ColumnX(0), y);
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(MatrixTest, DragsFromAPressThatSetNothingSetNothing) {
    // An earlier press leaves column 2 behind; a press that only removes a message, or one in
    // the drum gap, must not let the drag after it fill the columns from there.
    Show(1, 512);
    Press(ColumnX(2), 290);
    Release(ColumnX(2), 290);
    matrix->MatrixEditor_SetOverlayState(kOverlayMessage);
    Press(ColumnX(8), 290);
    DragTo(ColumnX(10), 290);
    Release(ColumnX(10), 290);
    Show(3, 192);
    Press(ColumnX(4), 290);  // the gap
    DragTo(ColumnX(6), 220); // into the velocity area
    Release(ColumnX(6), 220);
    EXPECT_EQ(calls, (std::vector<Call>{{"toggle", 514, 64}}));
}

TEST_F(MatrixTest, RightPressOpensTheLaneMenuWithTheValueFound) {
    Show(1, 512);
    SetStep(515, 60);
    SetStep(516, 40);
    RightPress(ColumnX(3), 290); // 64 is within 12 of 60: the current value
    RightRelease(ColumnX(3), 290);
    RightPress(ColumnX(4), 290); // 40 is not
    RightRelease(ColumnX(4), 290);
    Show(3, 192);
    RightPress(ColumnX(2), 190);
    RightRelease(ColumnX(2), 190);
    RightPress(ColumnX(2), 349);
    RightRelease(ColumnX(2), 349);
    const std::vector<Call> expected = {
        {"menu", 515, 60}, {"menu", 516, 64}, {"velocity menu", 192, 127}, {"menu", 192, 3}};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(menuAt, (IRECT{ColumnX(2), 349, ColumnX(2) + 1, 350}));
    EXPECT_EQ(StepByte(515), 60);
}

TEST_F(MatrixTest, WheelStepsTheValueOrTheDrumVelocity) {
    Show(1, 384);
    SetStep(385, 3);
    Wheel(ColumnX(1), 300, 1);
    Wheel(ColumnX(1), 300, -2);
    Show(3, 192);
    SetStep(194, 10 << 3 | 1);
    Wheel(ColumnX(2), 220, 2); // velocity area: 40 + 8
    Wheel(ColumnX(2), 349, 1); // choice rows: 1 + 1
    const std::vector<Call> expected = {
        {"set", 385, 4}, {"set", 385, 2}, {"velocity", 194, 48}, {"set", 194, 2}};
    EXPECT_EQ(calls, expected);
}

TEST_F(MatrixTest, PressWhileAStatusPanelIsShownOnlyRemovesIt) {
    Show(1, 384);
    matrix->overlayContent = [] { return StatusPanelContent{.text = "USB Link is OFF (no response)"}; };
    matrix->MatrixEditor_SetOverlayState(kOverlayMessage);
    PaintAll();
    // Message panel {438 + 40, 295 - 25, 952 - 50, 295 + 25}.
    EXPECT_EQ(Pixel(600, 270), Slot(kScrLineColorDark));
    SaveRender("matrix-message-1");
    Press(ColumnX(0), 300);
    Release(ColumnX(0), 300);
    Wheel(ColumnX(0), 300, 1);
    EXPECT_EQ(matrix->MatrixEditor_OverlayState(), kOverlayNone);
    EXPECT_EQ(calls.size(), 1u); // only the wheel after the panel went
    PaintDirty();
    EXPECT_NE(Pixel(600, 270), Slot(kScrLineColorDark));
    matrix->overlayContent = [] { return StatusPanelContent{.text = "Sending Bank data", .percent = 15000}; };
    matrix->MatrixEditor_SetOverlayState(kOverlayProgress);
    PaintDirty();
    // Panel {498, 245, 921, 325}, track {528, 299, 891, 309}: filled to its right end, not past it.
    EXPECT_EQ(Pixel(890, 304), Slot(kScrLabelColorBright));
    EXPECT_EQ(Pixel(892, 304), Slot(kScrBackColor));
}

TEST_F(MatrixTest, AStatusCallWithTheSameStateShowsItsNewPercentage) {
    Show(1, 384);
    int percent = 10;
    matrix->overlayContent = [&percent] {
        return StatusPanelContent{.text = "Receiving Bank", .percent = percent};
    };
    matrix->MatrixEditor_SetOverlayState(kOverlayProgress);
    PaintAll();
    // Track {528, 299, 891, 309}: 10 % fills to 528 + 363 x 10 / 100 = 564, 90 % to 854.
    EXPECT_EQ(Pixel(564, 304), Slot(kScrLabelColorBright));
    EXPECT_EQ(Pixel(800, 304), Slot(kScrLabelColorDark));
    percent = 90;
    matrix->MatrixEditor_SetOverlayState(kOverlayProgress);
    PaintDirty();
    EXPECT_EQ(Pixel(800, 304), Slot(kScrLabelColorBright));
    EXPECT_EQ(Pixel(855, 304), Slot(kScrLabelColorDark));
}

// ---- repaints

TEST_F(MatrixTest, StepChangesOfTheShownLanesRepaintTheEditorAsAWholeRepaintDraws) {
    struct Case {
        int mode, base;
        std::vector<std::pair<int, int>> changes; // step parameter and new byte
    };
    const std::vector<Case> cases = {
        {1, 384, {{386, 4}, {390, 2}}},       // a value, and a rest that widens the brick before
        {1, 320, {{333, 0x22}, {320, 0x7F}}}, // bits of the key lane (the texts of other lanes)
        {1, 512, {{517, 3}, {520, 120}}},     {3, 192, {{195, 7 << 3 | 4}, {206, 31 << 3}}},
        {4, 256, {{262, 9}, {384 + 7, 6}}}, // a strings value, and the type lane's colour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " lane " << c.base);
        Show(c.mode, c.base);
        PaintAll();
        for (auto [param, byte] : c.changes) {
            SetStep(param, byte);
            matrix->MatrixEditor_StepChanged(param);
        }
        ASSERT_TRUE(matrix->NeedsRedraw());
        PaintDirty();
        const std::vector<uint32_t> repainted = Snapshot();
        EXPECT_TRUE(repainted == WholeRepaint());
    }
}

TEST_F(MatrixTest, StepsTheGridDoesNotShowRepaintNothing) {
    Show(1, 512);
    PaintAll();
    matrix->MatrixEditor_StepChanged(200);      // lane 0: neither shown, label nor type lane
    matrix->MatrixEditor_StepChanged(512 + 20); // page 1
    matrix->MatrixEditor_StepChanged(700);      // not a step
    EXPECT_FALSE(matrix->NeedsRedraw());
    matrix->MatrixEditor_StepChanged(384 + 3); // the type lane colours the bars
    EXPECT_TRUE(matrix->NeedsRedraw());
}

TEST_F(MatrixTest, AControlRepaintedUnderTheGridMakesTheRepaintWhole) {
    matrix->MatrixEditor_SetBaseParam(0); // the fixture's editor shows nothing
    auto* background = Add(new IKorvBGPanel(nullptr, graphics.get()));
    Place(background, {0, 0, 963, 670});
    matrix = Add(new IKorvMatrixEditor(nullptr, graphics.get(), 0, ModelRoles()));
    Place(matrix, {438, 185, 952, 405});
    Show(1, 384);
    PaintAll();
    SetStep(386, 4);
    matrix->MatrixEditor_StepChanged(386);
    background->MarkDirty();
    PaintDirty();
    const std::vector<uint32_t> painted = Snapshot();
    EXPECT_TRUE(painted == WholeRepaint());
}

TEST_F(MatrixTest, AStepChangedWhileAnotherViewCoversTheEditorIsShownWholeAgain) {
    // The automation view's list takes the editor's place on page 512.
    auto* cover = Add(new Cover(graphics.get()));
    Place(cover, matrix->drawRect);
    Show(1, 384);
    PaintAll();
    graphics->pageMask = 512;
    PaintDirty();
    ASSERT_EQ(Pixel(900, 300), Cover::kColour);
    SetStep(386, 4);
    matrix->MatrixEditor_StepChanged(386);
    graphics->pageMask = 1 | kMatrixPage;
    PaintDirty();
    EXPECT_EQ(Pixel(900, 300), Slot(kScrGridBackColor));
    const std::vector<uint32_t> shown = Snapshot();
    EXPECT_TRUE(shown == WholeRepaint());
}

// ---- bad input

TEST_F(MatrixTest, NoLaneOrOutOfRangeStepsAreDrawnAndPressedSafely) {
    for (int base : {0, 128, 200, 576, 8320}) {
        SCOPED_TRACE(base);
        Show(1, base);
        Clear(0xFF123456u);
        PaintAll();
        EXPECT_EQ(Pixel(600, 300), 0xFF123456u);
        Press(ColumnX(3), 300);
        Release(ColumnX(3), 300);
        Wheel(ColumnX(3), 300, 1);
    }
    EXPECT_TRUE(calls.empty());
    // Values outside the lane's range draw no brick; the page and the step count are limited.
    Show(1, 384);
    SetStep(384 + 48, 100);
    Inst().shownPage = 9;
    Inst().stepsOnPage = 40;
    PaintAll();
    EXPECT_EQ(Pixel(500, 200), Slot(kScrGridBackColor));
    Press(ColumnX(15), 306);
    Release(ColumnX(15), 306);
    EXPECT_EQ(calls, (std::vector<Call>{{"toggle", 384 + 48 + 15, 2}}));
}

TEST_F(MatrixTest, DrumValuesFromOutsideTheirRangeStayInTheGrid) {
    MatrixRoles roles = ModelRoles();
    roles.getVelocity = [](int) { return 900; };
    roles.getValue = [](int p, bool) { return p == kParamSteps ? 16 : -12; };
    auto* odd = Add(new IKorvMatrixEditor(nullptr, graphics.get(), 0, std::move(roles)));
    matrix->MatrixEditor_SetBaseParam(0);
    Place(odd, {438, 185, 952, 405});
    Inst().opMode = 3;
    odd->MatrixEditor_SetBaseParam(192);
    Clear(0xFF123456u);
    PaintAll();
    EXPECT_EQ(Pixel(493, 191), Slot(kScrBrickColorOn));  // the bar from the top, as for 127
    EXPECT_EQ(Pixel(486, 385), Slot(kScrGridBackColor)); // no choice brick
    EXPECT_EQ(Pixel(493, 150), 0xFF123456u);             // nothing above the editor
    EXPECT_EQ(Pixel(490, 560), 0xFF123456u);             // nor below it
    EXPECT_EQ(Pixel(437, 300), 0xFF123456u);
    EXPECT_EQ(Pixel(953, 300), 0xFF123456u);
}
