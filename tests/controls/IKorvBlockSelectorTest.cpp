/*
 * Tests the layout, the painting and the selection logic of a selector with three buttons, each
 * with an LED and a caption. The tests place only the selector, and the buttons take their
 * rectangles from it. A selection arrives either through a mouse press on a button or through
 * BlockSelector_Select; the fixture's callback stores each reported change in the vector changes.
 * The tests then compare that vector, the current mask, the buttons' selected and redraw marks,
 * and pixels.
 */
#include "controls/IKorvBlockSelector.h"
#include "controls/IKorvBlockSelectorButton.h"
#include "tests/controls/PixelScan.h"

#include <vector>

namespace {

constexpr uint32_t kMarker = 0xFF404040u;
constexpr uint32_t kBorder = 0xFF7D92B0u;     // bar_OutlineColor
constexpr uint32_t kFill = 0xFF01061Cu;       // bar_FillColor
constexpr uint32_t kCaption = 0xFFA0B1D9u;    // bar_LabelFontColorNrm
constexpr uint32_t kCaptionLit = 0xFFF3F6F9u; // bar_LabelFontColorSel
constexpr uint32_t kLitInner = 0xFFFFFF75u;   // led_OnColorInner
constexpr uint32_t kUnlitInner = 0xFF008040u; // led_OffColorInner

struct ChangeCall {
    int mask, clearMask;
    bool redraw;
    // Lets whole vectors of calls be compared in one EXPECT_EQ.
    bool operator==(const ChangeCall&) const = default;
};

class BlockSelectorTest : public PixelScanTest {
  protected:
    IKorvBlockSelector* MakeSelector(IRECT rect) {
        auto* selector =
            Add(new IKorvBlockSelector(nullptr, graphics.get(), [this](int mask, int clear, bool redraw) {
                changes.push_back({mask, clear, redraw});
            }));
        Place(selector, rect);
        return selector;
    }
    std::vector<ChangeCall> changes;
};

// Each button is a third of the width without the two gaps, rounded down: (100 - 20) / 3 = 26. The
// second starts at 26 + 10 = 36. The third is set from the right edge, at 99 - 25 = 74, so the two
// leftover pixels widen the second gap to 12. At 281 pixels the division is exact, (281 - 20) / 3
// = 87, and both gaps are 10.
TEST_F(BlockSelectorTest, ButtonsShareTheWidthAndTheThirdEndsAtTheRightEdge) {
    struct Case {
        float scale;
        IRECT rect;
        IRECT buttons[3];
        IRECT led0;
    };
    // A 100-pixel row at scale 1: gap 10, buttons 26 wide; the editor's rows at 281 × 20 and
    // 562 × 37 (scale 2): buttons 87 and 174 wide, LEDs [13] + 1 pixels square, (h - [13]) / 2 in.
    const Case cases[] = {
        {1.0f, {0, 0, 99, 19}, {{0, 0, 25, 19}, {36, 0, 61, 19}, {74, 0, 99, 19}}, {3, 3, 16, 16}},
        {1.0f,
         {36, 138, 316, 157},
         {{36, 138, 122, 157}, {133, 138, 219, 157}, {230, 138, 316, 157}},
         {39, 141, 52, 154}},
        {2.0f,
         {72, 276, 633, 312},
         {{72, 276, 245, 312}, {266, 276, 439, 312}, {460, 276, 633, 312}},
         {77, 281, 103, 307}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " width " << c.rect.DrawWidth());
        SetScale(c.scale);
        IKorvBlockSelector* selector = MakeSelector(c.rect);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(selector->Button(k)->drawRect, c.buttons[k]) << k;
            EXPECT_EQ(selector->Button(k)->targetRect, c.buttons[k]) << k;
        }
        EXPECT_EQ(selector->Button(0)->Led().drawRect, c.led0);
        // The buttons have visible flags of their own, so all four controls are switched off
        // before the next row is placed over them.
        selector->visible = false;
        for (int k = 0; k < 3; ++k) selector->Button(k)->visible = false;
    }
}

TEST_F(BlockSelectorTest, TheSelectedButtonLightsItsLedAndCaption) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        SetScale(scale);
        IKorvBlockSelector* selector =
            MakeSelector({S(36), S(138), S(36) + S(281) - 1, S(138) + Gui().boxHeightOutlined - 1});
        BlockSelector_Select(selector, kBlockSettings, false);
        // The marker colour is used by no part of the selector, so finding it later in the gap
        // proves that nothing was drawn there.
        Clear(kMarker);
        PaintAll();
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            const IKorvBlockSelectorButton& b = *selector->Button(k);
            const IRECT& r = b.drawRect;
            const int mid = (r.left + r.right) / 2;
            EXPECT_EQ(Pixel(mid, r.top), kBorder);
            EXPECT_EQ(Pixel(mid, r.bottom), kBorder);
            // The last pixel inside the right outline, away from the LED and the start of the
            // caption, shows the plain fill.
            EXPECT_EQ(Pixel(r.right - Gui().outlineWidth - 1, (r.top + r.bottom) / 2), kFill);
            // kBlockSettings belongs to the middle button.
            const bool on = k == 1;
            const IRECT led = b.Led().drawRect;
            const int cx = (led.left + led.right) / 2, cy = (led.top + led.bottom) / 2;
            // The rectangle is a single pixel at the LED's centre, so the count is 1 if its colour
            // is near enough and 0 if not.
            EXPECT_EQ(CountNear({cx, cy, cx, cy}, on ? kLitInner : kUnlitInner, 16), 1);
            // The caption starts one button height from the left, past the LED, in its colour.
            const int h = r.bottom - r.top;
            const IRECT text{r.left + h, r.top + 1, r.right - 1, r.bottom - 1};
            // The wide tolerance of 30 accepts softened letter edges. The check for the other
            // state's colour uses 4, so that only a real use of that colour fails it.
            EXPECT_GT(CountNear(text, on ? kCaptionLit : kCaption, 30), 0);
            EXPECT_EQ(CountNear(text, on ? kCaption : kCaptionLit, 4), 0);
            // Looks at five rows around the LED's centre with border and fill left out, so the
            // first ink from the left has to be the LED.
            const IRECT ink = InkBounds({r.left, cy - 2, r.right, cy + 2}, {kFill, kBorder});
            EXPECT_GE(ink.left, led.left); // the LED is the leftmost thing inside
            const IRECT caption = InkBounds(text, {kFill});
            EXPECT_GE(caption.left, r.left + h);
            EXPECT_LT(caption.left, r.left + h + S(4));
        }
        // The gap between two buttons is not drawn.
        EXPECT_EQ(Pixel(selector->Button(0)->drawRect.right + 1, selector->Button(0)->drawRect.top + 3),
                  kMarker);
        SaveRender(scale == 1.0f ? "block-selector-1" : "block-selector-2");
        selector->visible = false;
        for (int k = 0; k < 3; ++k) selector->Button(k)->visible = false;
    }
}

TEST_F(BlockSelectorTest, PressesSelectWithRedrawAndMasksWithoutABlockBitChangeNothing) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        SetScale(scale);
        IKorvBlockSelector* selector = MakeSelector({S(36), S(138), S(316), S(157)});
        // The vector belongs to the fixture and still holds the calls of the previous scale, which
        // would upset the counts below.
        changes.clear();
        // A new selector already has a current mask, yet no button is marked as selected until the
        // first selection is made.
        EXPECT_EQ(selector->CurrentMask(), kBlockArpMain);
        for (int k = 0; k < 3; ++k) EXPECT_FALSE(selector->Button(k)->selected);
        const IRECT& hw = selector->Button(2)->drawRect;
        Press(hw.left + 5, hw.top + 5);
        Release(hw.left + 5, hw.top + 5);
        // The clear mask 14 is made of the bits 2, 4 and 8. It is the same for both buttons
        // pressed in this test, and redraw is true because the change came from the mouse.
        EXPECT_EQ(changes, (std::vector<ChangeCall>{{kBlockHwOnly, 14, true}}));
        EXPECT_EQ(selector->CurrentMask(), kBlockHwOnly);
        EXPECT_TRUE(selector->Button(2)->selected);
        // Pressing it again still calls back, and marks no button.
        PaintAll();
        Press(hw.left + 5, hw.top + 5);
        Release(hw.left + 5, hw.top + 5);
        EXPECT_EQ(changes.size(), 2u);
        for (int k = 0; k < 3; ++k) EXPECT_FALSE(selector->Button(k)->NeedsRedraw()) << k;
        // A right press selects as a left one does.
        const IRECT& arp = selector->Button(0)->drawRect;
        RightPress(arp.left + 5, arp.top + 5);
        RightRelease(arp.left + 5, arp.top + 5);
        EXPECT_EQ(changes.back(), (ChangeCall{kBlockArpMain, 14, true}));
        EXPECT_TRUE(selector->Button(0)->selected);
        EXPECT_FALSE(selector->Button(2)->selected);
        // Both the button that loses the selection and the one that gains it have to be painted
        // again.
        EXPECT_TRUE(selector->Button(0)->NeedsRedraw());
        EXPECT_TRUE(selector->Button(2)->NeedsRedraw());
        // No block bit: nothing changes but the current mask.
        PaintAll();
        // 1 and 16 lie just below and just above the bits of 14, and 0 has no bit at all. The mask
        // is stored each time, but no callback follows and the first button stays selected.
        for (int mask : {0, 1, 16}) {
            BlockSelector_Select(selector, mask, true);
            EXPECT_EQ(selector->CurrentMask(), mask);
        }
        EXPECT_EQ(changes.size(), 3u);
        EXPECT_TRUE(selector->Button(0)->selected);
        for (int k = 0; k < 3; ++k) EXPECT_FALSE(selector->Button(k)->NeedsRedraw()) << k;
        // The selector itself takes no clicks: a press in the gap reaches nothing.
        Press(arp.right + 2, arp.top + 5);
        EXPECT_EQ(changes.size(), 3u);
        Release(arp.right + 2, arp.top + 5);
        selector->visible = false;
        for (int k = 0; k < 3; ++k) selector->Button(k)->visible = false;
    }
}

TEST_F(BlockSelectorTest, HoverLightsTheCaption) {
    // Without this the moves below would not be reported as hovering.
    graphics->Graphics_EnableMouseOver();
    IKorvBlockSelector* selector = MakeSelector({36, 138, 316, 157});
    const IRECT r = selector->Button(1)->drawRect;
    // The row is 20 high, so bottom - top is 19 and the caption area starts 19 pixels in, past the
    // LED, which ends at 16.
    const IRECT text{r.left + 19, r.top + 1, r.right - 1, r.bottom - 1};
    PaintAll();
    EXPECT_EQ(CountNear(text, kCaptionLit, 4), 0);
    MoveTo(r.left + 30, r.top + 5);
    EXPECT_TRUE(selector->Button(1)->Hovered());
    // Paints only what is marked, so the lit caption also shows that hovering marked the button
    // for redraw. Nothing is selected here: hovering alone lights the caption.
    PaintDirty();
    EXPECT_GT(CountNear(text, kCaptionLit, 30), 0);
    const IRECT next = selector->Button(2)->drawRect;
    // Moving straight onto the next button must end the hover of the one before it.
    MoveTo(next.left + 30, next.top + 5);
    EXPECT_FALSE(selector->Button(1)->Hovered());
    EXPECT_TRUE(selector->Button(2)->Hovered());
}

} // namespace
