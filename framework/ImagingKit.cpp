#include "framework/ImagingKit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Sections: blending; rectangles and pixels; lines; circles; triangles; rounded outlines.

namespace {

// Opacity in 1/256 steps, 0..256.
int WeightOf(float opacity) {
    if (!(opacity > 0.0f)) return 0;
    if (opacity >= 1.0f) return 256;
    return int(opacity * 256.0f + 0.5f);
}

bool UsesAlpha(int mode) {
    return mode == kKitCopyAlpha || mode == kKitAdd || mode == kKitDodge;
}

int ModeWeight(uint32_t color, float opacity, int mode) {
    int w = WeightOf(opacity);
    if (UsesAlpha(mode)) w = (w * int(color >> 24) + 127) / 255;
    return w;
}

void BlendAt(LICE_SysBitmap& bm, int x, int y, uint32_t color, int w, int mode) {
    if (!bm.Contains(x, y)) return;
    uint32_t& p = bm.At(x, y);
    p = KitBlendWeighted(p, color, w, mode);
}

// The pixels x0..x1 of row y (both ends included), clipped before the loop; an opaque copy is
// stored a row at a time.
void RowSpan(LICE_SysBitmap& bm, int64_t x0, int64_t x1, int64_t y, uint32_t color, int w, int mode) {
    if (y < 0 || y >= bm.Height() || w <= 0) return;
    x0 = std::max<int64_t>(x0, 0);
    x1 = std::min<int64_t>(x1, bm.Width() - 1);
    if (x0 > x1) return;
    uint32_t* p = &bm.At(int(x0), int(y));
    const int count = int(x1 - x0 + 1);
    if (w >= 256 && (mode == kKitCopy || mode == kKitCopyAlpha))
        std::fill_n(p, count, color);
    else
        for (int i = 0; i < count; ++i) p[i] = KitBlendWeighted(p[i], color, w, mode);
}

void ColumnSpan(LICE_SysBitmap& bm, int64_t x, int64_t y0, int64_t y1, uint32_t color, int w, int mode) {
    if (x < 0 || x >= bm.Width() || w <= 0) return;
    y0 = std::max<int64_t>(y0, 0);
    y1 = std::min<int64_t>(y1, bm.Height() - 1);
    if (y0 > y1) return;
    uint32_t* p = &bm.At(int(x), int(y0));
    const size_t span = size_t(bm.RowSpan());
    for (int64_t y = y0; y <= y1; ++y, p += span) *p = KitBlendWeighted(*p, color, w, mode);
}

// Clamps a coordinate to -1 .. limit so that loops over a shape never leave the bitmap by more
// than a pixel, whatever size the shape has; NaN gives -1.
int ClampCoord(double v, int limit) {
    if (!(v >= -1.0)) return -1;
    if (v > double(limit)) return limit;
    return int(v);
}

} // namespace

int KitModeForBlend(int method) {
    switch (method) {
    case 1: return kKitCopy;
    case 2: return kKitAdd;
    case 3: return kKitDodge;
    default: return kKitCopyAlpha;
    }
}

uint32_t KitBlendPixel(uint32_t dst, uint32_t src, float opacity, int mode) {
    return KitBlendWeighted(dst, src, ModeWeight(src, opacity, mode), mode);
}

void KitFillRect(LICE_SysBitmap& bm, int x, int y, int width, int height, uint32_t color, float opacity,
                 int mode) {
    PixelRect area = PixelRect{x, y, width, height}.ClippedTo(bm.Width(), bm.Height());
    int w = ModeWeight(color, opacity, mode);
    if (area.IsEmpty() || w <= 0) return;
    const bool store = w >= 256 && (mode == kKitCopy || mode == kKitCopyAlpha);
    for (int row = area.y; row < area.y + area.height; ++row) {
        uint32_t* p = &bm.At(area.x, row);
        if (store)
            std::fill_n(p, area.width, color);
        else
            for (int i = 0; i < area.width; ++i) p[i] = KitBlendWeighted(p[i], color, w, mode);
    }
}

void KitPutPixel(LICE_SysBitmap& bm, int x, int y, uint32_t color, float opacity, int mode) {
    BlendAt(bm, x, y, color, ModeWeight(color, opacity, mode), mode);
}

namespace {

// A line of more pixels than this is first cut to the bitmap, so a far-off end cannot make the
// loop run for ever; shorter lines are drawn exactly and clipped pixel by pixel.
constexpr int64_t kLongLine = 1 << 16;

// Cuts the segment to the box -1 .. w, -1 .. h; false when nothing of it is inside.
bool CutToBox(double& x1, double& y1, double& x2, double& y2, int w, int h) {
    double t0 = 0.0, t1 = 1.0;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 + 1.0, double(w) - x1, y1 + 1.0, double(h) - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
    const double ax = x1, ay = y1;
    x1 = ax + t0 * dx;
    y1 = ay + t0 * dy;
    x2 = ax + t1 * dx;
    y2 = ay + t1 * dy;
    return true;
}

void PlainLine(LICE_SysBitmap& bm, int x1, int y1, int x2, int y2, uint32_t color, int w, int mode) {
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        BlendAt(bm, x1, y1, color, w, mode);
        if (x1 == x2 && y1 == y2) break;
        int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y1 += sy;
        }
    }
}

// Anti-aliased: along the major axis each step shares its weight between the two pixels
// nearest the exact line.
void SmoothLine(LICE_SysBitmap& bm, int x1, int y1, int x2, int y2, uint32_t color, int w, int mode) {
    const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
    if (steep) {
        std::swap(x1, y1);
        std::swap(x2, y2);
    }
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const double gradient = x2 == x1 ? 0.0 : double(y2 - y1) / double(x2 - x1);
    for (int x = x1; x <= x2; ++x) {
        double y = y1 + gradient * (x - x1);
        int base = int(std::floor(y));
        double frac = y - base;
        int far = int(w * frac + 0.5);
        int near = w - far;
        if (steep) {
            BlendAt(bm, base, x, color, near, mode);
            BlendAt(bm, base + 1, x, color, far, mode);
        } else {
            BlendAt(bm, x, base, color, near, mode);
            BlendAt(bm, x, base + 1, color, far, mode);
        }
    }
}

} // namespace

void KitLine(LICE_SysBitmap& bm, int x1, int y1, int x2, int y2, uint32_t color, float opacity, int mode,
             bool antiAlias) {
    int w = ModeWeight(color, opacity, mode);
    if (w <= 0 || bm.Width() == 0) return;
    int64_t steps = std::max(std::llabs(int64_t{x2} - x1), std::llabs(int64_t{y2} - y1));
    if (steps > kLongLine) {
        double ax = x1, ay = y1, bx = x2, by = y2;
        if (!CutToBox(ax, ay, bx, by, bm.Width(), bm.Height())) return;
        x1 = int(std::lround(ax));
        y1 = int(std::lround(ay));
        x2 = int(std::lround(bx));
        y2 = int(std::lround(by));
    }
    if (antiAlias)
        SmoothLine(bm, x1, y1, x2, y2, color, w, mode);
    else if (y1 == y2) // each pixel of a straight line once, as the stepping would
        RowSpan(bm, std::min(x1, x2), std::max(x1, x2), y1, color, w, mode);
    else if (x1 == x2)
        ColumnSpan(bm, x1, std::min(y1, y2), std::max(y1, y2), color, w, mode);
    else
        PlainLine(bm, x1, y1, x2, y2, color, w, mode);
}

void KitFillCircle(LICE_SysBitmap& bm, float cx, float cy, float radius, uint32_t color, float opacity,
                   int mode, bool antiAlias) {
    int w = ModeWeight(color, opacity, mode);
    if (w <= 0 || !(radius >= 0.0f) || !std::isfinite(cx) || !std::isfinite(cy)) return;
    const double r = radius, reach = antiAlias ? r + 0.5 : r;
    const int x0 = std::max(0, ClampCoord(std::ceil(cx - reach), bm.Width()));
    const int x1 = ClampCoord(std::floor(cx + reach), bm.Width() - 1);
    const int y0 = std::max(0, ClampCoord(std::ceil(cy - reach), bm.Height()));
    const int y1 = ClampCoord(std::floor(cy + reach), bm.Height() - 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            double d = std::hypot(x - double(cx), y - double(cy));
            if (antiAlias) {
                double cover = std::clamp(r + 0.5 - d, 0.0, 1.0);
                if (cover > 0.0) BlendAt(bm, x, y, color, int(w * cover + 0.5), mode);
            } else if (d <= r) {
                BlendAt(bm, x, y, color, w, mode);
            }
        }
    }
}

void KitFillTriangle(LICE_SysBitmap& bm, const int x[3], const int y[3], uint32_t color, float opacity,
                     int mode) {
    int w = ModeWeight(color, opacity, mode);
    // In doubles: exact for any coordinates a window has, and no overflow for far-off ones.
    const double area =
        (double(x[1]) - x[0]) * (double(y[2]) - y[0]) - (double(x[2]) - x[0]) * (double(y[1]) - y[0]);
    if (w <= 0 || area == 0.0) return;
    const int x0 = std::max(0, ClampCoord(std::min({x[0], x[1], x[2]}), bm.Width()));
    const int x1 = ClampCoord(std::max({x[0], x[1], x[2]}), bm.Width() - 1);
    const int y0 = std::max(0, ClampCoord(std::min({y[0], y[1], y[2]}), bm.Height()));
    const int y1 = ClampCoord(std::max({y[0], y[1], y[2]}), bm.Height() - 1);
    const double sign = area > 0.0 ? 1.0 : -1.0;
    auto edge = [&](int a, int b, int px, int py) {
        return sign *
               ((double(x[b]) - x[a]) * (double(py) - y[a]) - (double(y[b]) - y[a]) * (double(px) - x[a]));
    };
    for (int py = y0; py <= y1; ++py) {
        for (int px = x0; px <= x1; ++px) {
            if (edge(0, 1, px, py) >= 0 && edge(1, 2, px, py) >= 0 && edge(2, 0, px, py) >= 0)
                BlendAt(bm, px, py, color, w, mode);
        }
    }
}

namespace {

// A float coordinate as an integer well inside the int range, so edge arithmetic cannot overflow.
int64_t FloorCoord(float v) {
    return int64_t(std::floor(std::clamp(double(v), -1e9, 1e9)));
}

void BlendAt64(LICE_SysBitmap& bm, int64_t x, int64_t y, uint32_t color, int w, int mode) {
    if (x >= 0 && y >= 0 && x < bm.Width() && y < bm.Height()) BlendAt(bm, int(x), int(y), color, w, mode);
}

} // namespace

void KitRoundRectOutline(LICE_SysBitmap& bm, float xf, float yf, float widthf, float heightf, uint32_t color,
                         float opacity, int mode) {
    if (!std::isfinite(xf) || !std::isfinite(yf) || !(widthf >= 1.0f) || !(heightf >= 1.0f)) return;
    const int64_t x = FloorCoord(xf), y = FloorCoord(yf);
    const int64_t width = FloorCoord(widthf), height = FloorCoord(heightf);
    const int64_t right = x + width - 1, bottom = y + height - 1;
    const int64_t r = std::min<int64_t>({3, width / 2, height / 2});
    const int w = ModeWeight(color, opacity, mode);
    if (w <= 0) return;
    if (r < 2) {
        // Every pixel once, so translucent outlines have even corners.
        RowSpan(bm, x, right, y, color, w, mode);
        if (bottom != y) RowSpan(bm, x, right, bottom, color, w, mode);
        ColumnSpan(bm, x, y + 1, bottom - 1, color, w, mode);
        if (right != x) ColumnSpan(bm, right, y + 1, bottom - 1, color, w, mode);
        return;
    }
    RowSpan(bm, x + r, right - r, y, color, w, mode);
    RowSpan(bm, x + r, right - r, bottom, color, w, mode);
    ColumnSpan(bm, x, y + r, bottom - r, color, w, mode);
    ColumnSpan(bm, right, y + r, bottom - r, color, w, mode);
    // Corner arcs: the offsets from each corner's centre that lie within half a pixel of the
    // radius, leaving out the two that the straight sides already drew.
    for (int64_t dy = 1; dy <= r; ++dy) {
        for (int64_t dx = 1; dx <= r; ++dx) {
            if (std::fabs(std::hypot(double(dx), double(dy)) - double(r)) >= 0.5) continue;
            BlendAt64(bm, x + r - dx, y + r - dy, color, w, mode);
            BlendAt64(bm, right - r + dx, y + r - dy, color, w, mode);
            BlendAt64(bm, x + r - dx, bottom - r + dy, color, w, mode);
            BlendAt64(bm, right - r + dx, bottom - r + dy, color, w, mode);
        }
    }
}
