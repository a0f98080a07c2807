/*
 * Draws and measures text on a headless 400 × 200 window and compares the results with the fonts'
 * own metrics, the alignment rules and the font cache's promises. The fixture owns the window and
 * the graphics, and the tests build styles with Style. Where the pixels matter, a test blackens
 * the back buffer, draws into it and reads it back, so the fill has to come before each draw.
 * ExpectedInk works out the same ink box from FreeType alone, which keeps the expected value
 * independent of the drawing code.
 */
#include "framework/FontCache.h"
#include "framework/IGraphics.h"

#include "Pictures.h"
#include "platform/PlatformWindow.h"
#include "platform/headless/HeadlessBackend.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const std::string kFonts = std::string(KORVEL_FONTS_DIR) + "/";

// The ink box of a text as the editor measures it: drawn white on black from the top-left
// corner, the first and last rows with a pixel brighter than 80.
struct Ink {
    // Stays -1 when no row is lit; height also stays -1 when the ink runs down to the buffer's
    // last row, because it is set at the first dark row below.
    int top = -1;
    int height = -1;
};

// What FreeType's own metrics say the ink box of the text is at a cell height: the face's
// Windows ascent and descent scaled to the height, the baseline at the ascent, and the
// glyphs' grid-fitted boxes at that size.
Ink ExpectedInk(const std::string& file, const char* text, int height) {
    FT_Library library;
    EXPECT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face;
    EXPECT_EQ(FT_New_Face(library, file.c_str(), 0, &face), 0);
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // In font units and held as a double, so that the divisions below keep their fractions until
    // they are rounded.
    const double cell = os2->usWinAscent + os2->usWinDescent;
    const double baseline = std::round(os2->usWinAscent * height / cell);
    // The cell height is converted to an em size, in 64ths of a pixel since 72 dpi makes a point
    // one pixel. With 1000 units per em, ascent 1000 and descent 250, a height of 50 gives 50 * 64
    // * 1000 / 1250 = 2560, an em of 40 pixels, and a baseline at row 40.
    FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(height * 64.0 * face->units_per_EM / cell)), 72, 72);
    double yMax = -1e9, yMin = 1e9;
    // The text must be plain ASCII and not empty: each char is used as a character code, and
    // without a glyph the extremes would keep their start values.
    for (const char* c = text; *c; ++c) {
        FT_Load_Char(face, FT_ULong(*c), FT_LOAD_DEFAULT);
        const FT_Glyph_Metrics& m = face->glyph->metrics;
        yMax = std::max(yMax, double(m.horiBearingY) / 64.0);
        yMin = std::min(yMin, double(m.horiBearingY - m.height) / 64.0);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    const double top = baseline - yMax, bottom = baseline - yMin;
    return {int(std::lround(top)), int(std::lround(bottom - top))};
}

class TextTest : public testing::Test {
  protected:
    // The graphics keeps to the window declared before it: members are built in declaration order,
    // so the window exists when its address is passed and outlives the graphics.
    TextTest() : window(std::make_unique<HeadlessBackend>(kFonts)), graphics(nullptr, 400, 200, &window) {
        graphics.CreateBackBuffer();
    }
    ITextStyle Style(const char* face, int size, int align = 0) {
        ITextStyle style;
        style.face = face;
        style.size = size;
        style.color = {255, 255, 255, 255};
        style.align = align;
        style.quality = 3;
        return style;
    }
    // The style is taken by value because drawing may store the cached font in it, and the
    // caller's copy should stay as it was.
    Ink MeasureInk(ITextStyle style, const char* text) {
        Fill(graphics.BackBuffer(), 0xFF000000u);
        IRECT rect{0, 0, 300, 150};
        EXPECT_TRUE(graphics.DrawTextInRect(&style, text, &rect, false));
        Ink ink;
        uint8_t p[4];
        for (int y = 0; y < graphics.Height(); ++y) {
            bool lit = false;
            for (int x = 0; x < graphics.Width() && !lit; ++x) {
                graphics.ReadPixelRGBA(p, x, y);
                // The mean is an integer division: a sum of 242 gives 80 and is dark, 243 gives 81
                // and is lit. This leaves out the faintest antialiased edges.
                lit = (p[1] + p[2] + p[3]) / 3 > 80;
            }
            if (lit && ink.top < 0) ink.top = y;
            if (!lit && ink.top >= 0) {
                // Rows 5 to 14 lit give top 5 and, at y = 15, height 10. The scan stops at the
                // first dark row, so the text must have no empty row inside its ink.
                ink.height = y - ink.top;
                break;
            }
        }
        return ink;
    }
    PlatformWindow window;
    IGraphics graphics;
};

TEST_F(TextTest, EveryOxaniumFaceDrawsItsInkWhereItsMetricsPutIt) {
    for (const GuiFontFace& face : kGuiFontFaces) {
        for (int size : {11, 16, 24, 48}) {
            SCOPED_TRACE(std::string(face.face) + " " + std::to_string(size));
            // The capitals reach up and the y and g reach down, so both the ascent and the descent
            // side of the cell are tested.
            const Ink expected = ExpectedInk(kFonts + face.file, "TIyg", size);
            const Ink ink = MeasureInk(Style(face.face, size), "TIyg");
            EXPECT_EQ(ink.top, expected.top);
            EXPECT_EQ(ink.height, expected.height);
            // The requested height is the line's cell height.
            ITextStyle style = Style(face.face, size);
            IRECT rect{};
            ASSERT_TRUE(graphics.MeasureText(&style, "TIyg", &rect));
            EXPECT_EQ(rect.bottom, size);
            EXPECT_GT(rect.right, size);
        }
    }
}

TEST_F(TextTest, MeasureAlignsTheExtentInTheRectangle) {
    ITextStyle left = Style("Oxanium Medium", 20, 0);
    IRECT extent{};
    ASSERT_TRUE(graphics.MeasureText(&left, "PANIC", &extent));
    const int w = extent.right;
    ASSERT_GT(w, 0);
    ITextStyle centre = Style("Oxanium Medium", 20, 1);
    IRECT empty{};
    graphics.MeasureText(&centre, "PANIC", &empty);
    // An empty rectangle is centred on x = 0: a width of 55 gives -27 to 28, so the odd pixel goes
    // to the right and the width is kept.
    EXPECT_EQ(empty, (IRECT{-(w / 2), 0, -(w / 2) + w, 20}));
    // The odd width of 101 tests the rounding of the centre: (100 + 201) / 2 is 150. The bottom
    // becomes the top plus one cell, 10 + 20 = 30, not the 40 passed in.
    IRECT box{100, 10, 201, 40};
    graphics.MeasureText(&centre, "PANIC", &box);
    EXPECT_EQ(box, (IRECT{150 - w / 2, 10, 150 - w / 2 + w, 30}));
    ITextStyle right = Style("Oxanium Medium", 20, 2);
    IRECT r{100, 10, 200, 40};
    graphics.MeasureText(&right, "PANIC", &r);
    EXPECT_EQ(r, (IRECT{200 - w, 10, 200, 30}));
    // Line breaks of every kind: the widest line, one cell per line.
    IRECT lines{};
    // Four lines of 20 make 80; counting "\r\n" as two breaks would give 100.
    graphics.MeasureText(&left, "OK\r\nPANIC\nA\rB", &lines);
    EXPECT_EQ(lines, (IRECT{0, 0, w, 80}));
}

TEST_F(TextTest, DrawnTextFollowsTheAlignmentAndTheColourAlpha) {
    auto inkColumns = [&](ITextStyle style) {
        Fill(graphics.BackBuffer(), 0xFF000000u);
        IRECT rect{0, 0, 399, 50};
        graphics.DrawTextInRect(&style, "MENU", &rect, false);
        int first = -1, last = -1, brightest = 0;
        uint8_t p[4];
        // Columns form the outer loop, so the first hit is the leftmost and the last one the
        // rightmost. There is no early exit, since the brightest pixel may come anywhere.
        for (int x = 0; x < graphics.Width(); ++x)
            for (int y = 0; y < 50; ++y) {
                graphics.ReadPixelRGBA(p, x, y);
                brightest = std::max<int>(brightest, p[1]);
                if (p[1] > 80) {
                    if (first < 0) first = x;
                    last = x;
                }
            }
        return std::tuple{first, last, brightest};
    };
    auto [l0, l1, lb] = inkColumns(Style("Oxanium Bold", 30, 0));
    auto [c0, c1, cb] = inkColumns(Style("Oxanium Bold", 30, 1));
    auto [r0, r1, rb] = inkColumns(Style("Oxanium Bold", 30, 2));
    EXPECT_LT(l0, 5);
    // The middle of 0 to 399 is 199.5; the tolerance allows for the blank space at the sides of
    // the glyphs.
    EXPECT_NEAR((c0 + c1) / 2.0, 199.5, 3);
    EXPECT_GT(r1, 393);
    EXPECT_EQ(l1 - l0, c1 - c0);
    EXPECT_EQ(lb, 255);
    ITextStyle faint = Style("Oxanium Bold", 30, 0);
    faint.color = {128, 255, 255, 255};
    auto [f0, f1, fb] = inkColumns(faint);
    // Alpha comes first in the colour, and white at alpha 128 over black gives 128, give or take
    // one for rounding.
    EXPECT_NEAR(fb, 128, 1);
}

TEST_F(TextTest, TextPastEveryEdgeIsClippedToTheBuffer) {
    graphics.SetSize(30, 20);
    ITextStyle huge = Style("Oxanium ExtraBold", 1000, 1);
    // The third rectangle is 4,000,000,000 wide, more than a 32-bit int holds, so a plain right
    // minus left would overflow.
    for (IRECT rect :
         {IRECT{-500, -300, 10, 10}, IRECT{20, 15, 40, 30}, IRECT{-2000000000, 0, 2000000000, 5}}) {
        EXPECT_TRUE(graphics.DrawTextInRect(&huge, "Wg\xC4", &rect, false));
    }
    ITextStyle small = Style("Oxanium Regular", 12, 0);
    IRECT nearEdge{25, 15, 29, 19};
    EXPECT_TRUE(graphics.DrawTextInRect(&small, "yyyy", &nearEdge, false));
}

TEST_F(TextTest, FontsAreMadeOncePerStyleAndUnknownFacesFallBack) {
    ITextStyle a = Style("Oxanium SemiBold", 14);
    ITextStyle b = Style("Oxanium SemiBold", 14);
    LICE_CachedFont* font = graphics.GetCachedFont(&a);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(a.cachedFont, font);
    EXPECT_EQ(graphics.GetCachedFont(&b), font);
    b.quality = 1;
    EXPECT_NE(graphics.GetCachedFont(&b), font);
    // The copy brings along a's cachedFont pointer, so the lookup below must notice the changed
    // style instead of returning the stored font.
    b = a;
    b.style = 1;
    EXPECT_NE(graphics.GetCachedFont(&b), font);

    EXPECT_EQ(FontFileForFace("Verdana", kFonts), kFallbackFontFile);
    EXPECT_EQ(FontFileForFace("Oxanium Bold", kFonts), kFonts + "Oxanium-Bold.ttf");
    EXPECT_EQ(FontFileForFace("Oxanium Bold", "/nonexistent/"), kFallbackFontFile);
    // A face looked for in another folder is a font of its own: here the fallback's.
    LICE_CachedFont* elsewhere = FontCache_Get(a, "/nonexistent/");
    ASSERT_NE(elsewhere, nullptr);
    EXPECT_NE(elsewhere, font);
    EXPECT_EQ(FontCache_Get(a, "/nonexistent/"), elsewhere);
    EXPECT_EQ(FontCache_Get(a, kFonts), font);
    // The control's default style draws through the fallback face.
    ITextStyle plain;
    plain.color = {255, 255, 255, 255};
    EXPECT_GT(MeasureInk(plain, "Verdana").height, 5);
}

TEST_F(TextTest, AFontThatCannotBeMadeDrawsNothingAndIsNotCached) {
    // Zero, negative and far too large sizes are refused, whereas 1000 is still drawn in the
    // clipping test.
    for (int size : {0, -12, 5000}) {
        ITextStyle style = Style("Oxanium Regular", size);
        IRECT rect{0, 0, 100, 40};
        Fill(graphics.BackBuffer(), 0xFF000000u);
        EXPECT_FALSE(graphics.DrawTextInRect(&style, "text", &rect, false));
        EXPECT_EQ(style.cachedFont, nullptr);
        EXPECT_EQ(graphics.BackBuffer().At(5, 5), 0xFF000000u);
    }
    // Size 0 cannot give a font, so the successes below show that an empty text is settled before
    // a font is needed.
    ITextStyle style = Style("Oxanium Regular", 0);
    IRECT rect{3, 4, 5, 6};
    // An absent or empty text is drawn at once: nothing to do.
    EXPECT_TRUE(graphics.DrawTextInRect(&style, "", &rect, false));
    EXPECT_TRUE(graphics.DrawTextInRect(&style, nullptr, &rect, true));
    EXPECT_EQ(rect, (IRECT{3, 4, 5, 6}));
}

} // namespace
