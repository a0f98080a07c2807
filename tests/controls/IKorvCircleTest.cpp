#include "controls/IKorvCircle.h"
#include "controls/SkinSlots.h"
#include "tests/controls/PixelScan.h"

#include <vector>

namespace {

constexpr uint32_t kClear = 0xFF000000u;
constexpr uint32_t kInk = 0xFFB5C3E0u;       // slot 8
constexpr int kPanel = kGuiChainsPanelColor; // #02061C

TEST_F(PixelScanTest, AVariationDotIsARingOrFilledAtScales1And2) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        SetScale(scale);
        graphics->pageMask = 32;
        Clear(kClear);
        auto* ring = Add(new IKorvCircle(nullptr, graphics.get(), kPanel));
        auto* dot = Add(new IKorvCircle(nullptr, graphics.get(), kPanel));
        // 9 design pixels across: centre at 4 s, radius 4.5 s.
        const int d = S(9) - 1;
        Place(ring, {S(100), S(100), S(100) + d, S(100) + d});
        Place(dot, {S(120), S(100), S(120) + d, S(100) + d});
        Circle_SetFilled(dot, true);
        PaintDirty();
        const int cy = S(100) + d / 2;
        // The square's corners take the panel colour; the centre of the ring too.
        EXPECT_EQ(Pixel(S(100), S(100)), Slot(kPanel));
        EXPECT_EQ(Pixel(S(100) + d / 2, cy), Slot(kPanel));
        EXPECT_EQ(Pixel(S(120) + d / 2, cy), kInk);
        // The ring's top row at the centre column is (all but) a full ring pixel: the distance
        // there is r - 0.5 at both scales; the ring is s wide.
        EXPECT_EQ(CountNear({S(100) + d / 2, S(100), S(100) + d / 2, S(100)}, kInk, 8), 1);
        EXPECT_EQ(Pixel(S(100) + d / 2, S(100) + int(scale) + 1), Slot(kPanel));
        HideAll();
    }
}

TEST_F(PixelScanTest, ADotReportsItsVariationForEitherButton) {
    graphics->pageMask = 32;
    std::vector<std::vector<int>> sets;
    auto* dot = Add(new IKorvCircle(nullptr, graphics.get(), kPanel, [&](int p, int i, int v) {
        sets.push_back({p, i, v});
    }));
    Place(dot, {100, 100, 108, 108});
    Circle_SetClickValue(dot, 1);
    Press(104, 104);
    Release(104, 104);
    RightPress(104, 104);
    RightRelease(104, 104);
    EXPECT_EQ(sets, (std::vector<std::vector<int>>{{13, -1, 1}, {13, -1, 1}}));
    // Marked dirty only when the fill changes.
    PaintDirty();
    Circle_SetFilled(dot, false);
    EXPECT_FALSE(dot->NeedsRedraw());
    Circle_SetFilled(dot, true);
    EXPECT_TRUE(dot->NeedsRedraw());
}

} // namespace
