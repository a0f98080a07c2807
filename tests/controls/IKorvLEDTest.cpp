#include "controls/IKorvLED.h"
#include "controls/SkinSlots.h"
#include "tests/controls/PixelScan.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kClear = 0xFF404040u;    // shows what an LED leaves untouched
constexpr int kScreenSlot = kScrBackColor;  // #020622
constexpr int kBarFillSlot = kBarFillColor; // #01061C

struct Px {
    int x, y;
    uint32_t colour;
};

struct LedCase {
    float scale;
    bool lit;
    bool alt;
    int slot;
    IRECT rect;
    std::vector<Px> pixels;
};

// Colours worked out from the radial profile with a separate script: e = max(side) / 2 - 2s,
// inner to outer by sqrt(1 - d / e) within e, then the rim, the ring colour and the panel, each
// over s pixels, every channel moved by a + int((b - a) t + 0.5).
const LedCase kLedCases[] = {
    {1.0f,
     true,
     false,
     kScreenSlot,
     {10, 10, 22, 22},
     {{16, 16, 0xFFFFFF75u},
      {18, 16, 0xFFE8EE56u},
      {20, 16, 0xFFB1C50Au},
      {21, 16, 0xFF010101u},
      {22, 16, 0xFF020622u},
      {19, 19, 0xFF879609u},
      {10, 10, 0xFF020622u},
      {22, 22, 0xFF020622u}}},
    {1.0f,
     false,
     true,
     kBarFillSlot,
     {10, 10, 22, 22},
     {{16, 16, 0xFF008040u},
      {18, 16, 0xFF00682Du},
      {20, 16, 0xFF002F00u},
      {21, 16, 0xFF000100u},
      {22, 16, 0xFF7D92B0u},
      {19, 19, 0xFF002500u},
      {10, 10, 0xFF02071Du}}},
    {2.0f,
     true,
     false,
     kScreenSlot,
     {20, 20, 45, 45},
     {{32, 32, 0xFFFCFD70u},
      {33, 33, 0xFFFCFD70u},
      {36, 32, 0xFFEDF15Cu},
      {40, 32, 0xFFCCD92Eu},
      {42, 32, 0xFF586206u},
      {44, 32, 0xFF010311u},
      {45, 32, 0xFF020622u},
      {45, 45, 0xFF020622u}}},
    {2.0f,
     false,
     true,
     kBarFillSlot,
     {20, 20, 45, 45},
     {{32, 32, 0xFF007D3Du},
      {36, 32, 0xFF006D31u},
      {40, 32, 0xFF004B16u},
      {42, 32, 0xFF001800u},
      {44, 32, 0xFF3F4A59u},
      {45, 32, 0xFF7D92B0u},
      {45, 45, 0xFF02071Du}}},
};

class LedTest : public PixelScanTest {};

TEST_F(LedTest, TheRadialProfileMatchesTheWorkedPixelsAndStaysInsideItsRectangle) {
    for (const LedCase& c : kLedCases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " lit " << c.lit << " alt " << c.alt);
        SetScale(c.scale);
        auto* led = Add(new IKorvLED(nullptr, graphics.get(), 1, c.alt, c.slot));
        led->lit = c.lit;
        Place(led, c.rect);
        Clear(kClear);
        PaintDirty();
        for (const Px& p : c.pixels) EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
        // Every pixel of the rectangle is written, nothing around it.
        const IRECT around{c.rect.left - 1, c.rect.top - 1, c.rect.right + 1, c.rect.bottom + 1};
        EXPECT_EQ(Count(around, kClear),
                  around.DrawWidth() * around.DrawHeight() - c.rect.DrawWidth() * c.rect.DrawHeight());
        SaveRender(std::string("led-") + (c.scale == 1.0f ? "1" : "2") + (c.lit ? "-lit" : "-unlit") +
                   (c.alt ? "-alt" : ""));
        led->visible = false; // the next case paints alone
    }
}

TEST_F(LedTest, AnLedReachingPastTheWindowWritesOnlyThePixelsInside) {
    const int w = graphics->Width(), h = graphics->Height();
    const IRECT rects[] = {
        {w - 6, h - 6, w + 6, h + 6}, {-6, -6, 6, 6}, {-50, -50, -40, -40}, {100, 100, 99, 99}};
    Clear(kClear);
    for (const IRECT& r : rects) {
        auto* led = Add(new IKorvLED(nullptr, graphics.get(), 1, true, kBarFillSlot));
        led->lit = true;
        Place(led, r);
    }
    PaintDirty();
    // Centred on the window's first pixel: the lit inner colour there.
    EXPECT_EQ(Pixel(0, 0), 0xFFFFFF75u);
    EXPECT_EQ(Pixel(w - 1, h - 1), 0xFFF0F460u); // one pixel diagonally off the centre
    EXPECT_EQ(Pixel(100, 100), kClear);
}

TEST_F(LedTest, EachStateSizeAndPlaceShowsItsOwnPixels) {
    auto* a = Add(new IKorvLED(nullptr, graphics.get(), 1, false, kScreenSlot));
    auto* b = Add(new IKorvLED(nullptr, graphics.get(), 1, false, kScreenSlot));
    Place(a, {10, 10, 22, 22});
    Place(b, {40, 30, 52, 42}); // the same size elsewhere
    for (bool lit : {true, false, true}) {
        a->lit = lit;
        b->lit = !lit;
        Clear(kClear);
        PaintDirty();
        EXPECT_EQ(Pixel(16, 16), lit ? 0xFFFFFF75u : 0xFF008040u);
        EXPECT_EQ(Pixel(46, 36), lit ? 0xFF008040u : 0xFFFFFF75u);
        a->MarkDirty();
        b->MarkDirty();
    }
    // Larger than any LED of the editor: the profile still holds, from the centre to the corners.
    const int w = graphics->Width(), h = graphics->Height();
    auto* big = Add(new IKorvLED(nullptr, graphics.get(), 1, false, kScreenSlot));
    big->lit = true;
    Place(big, {w / 2 - 600, h / 2 - 600, w / 2 + 600, h / 2 + 600});
    Clear(kClear);
    PaintDirty();
    EXPECT_EQ(Pixel(w / 2, h / 2), 0xFFFFFF75u);
    // d = 586.98 of e = 598: t = sqrt(1 - d / e) = 0.1357 from the outer #B1C50A to the inner #FFFF75.
    EXPECT_EQ(Pixel(0, 0), 0xFFBCCD19u);
}

} // namespace
