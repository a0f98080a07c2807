#include "controls/IKorvArrow.h"
#include "controls/SkinSlots.h"
#include "tests/controls/PixelScan.h"

namespace {

constexpr uint32_t kClear = 0xFF000000u;
constexpr uint32_t kInk = 0xFFB5C3E0u; // slot 8
constexpr int kPanel = kGuiChainsPanelColor;

class ArrowTest : public PixelScanTest {
  protected:
    IKorvArrow* Make(int direction, IRECT r) {
        auto* arrow = Add(new IKorvArrow(nullptr, graphics.get(), 1, 255, kPanel, direction));
        Place(arrow, r);
        return arrow;
    }
    // Every pixel of the head that points right at (x, y) for lines t thick: the two arms of
    // 3t steps, each step a run of t pixels.
    void ExpectHeadRight(int x, int y, int t) {
        for (int k = 1; k <= 3 * t; ++k)
            for (int j = 0; j < t; ++j) {
                EXPECT_EQ(Pixel(x - k, y - k + j), kInk) << k << " " << j;
                EXPECT_EQ(Pixel(x - k, y + k + j), kInk) << k << " " << j;
            }
        EXPECT_NE(Pixel(x - 3 * t - 1, y - 3 * t - 1), kInk);
    }
};

TEST_F(ArrowTest, StraightAndLArrowsAtScales1And2) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        SetScale(scale);
        Clear(kClear);
        const int t = int(scale), c = int(3 * scale);
        const IRECT straight{S(100), S(100), S(150), S(110)};
        const IRECT up{S(200), S(100), S(250), S(130)};
        const IRECT right{S(300), S(100), S(350), S(130)};
        Make(kArrowRight, straight);
        Make(kArrowUp, up);
        Make(kArrowRightL, right);
        PaintDirty();
        SaveRender(scale == 1.0f ? "arrows-1" : "arrows-2");
        // Direction 2: t rows from the top, across the whole width, head at the top right.
        for (int k = 0; k < t; ++k)
            EXPECT_TRUE(AllColour({straight.left, straight.top + k, straight.right, straight.top + k}, kInk));
        EXPECT_NE(Pixel(straight.left, straight.top + t), kInk);
        ExpectHeadRight(straight.right, straight.top, t);
        // Direction 0: up the left edge to the top, along the bottom from the corner's end.
        for (const IRECT& r : {up, right}) {
            for (int k = 0; k < t; ++k) {
                EXPECT_TRUE(AllColour({r.left + k, r.top, r.left + k, r.bottom - c}, kInk));
                EXPECT_TRUE(AllColour({r.left + c, r.bottom - k, r.right, r.bottom - k}, kInk));
            }
            // The rounded corner leaves the rectangle's own corner to the panel colour.
            EXPECT_EQ(Pixel(r.left, r.bottom), Slot(kPanel));
        }
        // The up head: arms down and out from the tip at the top left.
        for (int k = 1; k <= 3 * t; ++k)
            for (int j = 0; j < t; ++j) {
                EXPECT_EQ(Pixel(up.left - k + j, up.top + k), kInk);
                EXPECT_EQ(Pixel(up.left + k + j, up.top + k), kInk);
            }
        // Direction 1: the head at the end of the bottom line.
        ExpectHeadRight(right.right, right.bottom - t + 1, t);
        HideAll();
    }
}

TEST_F(ArrowTest, TheStepArrowClimbsInTheMiddle) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        SetScale(scale);
        Clear(kClear);
        const IRECT r{S(100), S(100), S(150), S(130)};
        Make(kArrowRightStep, r);
        PaintDirty();
        const int t = int(scale), c = int(3 * scale), m = (r.left + r.right) / 2;
        for (int k = 0; k < t; ++k) {
            EXPECT_TRUE(AllColour({r.left, r.bottom - k, m - c, r.bottom - k}, kInk));
            EXPECT_TRUE(AllColour({m + k, r.top + c + 1, m + k, r.bottom - c + 1}, kInk));
            EXPECT_TRUE(AllColour({m + c, r.top + k, r.right, r.top + k}, kInk));
        }
        EXPECT_EQ(Pixel(m + t, r.top + r.DrawHeight() / 2), kClear);
        ExpectHeadRight(r.right, r.top, t);
        HideAll();
    }
}

// Below scale 1 the lines are 0 pixels thick: only the arcs' anti-aliased edges remain.
TEST_F(ArrowTest, AtThreeQuartersScaleOnlyTheArcsShow) {
    SetScale(0.75f);
    Clear(kClear);
    const IRECT r{100, 100, 140, 120};
    Make(kArrowUp, r);
    PaintDirty();
    EXPECT_EQ(Count({r.left - 5, r.top - 5, r.right + 5, r.bottom + 5}, kInk), 0);
    // What is drawn lies in the corner arc's square around (left + 2, bottom - 2).
    const IRECT drawn = InkBounds({r.left - 5, r.top - 5, r.right + 5, r.bottom + 5}, {kClear, Slot(kPanel)});
    ASSERT_GE(drawn.left, 0);
    EXPECT_GE(drawn.left, r.left - 1);
    EXPECT_LE(drawn.right, r.left + 5);
    EXPECT_GE(drawn.top, r.bottom - 5);
}

} // namespace
