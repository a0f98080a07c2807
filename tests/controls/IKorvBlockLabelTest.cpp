#include "controls/IKorvBlockLabel.h"
#include "tests/controls/PixelScan.h"

namespace {

constexpr uint32_t kClear = 0xFF000000u;
constexpr uint32_t kFill = 0xFF081131u;  // slot 104
constexpr uint32_t kTitle = 0xFFD9E1A1u; // slot 102

TEST_F(PixelScanTest, ABlockLabelDrawsItsTitleBetweenTwoRules) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        SetScale(scale);
        Clear(kClear);
        auto* heading = Add(new IKorvBlockLabel(nullptr, graphics.get(), 1, 255, "ARP / MAIN"));
        const IRECT r{S(20), S(100), S(270), S(110)};
        Place(heading, r);
        PaintDirty();
        EXPECT_EQ(Pixel(r.left, r.top), kFill);
        EXPECT_EQ(Pixel(r.right, r.bottom), kFill);
        const int y = r.top + (r.bottom - r.top) / 2;
        // Both rules reach from the ends inward, equally long, and stop about 5 s² before the
        // title's ink (the gap is measured from the title's advance box).
        int leftEnd = r.left, rightStart = r.right;
        while (Pixel(leftEnd + 1, y) == kTitle) ++leftEnd;
        while (Pixel(rightStart - 1, y) == kTitle) --rightStart;
        EXPECT_EQ(Pixel(r.left, y), kTitle);
        EXPECT_EQ(leftEnd - r.left, r.right - rightStart);
        const IRECT ink = InkBounds({leftEnd + 1, r.top, rightStart - 1, r.top + S(14)}, {kFill, kClear});
        const double gap = 5.0 * scale * scale;
        EXPECT_GE(ink.left - leftEnd, gap - 1);
        EXPECT_LE(ink.left - leftEnd, gap + 3);
        EXPECT_GT(CountNear(ink, kTitle, 24), 0);
        // Drawn from the rectangle's top, the title reaches below the 11-pixel heading.
        EXPECT_GT(ink.bottom, r.bottom);
        // A heading takes no mouse: the press goes to nothing.
        EXPECT_EQ(graphics->FindControlAt(r.left + 5, r.top + 5), -1);
        heading->SetShown(false, false);
    }
}

} // namespace
