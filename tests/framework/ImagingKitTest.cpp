/*
 * Checks the drawing kit at two levels: the colour arithmetic of one blended pixel, then the
 * pixels that whole shapes leave on a small bitmap. Blends are compared with fixed ARGB values
 * from a table. Shapes are drawn on a freshly filled bitmap, turned into rows of characters
 * through a legend and compared with a picture. The translucent tests take their colours from
 * KitBlendPixel itself, so they rely on the blend table and test coverage and overdraw.
 */
#include "framework/ImagingKit.h"

#include "Pictures.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>

namespace {

constexpr uint32_t kBack = 0xFF000000u;
constexpr uint32_t kInk = 0xFFFFFFFFu;
// Both colours are opaque and far apart, so a partly blended pixel matches neither key and shows
// as '?'.
const std::map<uint32_t, char> kLegend{{kBack, '.'}, {kInk, '#'}};

// Pixels are 0xAARRGGBB. Opacity is passed on as it stands, so rows can hold NaN and values above
// 1.
struct BlendCase {
    const char* name;
    uint32_t dst;
    uint32_t src;
    float opacity;
    int mode;
    uint32_t expected;
};

TEST(ImagingKitBlend, EveryModeAndOpacity) {
    // Copy half moves each channel half way, alpha included: red 0x10 toward 0x40 gives 0x28.
    // Alpha quarter uses the source alpha 0x40 as a weight of about 0.25, so red reaches 0x1C and
    // the destination alpha drops to 0xD0. Dodge divides by what the source leaves: 0x40 / (1 -
    // 0.5) is 0x80, while a source channel of 0 changes nothing and 0xFF gives 0xFF.
    const BlendCase cases[] = {
        {"copy", 0xFF102030, 0x80405060, 1.0f, kKitCopy, 0x80405060},
        {"copy half", 0xFF102030, 0x80405060, 0.5f, kKitCopy, 0xC0283848},
        {"copy ignores alpha", 0xFF102030, 0x00405060, 1.0f, kKitCopy, 0x00405060},
        {"alpha quarter", 0xFF102030, 0x40405060, 1.0f, kKitCopyAlpha, 0xD01C2C3C},
        {"alpha opaque", 0xFF102030, 0xFF405060, 1.0f, kKitCopyAlpha, 0xFF405060},
        {"alpha transparent", 0xFF102030, 0x00405060, 1.0f, kKitCopyAlpha, 0xFF102030},
        {"add", 0xFF808080, 0xFF102030, 1.0f, kKitAdd, 0xFF90A0B0},
        {"add saturates", 0xFF808080, 0xFF909090, 1.0f, kKitAdd, 0xFFFFFFFF},
        {"add half", 0xFF808080, 0xFF102030, 0.5f, kKitAdd, 0xFF889098},
        {"dodge", 0xFF404040, 0xFF808080, 1.0f, kKitDodge, 0xFF808080},
        {"dodge full and none", 0xFF404040, 0xFFFF0000, 1.0f, kKitDodge, 0xFFFF4040},
        {"nothing at opacity 0", 0xFF102030, 0xFFFFFFFF, 0.0f, kKitCopy, 0xFF102030},
        {"nothing at NaN", 0xFF102030, 0xFFFFFFFF, std::nanf(""), kKitCopyAlpha, 0xFF102030},
        {"opacity above 1 is 1", 0xFF102030, 0xFF405060, 7.0f, kKitCopy, 0xFF405060},
    };
    for (const BlendCase& c : cases)
        EXPECT_EQ(KitBlendPixel(c.dst, c.src, c.opacity, c.mode), c.expected) << c.name;
    // Blend number 0 means the alpha-weighted copy, not the plain one, so these numbers need this
    // mapping before they serve as kit modes.
    EXPECT_EQ(KitModeForBlend(0), kKitCopyAlpha);
    EXPECT_EQ(KitModeForBlend(1), kKitCopy);
    EXPECT_EQ(KitModeForBlend(2), kKitAdd);
    EXPECT_EQ(KitModeForBlend(3), kKitDodge);
}

struct ShapeCase {
    const char* name;
    // May make several calls; they share one bitmap, so the picture shows their sum.
    std::function<void(LICE_SysBitmap&)> draw;
    std::vector<std::string> picture;
};

// Right angle at (1,1), legs to (5,1) and (1,5). The long side runs along x + y = 6, and its
// pixels count as inside.
const int kX[] = {1, 5, 1};
const int kY[] = {1, 1, 5};
// The top side spans 4000000000, more than a 32-bit int holds, so edge arithmetic done in int
// would overflow.
const int kFarX[] = {-2000000000, 2000000000, 0};
const int kFarY[] = {-2000000000, -2000000000, 2000000000};

// Every shape on an 8 × 6 bitmap, white on black, including shapes at and past every edge.
const ShapeCase kShapes[] = {
    {"rect",
     [](auto& bm) { KitFillRect(bm, 1, 1, 3, 2, kInk, 1, kKitCopy); },
     {"........", ".###....", ".###....", "........", "........", "........"}},
    {"rect past top left",
     [](auto& bm) { KitFillRect(bm, -2, -2, 4, 3, kInk, 1, kKitCopy); },
     {"##......", "........", "........", "........", "........", "........"}},
    {"rect past bottom right",
     [](auto& bm) { KitFillRect(bm, 6, 4, 10, 10, kInk, 1, kKitCopy); },
     {"........", "........", "........", "........", "......##", "......##"}},
    {"rect covering everything",
     [](auto& bm) { KitFillRect(bm, -2000000000, -2000000000, INT_MAX, INT_MAX, kInk, 1, 0); },
     {"########", "########", "########", "########", "########", "########"}},
    {"rect negative size",
     [](auto& bm) { KitFillRect(bm, 4, 4, -3, 2, kInk, 1, kKitCopy); },
     {"........", "........", "........", "........", "........", "........"}},
    {"lines with both ends",
     [](auto& bm) {
         // Both end points are drawn, so x from 1 to 5 gives five pixels. The third line runs
         // upward and keeps both ends too.
         KitLine(bm, 1, 0, 5, 0, kInk, 1, kKitCopy, false);
         KitLine(bm, 0, 1, 3, 4, kInk, 1, kKitCopy, false);
         KitLine(bm, 7, 5, 7, 2, kInk, 1, kKitCopy, false);
     },
     {".#####..", "#.......", ".#.....#", "..#....#", "...#...#", ".......#"}},
    {"lines past the edges",
     [](auto& bm) {
         KitLine(bm, -3, 2, 10, 2, kInk, 1, kKitCopy, false);
         // Walking this line pixel by pixel would take two billion steps for eight visible pixels.
         KitLine(bm, -1000000000, 4, 1000000000, 4, kInk, 1, kKitCopy, false);
         // Ends above row 0, so column 5 gets ink from the two horizontal lines alone.
         KitLine(bm, 5, -1000000000, 5, -5, kInk, 1, kKitCopy, false);
     },
     {"........", "........", "########", "........", "########", "........"}},
    {"circle",
     [](auto& bm) { KitFillCircle(bm, 3, 3, 2, kInk, 1, kKitCopy, false); },
     {"........", "...#....", "..###...", ".#####..", "..###...", "...#...."}},
    {"circle past the corner",
     [](auto& bm) { KitFillCircle(bm, 0, 0, 2, kInk, 1, kKitCopy, false); },
     {"###.....", "##......", "#.......", "........", "........", "........"}},
    {"circle larger than the bitmap",
     [](auto& bm) { KitFillCircle(bm, 3, 3, 1e30f, kInk, 1, 0, false); },
     {"########", "########", "########", "########", "########", "########"}},
    {"circle with bad radius",
     [](auto& bm) {
         // A negative radius, a NaN radius and a NaN centre each draw nothing. NaN makes ordered
         // comparisons false, so a test for radius < 0 alone would let it through.
         KitFillCircle(bm, 3, 3, -2, kInk, 1, kKitCopy, true);
         KitFillCircle(bm, 3, 3, std::nanf(""), kInk, 1, kKitCopy, false);
         KitFillCircle(bm, std::nanf(""), 3, 2, kInk, 1, kKitCopy, false);
     },
     {"........", "........", "........", "........", "........", "........"}},
    {"triangle with its edges",
     [](auto& bm) { KitFillTriangle(bm, kX, kY, kInk, 1, kKitCopy); },
     {"........", ".#####..", ".####...", ".###....", ".##.....", ".#......"}},
    {"triangle far past every edge",
     [](auto& bm) { KitFillTriangle(bm, kFarX, kFarY, kInk, 1, kKitCopy); },
     {"########", "########", "########", "########", "########", "########"}},
    {"pixels inside and outside",
     [](auto& bm) {
         KitPutPixel(bm, 0, 0, kInk, 1, kKitCopy);
         KitPutPixel(bm, 7, 5, kInk, 1, kKitCopy);
         // One step outside on either side and the int extremes, tried on each axis while the
         // other coordinate stays valid.
         for (int p : {-1, 8, INT_MIN, INT_MAX}) {
             KitPutPixel(bm, p, 2, kInk, 1, kKitCopy);
             KitPutPixel(bm, 2, p, kInk, 1, kKitCopy);
         }
     },
     {"#.......", "........", "........", "........", "........", ".......#"}},
    {"rounded outline",
     [](auto& bm) { KitRoundRectOutline(bm, 0, 0, 8, 6, kInk, 1, kKitCopy); },
     {"..####..", ".#....#.", "#......#", "#......#", ".#....#.", "..####.."}},
    {"small outline is square",
     [](auto& bm) { KitRoundRectOutline(bm, 1, 1, 3, 3, kInk, 1, kKitCopy); },
     {"........", ".###....", ".#.#....", ".###....", "........", "........"}},
    {"outline past the edges",
     [](auto& bm) { KitRoundRectOutline(bm, -1, -1, 10, 8, kInk, 1, kKitCopy); },
     // Only the corner arcs reach into the bitmap.
     {"#......#", "........", "........", "........", "........", "#......#"}},
    {"outline of nothing",
     [](auto& bm) {
         // A width below one pixel, a negative height, a NaN position and a position beyond the
         // range of int leave the bitmap untouched. Converting NaN or 1e30f to int unchecked is
         // undefined behaviour.
         KitRoundRectOutline(bm, 1, 1, 0.5f, 3, kInk, 1, kKitCopy);
         KitRoundRectOutline(bm, 1, 1, 3, -3, kInk, 1, kKitCopy);
         KitRoundRectOutline(bm, std::nanf(""), 1, 3, 3, kInk, 1, kKitCopy);
         KitRoundRectOutline(bm, 1e30f, 1e30f, 1e30f, 1e30f, kInk, 1, kKitCopy);
     },
     {"........", "........", "........", "........", "........", "........"}},
};

TEST(ImagingKitShapes, PixelsOfEveryShapeClippedAtEveryEdge) {
    for (const ShapeCase& c : kShapes) {
        // A new bitmap per case keeps one shape's pixels out of the next picture.
        LICE_SysBitmap bm(8, 6);
        Fill(bm, kBack);
        c.draw(bm);
        EXPECT_EQ(Picture(bm, kLegend), c.picture) << c.name;
    }
}

TEST(ImagingKitShapes, TranslucentOutlineBlendsEachPixelOnce) {
    LICE_SysBitmap bm(8, 6);
    Fill(bm, kBack);
    // A second blend would give a lighter colour that the legend lacks, so overdraw would show as
    // '?'.
    const uint32_t half = KitBlendPixel(kBack, kInk, 0.5f, kKitCopy);
    KitRoundRectOutline(bm, 0, 0, 8, 6, kInk, 0.5f, kKitCopy);
    // In a 2 x 2 outline each pixel belongs to two sides at once, where a double blend could
    // easily arise.
    KitRoundRectOutline(bm, 3, 2, 2, 2, kInk, 0.5f, kKitCopy);
    EXPECT_EQ(
        Picture(bm, {{kBack, '.'}, {half, '+'}}),
        (std::vector<std::string>{"..++++..", ".+....+.", "+..++..+", "+..++..+", ".+....+.", "..++++.."}));
}

TEST(ImagingKitShapes, TranslucentStraightLinesBlendEachPixelOnce) {
    LICE_SysBitmap bm(8, 6);
    Fill(bm, kBack);
    const uint32_t half = KitBlendPixel(kBack, kInk, 0.5f, kKitCopy);
    // The first two lines cross at (2,1), which is rightly blended once per line and so has its
    // own character.
    const uint32_t twice = KitBlendPixel(half, kInk, 0.5f, kKitCopy);
    KitLine(bm, 9, 1, -4, 1, kInk, 0.5f, kKitCopy, false); // right to left, past both edges
    KitLine(bm, 2, 5, 2, -1, kInk, 0.5f, kKitCopy, false); // upward, past the top
    KitLine(bm, 6, 3, 6, 3, kInk, 0.5f, kKitCopy, false);  // a single pixel
    EXPECT_EQ(
        Picture(bm, {{kBack, '.'}, {half, '+'}, {twice, '*'}}),
        (std::vector<std::string>{"..+.....", "++*+++++", "..+.....", "..+...+.", "..+.....", "..+....."}));
}

TEST(ImagingKitShapes, AntiAliasedEdgesShareTheirWeight) {
    LICE_SysBitmap bm(9, 9);
    Fill(bm, kBack);
    const uint32_t half = KitBlendPixel(kBack, kInk, 0.5f, kKitCopy);
    // The expected weights fit radius + 0.5 - distance, held to 0..1: distance 2 gives 0.5,
    // distance 3 gives 0, and (6,6), about 2.83 away, also gives 0.
    KitFillCircle(bm, 4, 4, 2, kInk, 1, kKitCopy, true);
    EXPECT_EQ(bm.At(4, 4), kInk);
    EXPECT_EQ(bm.At(6, 4), half); // on the radius: half covered
    EXPECT_EQ(bm.At(4, 2), half);
    EXPECT_EQ(bm.At(7, 4), kBack); // a pixel beyond the edge
    EXPECT_EQ(bm.At(6, 6), kBack);

    LICE_SysBitmap line(5, 3);
    Fill(line, kBack);
    // The line drops half a pixel per column. At x = 1 it passes y = 0.5, so rows 0 and 1 get half
    // each; at x = 2 it meets row 1 exactly and that pixel is full ink.
    KitLine(line, 0, 0, 4, 2, kInk, 1, kKitCopy, true);
    EXPECT_EQ(Picture(line, {{kBack, '.'}, {kInk, '#'}, {half, '+'}}),
              (std::vector<std::string>{"#+...", ".+#+.", "...+#"}));
}

} // namespace
