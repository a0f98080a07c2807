#include "controls/IKorvLEDButtonBar.h"
#include "tests/controls/PixelScan.h"

#include <utility>
#include <vector>

namespace {

constexpr uint32_t kMarker = 0xFF404040u;
constexpr uint32_t kFill = 0xFF01061Cu;    // bar_FillColor
constexpr uint32_t kBorder = 0xFF7D92B0u;  // gui_OutlineColor
constexpr uint32_t kTextSel = 0xFFE8EDF2u; // box_LabelFontColorSel
constexpr uint32_t kText = 0xFFB5C3E0u;    // box_LabelFontColorNrm
constexpr int kActiveInstance = 1;         // the only instance the active callback reports

class InstanceBarTest : public PixelScanTest {
  protected:
    // The editor's instance bar: [36] pitch, gap 2, placed at 514, 39 (286 × 28) design pixels.
    IKorvLEDButtonBar* MakeBar() {
        auto* bar = Add(new IKorvLEDButtonBar(
            nullptr, graphics.get(), 40, [](int instance) { return instance == kActiveInstance ? 1 : 0; },
            [this](int instance) { selects.push_back(instance); },
            [this](IRECT* rect, int instance) {
                menus.push_back({*rect, instance});
            }));
        bar->pitch = S(36);
        Place(bar, {S(514), S(39), S(514) + S(286) - 1, S(39) + S(28) - 1});
        return bar;
    }

    std::vector<int> selects;
    std::vector<std::pair<IRECT, int>> menus;
};

struct StripePx {
    int x, y;
    uint32_t selected, active, off; // button 0 selected, button 1 active, button 2 neither
};
struct StripeCase {
    float scale;
    int pitch;
    IRECT stripe; // of button 0: x0, y0, x1, y1
    std::vector<StripePx> pixels;
};
// Worked out with a separate script: o = 3 outline widths, the stripe's rows from the bottom
// less o up by a fifth of the height, t = |dx| / |mx - x0| × |dy| / |my - y0| from inner to
// outer (half lit: each colour half way to its lit one, #80C05B and #597A05).
const StripeCase kStripeCases[] = {
    {1.0f,
     36,
     {517, 58, 544, 63},
     {{530, 58, 0xFFFFFF75u, 0xFF80C05Bu, 0xFF008040u},
      {517, 58, 0xFFB2C60Bu, 0xFF5A7B06u, 0xFF003001u},
      {544, 63, 0xFFB2C60Bu, 0xFF5A7B06u, 0xFF003001u},
      {523, 59, 0xFFEBF059u, 0xFF76AE45u, 0xFF006B30u},
      {520, 62, 0xFFC4D324u, 0xFF638B1Au, 0xFF004310u}}},
    {2.0f,
     72,
     {1034, 116, 1091, 127},
     {{1062, 116, 0xFFFFFF75u, 0xFF80C05Bu, 0xFF008040u},
      {1034, 116, 0xFFB2C60Bu, 0xFF5A7B06u, 0xFF003001u},
      {1091, 127, 0xFFB2C60Bu, 0xFF5A7B06u, 0xFF003001u},
      {1050, 118, 0xFFECF15Au, 0xFF77AF46u, 0xFF006C31u},
      {1040, 125, 0xFFCFDC33u, 0xFF689526u, 0xFF004E19u}}},
};

TEST_F(InstanceBarTest, StripesShowTheSelectedActiveAndIdleInstances) {
    for (const StripeCase& c : kStripeCases) {
        SCOPED_TRACE(c.scale);
        SetScale(c.scale);
        IKorvLEDButtonBar* bar = MakeBar();
        EXPECT_EQ(bar->Button(0)->drawRect, (IRECT{S(514), S(39), S(514) + c.pitch - 3, S(39) + S(28) - 1}));
        Clear(kMarker);
        PaintAll();
        for (const StripePx& p : c.pixels) {
            EXPECT_EQ(Pixel(p.x, p.y), p.selected) << p.x << "," << p.y;
            EXPECT_EQ(Pixel(p.x + c.pitch, p.y), p.active) << p.x << "," << p.y;
            EXPECT_EQ(Pixel(p.x + 2 * c.pitch, p.y), p.off) << p.x << "," << p.y;
        }
        // Around the stripe the button's fill, on top its border; the gap is left alone.
        const IRECT& s = c.stripe;
        EXPECT_EQ(Pixel(s.left - 1, s.bottom), kFill);
        EXPECT_EQ(Pixel(s.right + 1, s.top), kFill);
        EXPECT_EQ(Pixel(s.left, s.bottom + 1), kFill);
        EXPECT_EQ(Pixel(s.left + 3, bar->drawRect.top), kBorder);
        EXPECT_EQ(Pixel(bar->Button(0)->drawRect.right + 1, s.top), kMarker);
        // The numbers above the stripe, the selected one in its own colour.
        for (int k : {0, 1}) {
            const IRECT& b = bar->Button(k)->drawRect;
            EXPECT_GT(CountNear({b.left, b.top, b.right, s.top - 1}, k == 0 ? kTextSel : kText, 40), 0) << k;
            EXPECT_EQ(CountNear({b.left, b.top, b.right, s.top - 1}, k == 0 ? kText : kTextSel, 8), 0) << k;
        }
        SaveRender(c.scale == 1.0f ? "instance-bar-1" : "instance-bar-2");
        bar->visible = false;
    }
}

TEST_F(InstanceBarTest, SoloMarkReplacesTheNumberOfOneButton) {
    IKorvLEDButtonBar* bar = MakeBar();
    LEDButtonBar_SetSoloMark(bar, 0);
    EXPECT_TRUE(bar->NeedsRedraw());
    Clear(kMarker);
    PaintAll();
    const IRECT b = bar->Button(0)->drawRect;
    const IRECT number{b.left + 2, b.top + 2, b.right - 2, b.top + 18}; // inside the border
    const IRECT solo = InkBounds(number, {kFill, kBorder, kMarker});
    LEDButtonBar_SetSoloMark(bar, -1);
    PaintAll();
    const IRECT one = InkBounds(number, {kFill, kBorder, kMarker});
    EXPECT_GT(solo.right - solo.left, one.right - one.left + 8); // "[S]" is far wider than "1"
    for (int k = 0; k < IKorvLEDButtonBar::kButtons; ++k) EXPECT_FALSE(bar->Button(k)->soloMark);
    LEDButtonBar_SetSoloMark(bar, 3);
    for (int k = 0; k < IKorvLEDButtonBar::kButtons; ++k) EXPECT_EQ(bar->Button(k)->soloMark, k == 3);
    PaintAll();
    SaveRender("instance-bar-solo-1");
}

TEST_F(InstanceBarTest, LeftPressSelectsRightPressOpensTheMenuAndTheGapDoesNothing) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        SetScale(scale);
        IKorvLEDButtonBar* bar = MakeBar();
        selects.clear();
        menus.clear();
        const IRECT b3 = bar->Button(3)->drawRect;
        Press(b3.left + 2, b3.top + 2);
        Release(b3.left + 2, b3.top + 2);
        RightPress(b3.right - 1, b3.bottom - 1);
        RightRelease(b3.right - 1, b3.bottom - 1);
        EXPECT_EQ(selects, std::vector<int>{3});
        ASSERT_EQ(menus.size(), 1u);
        EXPECT_EQ(menus[0].first, b3);
        EXPECT_EQ(menus[0].second, 3);
        // The two gap columns after button 3, and the last column of the button (outside by
        // the hit test).
        for (int x : {b3.right + 1, b3.right + 2, b3.right}) {
            Press(x, b3.top + 5);
            Release(x, b3.top + 5);
            RightPress(x, b3.top + 5);
            RightRelease(x, b3.top + 5);
        }
        EXPECT_EQ(selects.size(), 1u);
        EXPECT_EQ(menus.size(), 1u);
        bar->visible = false;
    }
}

TEST_F(InstanceBarTest, ButtonsTooSmallForAStripeDrawSafely) {
    // Four rows: the stripe is one row, so its row distance has nothing to divide by; it then
    // shows the inner colour all along.
    auto* bar = Add(new IKorvLEDButtonBar(nullptr, graphics.get(), 40, {}, {}, {}));
    Place(bar, {100, 100, 419, 103});
    Clear(kMarker);
    PaintAll();
    for (int x = 103; x <= 134; ++x) EXPECT_EQ(Pixel(x, 100), 0xFFFFFF75u) << x;
    // Zero and negative pitches, a one-pixel bar, one at the window's corner.
    const struct {
        int pitch, gap;
        IRECT rect;
    } cases[] = {
        {0, 0, {200, 200, 200, 200}},
        {1, 2, {200, 200, 260, 230}},
        {-5, 2, {10, 10, 60, 30}},
        {40,
         2,
         {graphics->Width() - 3, graphics->Height() - 3, graphics->Width() + 300, graphics->Height() + 20}}};
    for (const auto& c : cases) {
        auto* b = Add(new IKorvLEDButtonBar(nullptr, graphics.get(), 40, {}, {}, {}));
        b->pitch = c.pitch;
        b->gap = c.gap;
        Place(b, c.rect);
    }
    PaintAll();
    Press(200, 200);
    RightPress(205, 205);
    EXPECT_TRUE(selects.empty());
}

} // namespace
