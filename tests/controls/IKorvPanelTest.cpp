#include "controls/IKorvPanel.h"
#include "controls/SkinSlots.h"
#include "tests/controls/PixelScan.h"

#include <vector>

namespace {

constexpr uint32_t kClear = 0xFF123456u;
constexpr uint32_t kBorder = 0xFF7D92B0u; // slot 101
constexpr uint32_t kCorner = 0xFF010101u; // slot 100
constexpr uint32_t kHeader = 0xFF16254Du; // slot 103
constexpr uint32_t kLogo = 0xFFE8EDF2u;   // slot 9

class PanelTest : public PixelScanTest {
  protected:
    // Runs of exactly the colour along row y between x0 and x1.
    std::vector<std::pair<int, int>> RunsOf(int y, int x0, int x1, uint32_t colour) const {
        std::vector<std::pair<int, int>> runs;
        for (int x = x0; x <= x1; ++x) {
            if (Pixel(x, y) != colour) continue;
            if (!runs.empty() && runs.back().second == x - 1)
                runs.back().second = x;
            else
                runs.push_back({x, x});
        }
        return runs;
    }
};

TEST_F(PanelTest, APanelHasItsBorderFillAndWindowColouredCorners) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        SetScale(scale);
        Clear(kClear);
        auto* panel = Add(new IKorvPanel(nullptr, graphics.get(), kPanelPlain, kGuiMainPanelColor));
        const IRECT r{S(20), S(30), S(300), S(200)};
        Place(panel, r);
        PaintDirty();
        const int n = Gui().outlineWidth, mid = (r.top + r.bottom) / 2;
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(Pixel(r.left + k, mid), kBorder);
            EXPECT_EQ(Pixel(r.right - k, mid), kBorder);
            EXPECT_EQ(Pixel((r.left + r.right) / 2, r.top + k), kBorder);
            EXPECT_EQ(Pixel((r.left + r.right) / 2, r.bottom - k), kBorder);
        }
        EXPECT_EQ(Pixel(r.left + n, mid), Slot(kGuiMainPanelColor));
        // Radius 3 s: the outermost corner pixel lies beyond the rounding.
        EXPECT_EQ(Pixel(r.left, r.top), kCorner);
        EXPECT_EQ(Pixel(r.right, r.bottom), kCorner);
        EXPECT_EQ(Pixel(r.left - 1, r.top), kClear);
        EXPECT_EQ(Panel_GetId(panel), 105);
        panel->SetShown(false, false);
    }
}

// The logo: the title with three rules on each side, the subtitle, and the version text.
TEST_F(PanelTest, TheHeaderPanelDrawsTheLogoRules) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        SetScale(scale);
        Clear(kClear);
        auto* panel = Add(new IKorvPanel(nullptr, graphics.get(), kPanelLogo, kGuiTopPanelColor));
        const IRECT r{S(10), S(10), S(560), S(80)};
        Place(panel, r);
        PaintDirty();
        SaveRender(scale == 1.0f ? "logo-panel-1" : "logo-panel-2");
        const int y0 = r.top + S(10), h = Gui().logoInk.height;
        const int full = S(90) + 1, shortened = S(90) - S(10) + 1;
        const std::vector<std::pair<int, int>> middle = RunsOf(y0 + h / 2, r.left + 2, r.right - 2, kLogo);
        // The middle row: the left rule, the title's ink crossing it, the right rule.
        ASSERT_GE(middle.size(), 2u);
        const auto left = middle.front(), right = middle.back();
        EXPECT_EQ(left.second - left.first + 1, full);
        EXPECT_EQ(right.second - right.first + 1, full);
        // Each rule keeps a gap of [5] to the title's measured extent, which starts at or
        // just before its ink.
        const IRECT ink = InkBounds({left.second + 1, y0, right.first - 1, y0 + h - 1}, {kHeader});
        EXPECT_GE(ink.left - left.second, S(5));
        EXPECT_LE(ink.left - left.second, S(5) + 3);
        EXPECT_GE(right.first - ink.right, S(5));
        EXPECT_LE(right.first - ink.right, S(5) + 4);
        // The first and last ink rows: the same rules, shortened on their outer ends.
        for (int y : {y0 + 1, y0 + h - 1}) {
            const auto rows = RunsOf(y, r.left + 2, r.right - 2, kLogo);
            ASSERT_GE(rows.size(), 2u);
            EXPECT_EQ(rows.front(), std::make_pair(left.second - shortened + 1, left.second));
            EXPECT_EQ(rows.back(), std::make_pair(right.first, right.first + shortened - 1));
        }
        // The title's ink lies between the rows the logo ink box gives.
        EXPECT_EQ(ink.top, y0);
        // The subtitle and the version below the rules, the version in slot 8, right-aligned
        // at the end of the shortened right rules.
        const IRECT below{r.left + 2, y0 + h + S(6) - 1, r.right - 2, r.bottom - 2};
        EXPECT_GT(CountNear(below, kLogo, 16), 0);
        const IRECT version =
            InkBounds({right.first, below.top, right.first + shortened + S(20), below.bottom - 2}, {kHeader});
        EXPECT_GT(CountNear(version, 0xFFB5C3E0u, 24), 0);
        EXPECT_LE(version.right, right.first + shortened - 1);
        EXPECT_GE(version.right, right.first + shortened - 4);
        panel->SetShown(false, false);
    }
}

} // namespace
