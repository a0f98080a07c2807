/*
 * Tests a check box through its painted pixels and its three callbacks. The fixture answers the
 * box's reads from one variable and logs writes and right clicks without applying them, so what
 * the box reads changes only when a test assigns it. The drawing tests compare frame, mark and
 * caption at two scales and with a skin that has no corner radius; the input test follows presses
 * through to the logged calls.
 */
#include "controls/IKorvCheckBox.h"
#include "controls/SkinSlots.h"
#include "tests/controls/PixelScan.h"

#include "model/ParamNames.h"
#include <vector>

namespace {

constexpr uint32_t kClear = 0xFF000000u;
constexpr int kPanel = kGuiMainPanelColor;
constexpr uint32_t kInk = 0xFFB5C3E0u;    // slot 8
constexpr uint32_t kInkLit = 0xFFE8EDF2u; // slot 9

class CheckBoxTest : public PixelScanTest {
  protected:
    IKorvCheckBox* Make(IRECT r) {
        auto* box = Add(new IKorvCheckBox(
            nullptr, graphics.get(), kParamLatch, 1, 0, "latch", 1, 255, kPanel,
            [this](int p, int i, int v) {
                sets.push_back({p, i, v});
            },
            [this](int, int, bool*, int*) { return value; },
            [this](IRECT* rect, int p) {
                rightClicks.push_back({*rect, p});
            }));
        Place(box, r);
        return box;
    }
    std::vector<std::vector<int>> sets;
    std::vector<std::pair<IRECT, int>> rightClicks;
    // The set callback doesn't store into this, so a test that wants a toggle in the other
    // direction changes it first.
    int value = 1; // what the box's parameter reads
};

TEST_F(CheckBoxTest, FrameMarkAndCaptionAtScales1And2) {
    graphics->Graphics_EnableMouseOver();
    for (float scale : {1.0f, 2.0f}) {
        for (int checked : {0, 1}) {
            SCOPED_TRACE(testing::Message() << scale << " checked " << checked);
            SetScale(scale);
            value = checked;
            Clear(kClear);
            const IRECT r{S(100), S(100), S(199), S(115)};
            IKorvCheckBox* box = Make(r);
            if (checked) MoveTo(r.left + 3, r.top + 3); // the checked one is also hovered
            PaintDirty();
            const uint32_t frame = checked ? kInkLit : kInk;
            // The box is 13 design pixels wide with inclusive edges, so at scale 1 it runs from
            // column 100 to 100 + 13 - 1 = 112. Its height is that of the whole control.
            const int n = Gui().outlineWidth, boxRight = r.left + S(13) - 1, mid = (r.top + r.bottom) / 2;
            // The frame, full height, rounded (radius 2 s) with the panel colour outside it.
            for (int k = 0; k < n; ++k) {
                EXPECT_EQ(Pixel(r.left + k, mid), frame);
                EXPECT_EQ(Pixel(boxRight - k, mid), frame);
                EXPECT_EQ(Pixel((r.left + boxRight) / 2, r.bottom - k), frame);
            }
            EXPECT_EQ(Pixel(boxRight + 1, mid), Slot(kPanel));
            EXPECT_EQ(Pixel(r.right, r.top), Slot(kPanel));
            // The mark, inset by twice the outline width, in slot 8; the gap stays panel colour.
            const int o = 2 * n;
            EXPECT_EQ(Pixel(r.left + n, mid), Slot(kPanel));
            // The checked round is also hovered, so this shows that the mark keeps the normal ink
            // while the frame and the caption take the lit one.
            EXPECT_EQ(Pixel(r.left + o, mid), checked ? kInk : Slot(kPanel));
            EXPECT_EQ(Pixel((r.left + boxRight) / 2, mid), checked ? kInk : Slot(kPanel));
            EXPECT_EQ(Pixel(boxRight - o, mid), checked ? kInk : Slot(kPanel));
            EXPECT_EQ(Pixel(boxRight - o + 1, mid), Slot(kPanel));
            // The caption from [5] right of the box, in the frame's colour.
            const IRECT ink = InkBounds({boxRight + 1, r.top, r.right, r.bottom}, {Slot(kPanel)});
            EXPECT_GE(ink.left, boxRight + S(5));
            EXPECT_LE(ink.left, boxRight + S(5) + 2);
            EXPECT_GT(CountNear(ink, frame, 24), 0);
            if (checked) SaveRender(scale == 1.0f ? "check-box-1" : "check-box-2");
            // Moves the pointer off before the next, unchecked box appears in this place and is
            // expected in its normal colours.
            MoveTo(S(600), S(600));
            box->SetShown(false, false);
        }
    }
}

TEST_F(CheckBoxTest, WithoutARadiusTheFrameIsSquare) {
    // Replaces only the radius; colours and flags still come from the fixture's skin, so the
    // expected ink stays the same.
    InstallSkin({.colour = [this](int slot) { return skins.GetColour(slot); },
                 .flag = [this](int slot) { return skins.GetFlag(slot); },
                 .radius = [](int) { return 0.0f; }});
    Clear(kClear);
    Make({100, 100, 199, 115});
    PaintDirty();
    // Opposite corners of the box, at (100, 100) and (112, 115), have to be pure ink, which a
    // rounded corner would not give.
    EXPECT_EQ(Pixel(100, 100), kInk);
    EXPECT_EQ(Pixel(112, 115), kInk);
    EXPECT_TRUE(AllColour({102, 102, 110, 113}, kInk));
}

TEST_F(CheckBoxTest, AClickTogglesAndARightPressAsksForTheMenu) {
    Make({100, 100, 199, 115});
    // The box writes the opposite of what it reads: reading 1 logs a 0, then reading 0 logs a 1.
    for (int reads : {1, 0}) {
        value = reads;
        Press(105, 105);
        Release(105, 105);
    }
    RightPress(105, 105);
    RightRelease(105, 105);
    EXPECT_EQ(sets, (std::vector<std::vector<int>>{{kParamLatch, -1, 0}, {kParamLatch, -1, 1}}));
    ASSERT_EQ(rightClicks.size(), 1u);
    EXPECT_EQ(rightClicks[0].first, (IRECT{100, 100, 199, 115}));
    EXPECT_EQ(rightClicks[0].second, kParamLatch);
    // A double click is a second press: the box toggles again.
    sets.clear();
    // The log was cleared, so the one entry belongs to the double click alone, without the first
    // press that would precede it in real use.
    DoubleClick(105, 105);
    Release(105, 105);
    EXPECT_EQ(sets.size(), 1u);
}

} // namespace
