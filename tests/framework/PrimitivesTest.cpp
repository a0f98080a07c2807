/*
 * Draws primitives into the back buffer of an IGraphics and reads the pixels back. Each test
 * starts with Make, which sets the size and paints the buffer blue, so a pixel that is still blue
 * was left alone. Many expected colours are exact values on antialiased edges, where the distance
 * from the radius decides the mix. Other tests pass huge, negative, NaN or inverted input and
 * check that drawing stays inside its bounds.
 */
#include "framework/IGraphics.h"

#include "Pictures.h"
#include "framework/ImagingKit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr uint32_t kBlue = 0xFF0000FFu; // what lies in the buffer before a primitive draws
// Components run alpha, red, green, blue.
const IArgb kWhite{255, 255, 255, 255};
const IArgb kBlack{255, 0, 0, 0};
const IArgb kGrey{255, 200, 200, 200};

class PrimitivesTest : public testing::Test {
  protected:
    void Make(int width, int height) {
        graphics.SetSize(width, height);
        Fill(graphics.BackBuffer(), kBlue);
    }
    uint32_t At(int x, int y) { return graphics.BackBuffer().At(x, y); }
    // Takes the legend by value so that blue can be added as '.'; emplace keeps an entry the
    // caller already gave for blue.
    std::vector<std::string> Pic(std::map<uint32_t, char> legend) {
        legend.emplace(kBlue, '.');
        return Picture(graphics.BackBuffer(), legend);
    }
    IGraphics graphics{nullptr, 1, 1};
};

TEST_F(PrimitivesTest, AntialiasedCircleBlendsItsEdgeAndWritesItsWholeSquare) {
    Make(6, 6);
    // The colour's weight is radius + 0.5 - distance. Distance 1 gives 0.5 and 200 * 0.5 = 100
    // (0x64); at (3,3), 1.5 - 1.414 = 0.086 gives 17 (0x11). No blue remains in these pixels, so
    // the mix is with the background passed in, not with the buffer.
    graphics.FillAntialiasedCircle(kGrey, kBlack, 2, 2, 1.0f);
    EXPECT_EQ(At(2, 2), 0xFFC8C8C8u);
    EXPECT_EQ(At(3, 2), 0xFF646464u); // on the radius: halfway to the background
    EXPECT_EQ(At(3, 3), 0xFF111111u); // d = 1.414
    EXPECT_EQ(At(0, 2), kBlue);       // outside the square floor(c - r) .. ceil(c + r)
    EXPECT_EQ(At(4, 2), kBlue);
}

TEST_F(PrimitivesTest, AntialiasedShapesAreClippedAndRefuseBadRadii) {
    Make(4, 4);
    graphics.FillAntialiasedCircle(kGrey, kBlack, 0, 0, 1.5f);
    EXPECT_EQ(At(0, 0), 0xFFC8C8C8u);
    // The first circle's square ends at column and row 2, so (3,3) is still blue and would reveal
    // a draw by these three calls.
    graphics.FillAntialiasedCircle(kWhite, kBlack, 3, 3, std::nanf(""));
    graphics.FillAntialiasedCircle(kWhite, kBlack, 3, 3, -4.0f);
    graphics.DrawAntialiasedRing(kWhite, kBlack, 3, 3, -1.0f, 2.0f);
    EXPECT_EQ(At(3, 3), kBlue);
    // A huge circle (a radius from a skin file) visits only the buffer's pixels.
    graphics.FillAntialiasedCircle(kWhite, kBlack, 2, 2, 1e9f);
    // Thickness equals radius, so there is no hole, and the pixels lie about 5e8 from the centre,
    // well inside the band.
    graphics.DrawAntialiasedRing(kGrey, kBlack, -5e8f, 7, 1e9f, 1e9f);
    // The buffer sits deep in the arc's hole, which an arc leaves alone, so the ring's grey
    // survives although the call returns true.
    EXPECT_TRUE(graphics.DrawAntialiasedArc(kGrey, kBlack, 2, 2, 1e9f, 3.0f, -180.0f, 180.0f));
    EXPECT_EQ(Pic({{kWhite.Pixel(), '#'}, {kGrey.Pixel(), 'g'}}),
              (std::vector<std::string>{"gggg", "gggg", "gggg", "gggg"}));
}

TEST_F(PrimitivesTest, RingBandsTakeTheAlphaOfTheColourTheyStartFrom) {
    Make(7, 7);
    const IArgb background{128, 0, 0, 0};
    // Each edge is a band one pixel wide around its radius: 2.7 to 3.7 outside, 1.6 to 2.6 inside.
    // At (6,3), distance 3 gives t = 0.3 and 200 * 0.7 = 140 (0x8C). At (5,3), distance 2 gives t
    // = 0.4 and 200 * 0.4 = 80 (0x50). Alpha is not mixed: the outer band keeps the ring's 0xFF,
    // the inner one the background's 0x80.
    graphics.DrawAntialiasedRing(kGrey, background, 3, 3, 3.2f, 1.1f); // inner radius 2.1
    EXPECT_EQ(At(6, 3), 0xFF8C8C8Cu);                                  // outer edge, t = 0.3
    EXPECT_EQ(At(5, 5), 0xFFAEAEAEu);                                  // outer edge, t = 0.128
    EXPECT_EQ(At(5, 3), 0x80505050u); // inner edge: background moved 0.4 toward the ring
    // Hole and corner are overwritten with the background, alpha included, not blended over the
    // blue.
    EXPECT_EQ(At(3, 3), 0x80000000u); // inside the hole
    EXPECT_EQ(At(6, 6), 0x80000000u); // corner of the square
}

TEST_F(PrimitivesTest, ArcWritesOnlyBetweenItsAnglesClockwiseFromUp) {
    Make(7, 7);
    EXPECT_FALSE(graphics.DrawAntialiasedArc(kWhite, kBlack, 3, 3, 3.3f, 3.3f, 90.0f, 90.0f));
    EXPECT_EQ(At(3, 0), kBlue);
    // The outer band starts at 3.3 - 0.5 = 2.8, so distance 3 gives t = 0.2 and 255 * 0.8 = 204
    // (0xCC). Both end angles belong to the arc.
    EXPECT_TRUE(graphics.DrawAntialiasedArc(kWhite, kBlack, 3, 3, 3.3f, 3.3f, 0.0f, 90.0f));
    EXPECT_EQ(At(3, 0), 0xFFCCCCCCu); // straight up, 0 degrees, on the outer edge
    EXPECT_EQ(At(6, 3), 0xFFCCCCCCu); // right, 90 degrees
    EXPECT_EQ(At(4, 2), kWhite.Pixel());
    EXPECT_EQ(At(3, 6), kBlue); // down, 180 degrees
    EXPECT_EQ(At(0, 3), kBlue); // left, -90 degrees
    EXPECT_EQ(At(3, 3), kBlue); // the centre counts as -90
    // Straight down counts as +180, while (2,6) lies at about -162 and so falls outside 170 to
    // 180.
    EXPECT_TRUE(graphics.DrawAntialiasedArc(kWhite, kBlack, 3, 3, 3.3f, 3.3f, 170.0f, 180.0f));
    EXPECT_EQ(At(3, 6), 0xFFCCCCCCu);
    EXPECT_EQ(At(2, 6), kBlue); // down-left is near -180, not +180
}

TEST_F(PrimitivesTest, RoundedBoxFillsItsCornersAndStaysInsideItsRectangle) {
    Make(8, 6);
    // Right and bottom are inclusive, so this rectangle covers all eight columns and six rows.
    graphics.FillRoundedBox(kWhite, {0, 0, 7, 5}, nullptr, 2, false);
    EXPECT_EQ(Pic({{kWhite.Pixel(), '#'}}), (std::vector<std::string>{"..####..", ".######.", "########",
                                                                      "########", ".######.", "..####.."}));
    struct Case {
        const char* name;
        int radius;
        IRECT rect;
    };
    const Case cases[] = {{"no radius", 0, {2, 1, 4, 3}},
                          {"negative radius", -7, {2, 1, 4, 3}},
                          {"huge radius", 1000000, {2, 1, 5, 4}},
                          {"inverted rectangle", 1, {5, 4, 2, 1}},
                          {"empty rectangle", 2, {0, 0, 0, 0}}};
    for (const Case& c : cases) {
        Make(8, 6);
        graphics.FillRoundedBox(kWhite, c.rect, nullptr, c.radius, true);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                // True at each pixel for the inverted rectangle, so nothing may be drawn there.
                // The empty one permits (0,0) but does not demand it.
                const bool outside =
                    x < c.rect.left || x > c.rect.right || y < c.rect.top || y > c.rect.bottom;
                EXPECT_TRUE(!outside || At(x, y) == kBlue) << c.name << " at " << x << "," << y;
            }
    }
    // The loop above would also pass if nothing were drawn, so this checks that both inclusive
    // corners are filled.
    Make(8, 6);
    graphics.FillRoundedBox(kWhite, {2, 1, 4, 3}, nullptr, 0, false);
    EXPECT_EQ(At(2, 1), kWhite.Pixel());
    EXPECT_EQ(At(4, 3), kWhite.Pixel());
}

TEST_F(PrimitivesTest, RoundedBoxDrawsWithTheBlendOfItsControl) {
    const IBlend greyed{0, 0.25f};
    const IBlend add{2, 1.0f};
    Make(4, 4);
    graphics.FillRoundedBox({255, 0, 100, 0}, {0, 0, 3, 3}, &greyed, 0, false);
    EXPECT_EQ(At(1, 1), KitBlendPixel(kBlue, 0xFF006400u, 0.25f, kKitCopyAlpha));
    // Drawn over the first box without a new Make, so the expected value nests two blends: green
    // rises from 0 to about 25, then gains 100.
    graphics.FillRoundedBox({255, 0, 100, 0}, {0, 0, 3, 3}, &add, 0, false);
    EXPECT_EQ(At(1, 1), KitBlendPixel(KitBlendPixel(kBlue, 0xFF006400u, 0.25f, kKitCopyAlpha), 0xFF006400u,
                                      1.0f, kKitAdd));
}

TEST_F(PrimitivesTest, BorderedBoxCornersBlendBetweenBorderFillAndCorner) {
    Make(8, 8);
    const IArgb fill{255, 100, 100, 100};
    // Corner pixels mix the colours passed in, not the blue buffer: k (0x61 = 97) lies between the
    // white border and the black corner colour, i (0x84 = 132) between the fill's 100 and the
    // border's 255.
    graphics.FillBoxWithBorder(kWhite, &fill, kBlack, {0, 0, 7, 7}, 1, 2.0f);
    const std::map<uint32_t, char> legend{{kWhite.Pixel(), '#'},
                                          {fill.Pixel(), 'f'},
                                          {0xFF616161u, 'k'},
                                          {0xFFEAEAEAu, 'e'},
                                          {0xFF848484u, 'i'}};
    EXPECT_EQ(Pic(legend), (std::vector<std::string>{"ke####ek", "eiffffie", "#ffffff#", "#ffffff#",
                                                     "#ffffff#", "#ffffff#", "eiffffie", "ke####ek"}));
}

TEST_F(PrimitivesTest, BorderedBoxNeverDrawsOutsideItsRectangle) {
    const IArgb fill{255, 100, 100, 100};
    // A radius below one half used to start the sides one pixel outside the box.
    for (float radius : {0.3f, -2.0f, 1e9f, std::nanf("")}) {
        // The box leaves a margin one pixel wide on all four sides, and the loops below check that
        // margin alone.
        Make(8, 6);
        graphics.FillBoxWithBorder(kWhite, &fill, kBlack, {1, 1, 6, 4}, 2, radius);
        graphics.FillBoxWithBorder(kWhite, nullptr, kBlack, {1, 1, 6, 4}, 100, radius);
        for (int x = 0; x < 8; ++x) EXPECT_EQ(At(x, 0), kBlue) << radius;
        for (int x = 0; x < 8; ++x) EXPECT_EQ(At(x, 5), kBlue) << radius;
        for (int y = 0; y < 6; ++y) EXPECT_EQ(At(0, y), kBlue) << radius;
        for (int y = 0; y < 6; ++y) EXPECT_EQ(At(7, y), kBlue) << radius;
    }
}

TEST_F(PrimitivesTest, PixelFramesKeepTheirWidthInside) {
    Make(6, 5);
    // Frames grow inward: with width 2 on five rows, row 2 alone keeps an open middle.
    graphics.DrawPixelFrame(kWhite, {0, 0, 5, 4}, 2);
    EXPECT_EQ(Pic({{kWhite.Pixel(), '#'}}),
              (std::vector<std::string>{"######", "######", "##..##", "######", "######"}));
    Make(6, 5);
    graphics.FillBoxWithPixelFrame(kWhite, kGrey, {1, 1, 4, 3}, 1);
    EXPECT_EQ(Pic({{kWhite.Pixel(), '#'}, {kGrey.Pixel(), 'g'}}),
              (std::vector<std::string>{"......", ".####.", ".#gg#.", ".####.", "......"}));
    Make(6, 5);
    // A frame wider than half the box meets itself and covers the grey fill.
    graphics.FillBoxWithPixelFrame(kWhite, kGrey, {1, 1, 4, 3}, 100);
    graphics.DrawPixelFrame(kWhite, {4, 3, 1, 1}, 3);
    EXPECT_EQ(Pic({{kWhite.Pixel(), '#'}}),
              (std::vector<std::string>{"......", ".####.", ".####.", ".####.", "......"}));
}

TEST_F(PrimitivesTest, ReadPixelGivesARGBInsideAndZerosOutside) {
    Make(3, 3);
    graphics.BackBuffer().At(1, 2) = 0x80102030u;
    uint8_t out[4];
    // Alpha comes first in the four bytes, in spite of the method's name.
    graphics.ReadPixelRGBA(out, 1, 2);
    EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{0x80, 0x10, 0x20, 0x30}));
    // The array still holds the pixel read before, so zeros after the first outside read show that
    // it was written, not skipped.
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 3}, {0, -1}}) {
        graphics.ReadPixelRGBA(out, x, y);
        EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{0, 0, 0, 0}));
    }
}

} // namespace
