// Worked examples of the simple controls, with every expected value worked out by hand.

#include "controls/ControlDrawing.h"
#include "controls/IKorvBlockLabel.h"
#include "controls/IKorvButton.h"
#include "controls/IKorvCircle.h"
#include "controls/IKorvLabel.h"
#include "controls/SkinSlots.h"
#include "model/GlobalState.h"
#include "model/InstanceModel.h"
#include "model/ParamNames.h"
#include "tests/controls/PixelScan.h"

#include <vector>

namespace {

constexpr int kPanel = kGuiChainsPanelColor;

class WorkedExamples : public PixelScanTest {
  protected:
    std::vector<std::vector<int>> sets; // what the setters received
    SetParamFunc Recorder() {
        return [this](int p, int i, int v) { sets.push_back({p, i, v}); };
    }
};

// v = start + int(sqrt(n) × (20 / s × up × 0.07) / 100 + 0.5).
TEST_F(WorkedExamples, LabelDragSteps) {
    struct Case {
        float scale;
        int up, range, delta;
    };
    const Case cases[] = {
        {1.0f, 70, 128, 11},  // 11.314 × 0.98 = 11.09
        {2.0f, 70, 128, 6},   // 11.314 × 0.49 = 5.54
        {1.0f, 70, 4, 2},     // 2 × 0.98 = 1.96
        {1.0f, 6, 128, 1},    // 11.314 × 0.084 = 0.95
        {1.0f, 13, 128, 2},   // 2.06
        {1.0f, 10, 16, 1},    // 4 × 0.14 = 0.56
        {1.0f, 5, 16, 0},     // 0.28: no step yet
        {1.0f, -10, 128, -1}, // -1.58 + 0.5 truncates toward zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.up << " " << c.range);
        SetScale(c.scale);
        sets.clear();
        auto* label = Add(new IKorvLabel(nullptr, graphics.get(), 40, kLabelMedium, 1, 255, kLabelCentre, 0,
                                         kGuiMainPanelColor, Recorder(), [&](int, int, bool*, int* range) {
                                             if (range) *range = c.range;
                                             return 0;
                                         }));
        Place(label, {100, 300, 200, 315});
        Label_SetText(label, "x");
        Press(150, 305);
        DragTo(150, 305 - c.up);
        Release(150, 305 - c.up);
        // The press sets the click value 0; the drag sets the new value only when it moved.
        std::vector<std::vector<int>> expected{{40, -1, 0}};
        if (c.delta != 0) expected.push_back({40, -1, c.delta});
        EXPECT_EQ(sets, expected);
        label->SetShown(false, false);
    }
}

// The variation labels "1" to "3" carry the click values 0 to 2, as do the three dots.
TEST_F(WorkedExamples, VariationLabelsAndDotsChooseTheirVariation) {
    graphics->pageMask = 1 | 32;
    for (int v = 0; v < 3; ++v) {
        auto* label = Add(new IKorvLabel(nullptr, graphics.get(), kParamChainVariation, kLabelMedium, 1, 255,
                                         kLabelCentre, 0, kPanel, Recorder()));
        Place(label, {100 + 30 * v, 100, 120 + 30 * v, 115});
        Label_SetClickValue(label, v);
        auto* dot = Add(new IKorvCircle(nullptr, graphics.get(), kPanel, Recorder()));
        Place(dot, {100 + 30 * v, 130, 108 + 30 * v, 138});
        Circle_SetClickValue(dot, v);
    }
    for (int v = 0; v < 3; ++v) {
        Press(105 + 30 * v, 105);
        Release(105 + 30 * v, 105);
    }
    Press(164, 134);
    Release(164, 134);
    EXPECT_EQ(sets, (std::vector<std::vector<int>>{{13, -1, 0}, {13, -1, 1}, {13, -1, 2}, {13, -1, 2}}));
}

// g = int((right - left - w) / 2 - 5 s²): the left rule ends 5 s² pixels before the title's pen
// position, left + (right - left - w) / 2 — 5 at scale 1, 20 at scale 2.
TEST_F(WorkedExamples, BlockLabelGapGrowsWithTheSquareOfTheScale) {
    struct Case {
        float scale;
        int gap;
    };
    for (const Case c : {Case{1.0f, 5}, Case{2.0f, 20}}) {
        SCOPED_TRACE(c.scale);
        SetScale(c.scale);
        Clear(0xFF000000u);
        auto* heading = Add(new IKorvBlockLabel(nullptr, graphics.get(), 1, 255, "SETTINGS"));
        const IRECT r{S(20), S(100), S(270), S(110)};
        Place(heading, r);
        PaintDirty();
        ITextStyle style = ControlTextStyle(kFaceMedium, int(14 * c.scale), {255, 217, 225, 161}, 1);
        IRECT extent = r;
        graphics->MeasureText(&style, "SETTINGS", &extent);
        const int w = extent.right - extent.left, pen = r.left + (r.right - r.left - w) / 2;
        const int y = r.top + (r.bottom - r.top) / 2;
        EXPECT_EQ(Pixel(pen - c.gap, y), 0xFFD9E1A1u);
        EXPECT_EQ(Pixel(pen - c.gap + 1, y), 0xFF081131u);
        heading->SetShown(false, false);
    }
}

// In a bank of 128 programs the next-program button does nothing on program 128 (number 127).
TEST_F(WorkedExamples, NextProgramStopsAtProgram128) {
    InitInstanceModels();
    InstanceModel& instance = CurrentInstance();
    instance.bank.bytes[kBankNumPrograms] = 120;
    instance.currentProgram = 127;
    auto* next = Add(
        new IKorvButton(nullptr, graphics.get(), "", 1, kGuiMainPanelColor, kActionProgramStep, kGlyphRight));
    Place(next, {100, 100, 130, 119});
    Press(110, 110);
    Release(110, 110);
    EXPECT_EQ(instance.currentProgram, 127);
    instance.currentProgram = 126;
    Press(110, 110);
    Release(110, 110);
    EXPECT_EQ(instance.currentProgram, 127);
}

} // namespace
