#include "controls/IKorvLEDBar.h"
#include "controls/IKorvLED.h"
#include "controls/IKorvLEDBarFrame.h"
#include "controls/SkinSlots.h"
#include "tests/controls/PixelScan.h"

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kPageStepEditor = 256;
constexpr int kScreenSlot = kScrBackColor;         // the step bar's LEDs sit on scr_BackColor
constexpr int kMainPanelSlot = kGuiMainPanelColor; // the page bars' on gui_MainPanelColor
constexpr uint32_t kMarker = 0xFF404040u;
constexpr uint32_t kLitCentre = 0xFFFFFF75u;   // led_OnColorInner
constexpr uint32_t kUnlitCentre = 0xFF008040u; // led_OffColorInner

class LedBarTest : public PixelScanTest {
  protected:
    LedBarTest() {
        graphics->Graphics_SetPageMask(1 | kPageStepEditor);
        graphics->onGuiTimer = [this] {
            if (stepBar) LEDBar_Blink(stepBar);
        };
    }

    // The editor's step bar, placed with the sizes the layout pass writes: leading [47], pitch
    // [29], LED [17] - 4 outline widths, in a bar [17] high.
    IKorvLEDBar* MakeStepBar() {
        stepBar = Add(new IKorvLEDBar(nullptr, graphics.get(), 16, false, true, 46, 30, 13, 0, kScreenSlot,
                                      [this](int from, int to) {
                                          swaps.push_back({from, to});
                                      }));
        stepBar->leadingSpace = S(47);
        stepBar->pitch = S(29);
        stepBar->ledSize = S(17) - 4 * Gui().outlineWidth;
        Place(stepBar, {S(438), S(414), S(438) + S(515) - 1, S(414) + S(17) - 1});
        return stepBar;
    }
    // A page bar: four LEDs at pitch 17 without a frame.
    IKorvLEDBar* MakePageBar() {
        auto* bar = Add(new IKorvLEDBar(nullptr, graphics.get(), 4, true, false, 0, 17, 12, 0, kMainPanelSlot,
                                        [this](int from, int to) {
                                            swaps.push_back({from, to});
                                        }));
        bar->pitch = 17;
        bar->ledSize = 12;
        Place(bar, {364, 277, 426, 288});
        return bar;
    }
    // The pixel at the middle of LED i (of an even side, the one above and left of the centre).
    uint32_t Centre(IKorvLEDBar* bar, int i) const {
        const IRECT& r = bar->Led(i)->drawRect;
        return Pixel((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // 'L' lit (near the lit inner colour), 'o' unlit (near the unlit one), '-' not drawn.
    char Look(IKorvLEDBar* bar, int i) const {
        const uint32_t c = Centre(bar, i);
        if (c == kMarker) return '-';
        if (CountNear(Middle(bar, i), kLitCentre, 8) == 1) return 'L';
        if (CountNear(Middle(bar, i), kUnlitCentre, 8) == 1) return 'o';
        return '?';
    }
    IRECT Middle(IKorvLEDBar* bar, int i) const {
        const IRECT& r = bar->Led(i)->drawRect;
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        return {x, y, x, y};
    }
    // A left click at the middle of LED i, or on its column at the given row.
    void ClickLed(IKorvLEDBar* bar, int i, int y = -1) {
        const IRECT& r = bar->Led(i)->drawRect;
        const int x = (r.left + r.right) / 2;
        if (y < 0) y = (r.top + r.bottom) / 2;
        Press(x, y);
        Release(x, y);
    }

    IKorvLEDBar* stepBar = nullptr;
    std::vector<std::pair<int, int>> swaps;
};

TEST_F(LedBarTest, StepBarPlacesItsLedsInsideItsFrameAtEachScale) {
    struct Case {
        float scale;
        IRECT led0, led15; // worked out by hand from the bar's relayout rules
    };
    // Scale 1: y = 414 + (16 - 2 - 13 + 1) / 2 + 1 = 416, x0 = 438 + 47 + (29 - 13 - 1) / 2 = 492.
    // Scale 2: y = 828 + (33 - 4 - 26 + 1) / 2 + 2 = 832, x0 = 876 + 94 + (58 - 26 - 1) / 2 = 985.
    const Case cases[] = {{1.0f, {492, 416, 504, 428}, {927, 416, 939, 428}},
                          {2.0f, {985, 832, 1010, 857}, {1855, 832, 1880, 857}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        SetScale(c.scale);
        IKorvLEDBar* bar = MakeStepBar();
        ASSERT_EQ(bar->Count(), 16);
        EXPECT_EQ(bar->Led(0)->drawRect, c.led0);
        EXPECT_EQ(bar->Led(15)->drawRect, c.led15);
        EXPECT_EQ(bar->Frame()->drawRect, bar->drawRect);
        LEDBar_SetLit(bar, 2);
        Clear(kMarker);
        PaintAll();
        // The frame: border 41 on the top row, the screen colour inside, LEDs on it.
        EXPECT_EQ(Pixel(bar->drawRect.left + S(100), bar->drawRect.top), Slot(kBarOutlineColor));
        EXPECT_EQ(Pixel(c.led0.left - 2, (c.led0.top + c.led0.bottom) / 2), Slot(kScreenSlot));
        EXPECT_EQ(Look(bar, 2), 'L');
        EXPECT_EQ(Look(bar, 3), 'o');
        SaveRender(c.scale == 1.0f ? "led-step-bar-1" : "led-step-bar-2");
        bar->visible = false;
        for (int i = 0; i < graphics->NControls(); ++i) graphics->GetControl(i)->visible = false;
    }
}

TEST_F(LedBarTest, PageBarHasNoFrameAndTakesNoClicks) {
    IKorvLEDBar* bar = MakePageBar();
    EXPECT_EQ(bar->Led(0)->drawRect, (IRECT{364, 277, 375, 288}));
    EXPECT_EQ(bar->Led(3)->drawRect, (IRECT{415, 277, 426, 288}));
    LEDBar_SetLit(bar, 0);
    Clear(kMarker);
    PaintAll();
    EXPECT_EQ(Pixel(376, 282), kMarker);    // between two LEDs nothing is drawn
    EXPECT_EQ(Centre(bar, 0), 0xFFF7F96Au); // d = 0.71 from the centre of a 12-pixel LED, e = 3.5
    SaveRender("led-page-bar-1");
    ClickLed(bar, 2);
    EXPECT_TRUE(swaps.empty());
    EXPECT_FALSE(bar->Led(2)->lit);
}

TEST_F(LedBarTest, SetLitMovesTheLightAndMarksOnlyTheLedsThatChange) {
    IKorvLEDBar* bar = MakeStepBar();
    PaintAll();
    auto dirty = [bar] {
        std::vector<int> d;
        for (int i = 0; i < bar->Count(); ++i)
            if (bar->Led(i)->NeedsRedraw()) d.push_back(i);
        return d;
    };
    LEDBar_SetLit(bar, 3);
    EXPECT_EQ(dirty(), std::vector<int>{3});
    EXPECT_TRUE(bar->Led(3)->lit);
    PaintDirty();
    LEDBar_SetLit(bar, 3);
    EXPECT_TRUE(dirty().empty());
    LEDBar_SetLit(bar, 7);
    EXPECT_EQ(dirty(), (std::vector<int>{3, 7}));
    PaintDirty();
    // Out of range: the lit LED goes out and none is lit.
    for (int index : {-1, 16, 99, -7}) {
        LEDBar_SetLit(bar, 7);
        PaintDirty();
        LEDBar_SetLit(bar, index);
        EXPECT_EQ(bar->LitLed(), index);
        for (int i = 0; i < 16; ++i) EXPECT_FALSE(bar->Led(i)->lit) << index << " " << i;
        PaintDirty();
    }
}

TEST_F(LedBarTest, TwoPicksSwapStepsOfTheShownPageAndTheSameStepAgainDropsThePick) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        SetScale(scale);
        IKorvLEDBar* bar = MakeStepBar();
        swaps.clear();
        bar->pageOffset = 1;
        ClickLed(bar, 3);
        EXPECT_EQ(bar->SelectedStep(), 19);
        EXPECT_TRUE(bar->Led(3)->lit);
        // x decides, not y: a click on LED 5's column in the frame's top row.
        ClickLed(bar, 5, bar->drawRect.top);
        EXPECT_EQ(swaps, (std::vector<std::pair<int, int>>{{19, 21}}));
        EXPECT_FALSE(bar->Led(3)->lit);
        EXPECT_EQ(bar->SelectedLed(), 5);
        EXPECT_EQ(bar->SelectedStep(), -1);
        // A click while the swap target blinks moves the target and swaps nothing.
        ClickLed(bar, 8);
        EXPECT_EQ(swaps.size(), 1u);
        EXPECT_EQ(bar->SelectedLed(), 8);

        LEDBar_DropSelection(bar);
        bar->pageOffset = 0;
        ClickLed(bar, 3);
        ClickLed(bar, 3);
        EXPECT_EQ(swaps.size(), 1u);
        EXPECT_FALSE(bar->Led(3)->lit);
        EXPECT_EQ(bar->SelectedLed(), -1);
        // A right press picks nothing.
        const IRECT& r = bar->Led(4)->drawRect;
        RightPress(r.left + 1, r.top + 1);
        RightRelease(r.left + 1, r.top + 1);
        EXPECT_EQ(bar->SelectedLed(), -1);
        bar->visible = false;
    }
}

TEST_F(LedBarTest, APickBlinksEverySecondTickAndASwapTargetFourTicksThenGoesOut) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        SetScale(scale);
        IKorvLEDBar* bar = MakeStepBar();
        PaintAll();
        // Each tick's repaint shows on a marked buffer: only the toggled LED is drawn again.
        auto tick = [&](int led) {
            Clear(kMarker);
            Tick();
            const IRECT& r = bar->Led(led)->drawRect;
            const int painted = r.DrawWidth() * r.DrawHeight();
            const IRECT all{0, 0, graphics->Width() - 1, graphics->Height() - 1};
            const int outside = Count(all, kMarker) - Count(r, kMarker);
            EXPECT_EQ(outside, all.DrawWidth() * all.DrawHeight() - painted);
            return Look(bar, led);
        };
        ClickLed(bar, 6);
        PaintDirty();
        std::string seen;
        for (int t = 0; t < 6; ++t) seen += tick(6);
        EXPECT_EQ(seen, "o-L-o-"); // toggled on the first, third and fifth tick
        ClickLed(bar, 9);
        PaintDirty();
        seen.clear();
        for (int t = 0; t < 6; ++t) seen += tick(9);
        EXPECT_EQ(seen, "LoLo--"); // four toggles, the fourth putting it out for good
        EXPECT_EQ(bar->SelectedLed(), -1);
        EXPECT_EQ(swaps.back(), (std::pair<int, int>{6, 9}));
        bar->visible = false;
        for (int i = 0; i < graphics->NControls(); ++i) graphics->GetControl(i)->visible = false;
    }
}

TEST_F(LedBarTest, APickAfterASwapTargetWasDroppedBlinksEverySecondTickUntilTheSecondPick) {
    IKorvLEDBar* bar = MakeStepBar();
    ClickLed(bar, 2);
    ClickLed(bar, 4); // swap: LED 4 is to blink four ticks
    Tick();
    LEDBar_DropSelection(bar); // the page changes while it blinks
    ClickLed(bar, 7);
    std::string seen;
    for (int t = 0; t < 8; ++t) {
        Tick();
        seen += bar->Led(7)->lit ? 'L' : 'o';
    }
    // The countdown the swap target left at 1 runs out first; then a toggle every second tick.
    EXPECT_EQ(seen, "LooLLooL");
    EXPECT_EQ(bar->SelectedStep(), 7);
    ClickLed(bar, 9);
    EXPECT_EQ(swaps, (std::vector<std::pair<int, int>>{{2, 4}, {7, 9}}));
}

TEST_F(LedBarTest, CountsAndStepsOutsideTheBarAreSafe) {
    auto* big = Add(new IKorvLEDBar(nullptr, graphics.get(), 40, false, true, 0, 10, 8, 0, kScreenSlot, {}));
    auto* none = Add(new IKorvLEDBar(nullptr, graphics.get(), -3, false, true, 0, 10, 8, 0, kScreenSlot, {}));
    EXPECT_EQ(big->Count(), 16);
    EXPECT_EQ(none->Count(), 0);
    EXPECT_EQ(none->Led(0), nullptr);
    EXPECT_EQ(big->Led(16), nullptr);
    Place(big, {10, 10, 200, 20});
    Place(none, {10, 30, 200, 40});
    PaintAll();
    ClickLed(big, 2); // a first pick without a swap callback
    ClickLed(big, 4);
    EXPECT_EQ(big->SelectedLed(), 4);
    Press(50, 35);
    Release(50, 35);
    LEDBar_SetLit(none, 0);
    LEDBar_Select(none, 3);
    EXPECT_EQ(none->SelectedLed(), -1);
    // A page bar has no LED for step 7; a negative step drops the pick.
    IKorvLEDBar* page = MakePageBar();
    LEDBar_Select(page, 7);
    EXPECT_EQ(page->SelectedLed(), -1);
    LEDBar_Select(page, 2);
    EXPECT_EQ(page->SelectedLed(), 2);
    LEDBar_Select(page, -5);
    EXPECT_EQ(page->SelectedLed(), -1);
    EXPECT_FALSE(page->Led(2)->lit);
    PaintAll();
}

} // namespace
