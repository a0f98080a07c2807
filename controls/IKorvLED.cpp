#include "controls/IKorvLED.h"

#include "controls/ControlDrawing.h"
#include "controls/SkinColours.h"
#include "controls/SkinSlots.h"
#include "framework/IGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

IKorvLED::IKorvLED(IPlugBase* plugIn, IGraphics* graphicsIn, int pageMaskIn, bool altBackground,
                   int backgroundSlotIn)
    : IControl(plugIn, IRECT{0, 0, 1, 1}, graphicsIn, -1, 1, 0), alternativeBackground(altBackground),
      backgroundSlot(backgroundSlotIn) {
    pageMask = pageMaskIn;
}

namespace {

// The pixels of one LED picture: a function of its size, the scale and its five colours alone,
// so each picture is worked out once and then copied.
struct LedPicture {
    int width = 0;
    int height = 0;
    double scale = 0.0;
    uint32_t colours[5] = {};     // outer, inner, rim, ring, background
    std::vector<uint32_t> pixels; // width × height, rows top-down
};

constexpr size_t kLedPictures = 32;  // pictures kept; the editor uses far fewer
constexpr int kLedPictureSide = 512; // larger LEDs are worked out pixel by pixel as they are drawn

// Pixel (x, y) of the rectangle, counted from its top left corner. The centre and the distances
// are taken in the rectangle's own coordinates: exact halves, so any place gives the same pixels.
uint32_t LedPixel(const IRECT& r, int x, int y, double s, const IArgb (&colours)[5]) {
    const IArgb &outer = colours[0], &inner = colours[1], &rim = colours[2], &ring = colours[3],
                &back = colours[4];
    const double e = std::max(r.bottom - r.top, r.right - r.left) * 0.5 - 2.0 * s;
    const double dx = x - (r.right - r.left) * 0.5, dy = y - (r.bottom - r.top) * 0.5;
    const double d = std::sqrt(dx * dx + dy * dy);
    IArgb c;
    if (d < e)
        c = MovedColour(outer, inner, std::sqrt(1.0 - d / e));
    else if (d <= e + s)
        c = MovedColour(outer, rim, (d - e) / s);
    else if (d <= e + 2.0 * s)
        c = MovedColour(rim, ring, (d - e - s) / s);
    else
        c = MovedColour(ring, back, (d - e - 2.0 * s) / s);
    return c.Pixel();
}

// The picture for the rectangle's size; pixel (x, y) of the rectangle is at (x - left, y - top).
const LedPicture& PictureFor(const IRECT& r, double s, const IArgb (&colours)[5]) {
    static std::vector<std::unique_ptr<LedPicture>> pictures; // most recently made last
    const int width = r.right - r.left + 1, height = r.bottom - r.top + 1;
    uint32_t pixels[5];
    for (int i = 0; i < 5; ++i) pixels[i] = colours[i].Pixel();
    for (const auto& p : pictures)
        if (p->width == width && p->height == height && p->scale == s &&
            std::equal(pixels, pixels + 5, p->colours))
            return *p;
    if (pictures.size() >= kLedPictures) pictures.erase(pictures.begin());
    auto made = std::make_unique<LedPicture>();
    made->width = width;
    made->height = height;
    made->scale = s;
    std::copy(pixels, pixels + 5, made->colours);
    made->pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            made->pixels[size_t(y) * size_t(width) + size_t(x)] = LedPixel(r, x, y, s, colours);
    pictures.push_back(std::move(made));
    return *pictures.back();
}

} // namespace

bool IKorvLED::Paint(IGraphics* target) {
    LICE_SysBitmap& bm = target->BackBuffer();
    const IRECT& r = drawRect;
    // Only the rectangle's pixels that lie in the buffer are written.
    const int x0 = std::max(r.left, 0), x1 = std::min(r.right, bm.Width() - 1);
    const int y0 = std::max(r.top, 0), y1 = std::min(r.bottom, bm.Height() - 1);
    if (x0 > x1 || y0 > y1) return true;
    const IArgb back = SkinColour(backgroundSlot);
    const IArgb colours[5] = {SkinColour(lit ? kLedOnColorOuter : kLedOffColorOuter),
                              SkinColour(lit ? kLedOnColorInner : kLedOffColorInner),
                              SkinColour(kLedBackColor),
                              alternativeBackground ? SkinColour(kGuiOutlineColor) : back, back};
    const double s = GuiScale().scale;
    if (int64_t{r.right} - r.left >= kLedPictureSide || int64_t{r.bottom} - r.top >= kLedPictureSide) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) bm.At(x, y) = LedPixel(r, x - r.left, y - r.top, s, colours);
        return true;
    }
    const LedPicture& picture = PictureFor(r, s, colours);
    for (int y = y0; y <= y1; ++y) {
        const uint32_t* from =
            picture.pixels.data() + size_t(y - r.top) * size_t(picture.width) + (x0 - r.left);
        std::copy(from, from + (x1 - x0 + 1), &bm.At(x0, y));
    }
    return true;
}
