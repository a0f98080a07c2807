/*
 * Checks the sizes that ApplyGuiScale derives from a scale factor and the ink boxes that are
 * measured from the fonts. The fixture joins a headless window, a graphics object and a
 * GuiScaleState that points to the graphics, so real text can be measured without a screen. Most
 * tests apply a factor to that one state and read its fields afterwards. GuiScaleFactor covers the
 * step before this, turning a scale index into a factor, and the tests also chain the two.
 */
#include "controls/GuiMetrics.h"
#include "framework/IGraphicsWin.h"
#include "platform/PlatformWindow.h"
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class GuiMetricsTest : public testing::Test {
  protected:
    GuiMetricsTest() { gui.graphicsRef = &graphics; }
    PlatformWindow window{std::make_unique<HeadlessBackend>(KORVEL_FONTS_DIR)};
    // Takes the address of window, so window has to be declared above it: members are built in
    // this order and destroyed in reverse.
    IGraphicsWin graphics{nullptr, 964, 671, &window};
    GuiScaleState gui;
};

TEST_F(GuiMetricsTest, SizesAndBandsAtTheFixedScales) {
    struct Case {
        float factor;
        int scaleIndex, base, value, box, boxOutlined, zone, button, small, large, tiny, logo;
        int outline, outline2, mark, width, height;
    };
    // Window sizes are rounded to the nearest pixel: 671 × 1.25 = 838.75 gives 839, and 671 × 1.5
    // = 1006.5 gives 1007.
    const Case cases[] = {
        {1.0f, 0, 14, 14, 16, 20, 13, 14, 12, 16, 11, 30, 1, 1, 9, 964, 671},
        {1.25f, 1, 16, 17, 19, 25, 15, 17, 15, 20, 13, 37, 1, 2, 11, 1205, 839},
        {1.5f, 2, 19, 21, 22, 28, 19, 21, 18, 24, 16, 45, 1, 2, 13, 1446, 1007},
        {2.0f, 4, 26, 28, 29, 37, 25, 28, 24, 32, 22, 60, 2, 2, 17, 1928, 1342},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        ApplyGuiScale(gui, c.factor, false);
        EXPECT_FLOAT_EQ(gui.scale, c.factor);
        EXPECT_EQ(gui.scaleIndex, c.scaleIndex);
        EXPECT_EQ(gui.baseSize, c.base);
        EXPECT_EQ(gui.valueSize, c.value);
        EXPECT_EQ(gui.boxHeight, c.box);
        EXPECT_EQ(gui.boxHeightOutlined, c.boxOutlined);
        EXPECT_EQ(gui.zoneWidth, c.zone);
        EXPECT_EQ(gui.buttonSize, c.button);
        EXPECT_EQ(gui.mediumSize, c.button);
        EXPECT_EQ(gui.titleSize, c.button);
        EXPECT_EQ(gui.smallSize, c.small);
        EXPECT_EQ(gui.largeSize, c.large);
        EXPECT_EQ(gui.tinySize, c.tiny);
        EXPECT_EQ(gui.logoSize, c.logo);
        EXPECT_EQ(gui.outlineWidth, c.outline);
        EXPECT_EQ(gui.outlineWidth2, c.outline2);
        EXPECT_EQ(gui.markSize, c.mark);
        EXPECT_EQ(gui.windowWidth, c.width);
        EXPECT_EQ(gui.windowHeight, c.height);
    }
}

TEST_F(GuiMetricsTest, AFactorFromTheSystemDpiKeepsIndexMinus3AndTheFullBoxHeight) {
    // The flag changes two results against the 1.5 row of the table above: the index is -3, not 2,
    // and the box is 24 high, not 22. The mark stays at 13.
    ApplyGuiScale(gui, 1.5f, true);
    EXPECT_EQ(gui.scaleIndex, -3);
    EXPECT_EQ(gui.boxHeight, 24);
    EXPECT_EQ(gui.markSize, 13);
}

TEST_F(GuiMetricsTest, FactorsOfTheGuiScaleIndexes) {
    const float factors[] = {0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.5f, 3.0f, 3.0f, 3.0f};
    // The table starts at index -2, hence the + 2. Indexes 6, 7 and 8 all give 3.0, and indexes
    // outside the known ones fall back to 1.0 in the next loop.
    for (int index = -2; index <= 8; ++index) EXPECT_FLOAT_EQ(GuiScaleFactor(gui, index), factors[index + 2]);
    for (int index : {-4, 9, 1000}) EXPECT_FLOAT_EQ(GuiScaleFactor(gui, index), 1.0f);
    static_cast<HeadlessBackend&>(window.Backend()).dpiScale = 1.25f;
    // Index -3 has no fixed factor: it takes the DPI scale that the window's backend reports.
    EXPECT_FLOAT_EQ(GuiScaleFactor(gui, -3), 1.25f);
    // The index does not survive the round trip. Index 8 gives the factor 3.0, and for that factor
    // ApplyGuiScale stores 6, the first index that stands for it.
    ApplyGuiScale(gui, GuiScaleFactor(gui, 8), false);
    EXPECT_EQ(gui.scaleIndex, 6);
    EXPECT_EQ(gui.markSize, 27);
}

TEST_F(GuiMetricsTest, FactorsOutsideFiftyToFourHundredPercentAreBroughtIntoRange) {
    const struct {
        float factor;
        float scale;
        int width, height;
    } cases[] = {
        {0.0f, 0.5f, 482, 336},      {-3.0f, 0.5f, 482, 336},      {0.01f, 0.5f, 482, 336},
        {1000.0f, 4.0f, 3856, 2684}, {INFINITY, 4.0f, 3856, 2684}, {NAN, 1.0f, 964, 671},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        ApplyGuiScale(gui, c.factor, false);
        EXPECT_FLOAT_EQ(gui.scale, c.scale);
        EXPECT_EQ(gui.windowWidth, c.width);
        EXPECT_EQ(gui.windowHeight, c.height);
        // At half scale the smallest sizes must still not shrink to nothing.
        EXPECT_GT(gui.tinySize, 0);
        EXPECT_GT(gui.zoneWidth, 0);
    }
}

TEST_F(GuiMetricsTest, InkBoxesOfTheFacesAtEveryScale) {
    for (float s : {0.5f, 1.0f, 1.25f, 2.0f, 4.0f}) {
        SCOPED_TRACE(s);
        ApplyGuiScale(gui, s, false);
        for (const InkBox& ink :
             {gui.baseInk, gui.baseInkSmallLetters, gui.valueInk, gui.buttonInk, gui.mediumInk, gui.titleInk,
              gui.smallInk, gui.largeInk, gui.tinyInk, gui.logoInk}) {
            // A top or height of -1 would mean that no ink was found, so these two checks also
            // show that every face was loaded and drew something.
            EXPECT_GE(ink.top, 0);
            EXPECT_GT(ink.height, 0);
        }
        // Small letters sit lower and are shorter than capitals with descenders.
        EXPECT_LT(gui.baseInkSmallLetters.height, gui.baseInk.height);
        EXPECT_GT(gui.baseInkSmallLetters.top, gui.baseInk.top);
        // Capitals fill most of their cell but stay inside it.
        EXPECT_LE(gui.valueInk.top + gui.valueInk.height, gui.valueSize);
        EXPECT_GT(gui.logoInk.height, gui.logoSize / 2);
    }
}

TEST_F(GuiMetricsTest, InkBoxOfAnEmptyTextOrWithoutAFontIsNotFound) {
    ITextStyle style;
    style.face = "Oxanium Bold";
    style.size = 14;
    const InkBox empty = MeasureInkBox(graphics, style, "");
    EXPECT_EQ(empty.top, -1);
    EXPECT_EQ(empty.height, -1);
    // Without graphics no text can be measured, so the ink boxes report -1. The sizes depend on
    // the factor alone and still come out, with the usual 16 for the box at scale 1.
    gui.graphicsRef = nullptr;
    ApplyGuiScale(gui, 1.0f, false);
    EXPECT_EQ(gui.baseInk.height, -1);
    EXPECT_EQ(gui.boxHeight, 16);
}

} // namespace
