#pragma once
// Drawing operations on the back buffer. Colours are pixels A << 24 | R << 16 | G << 8 | B,
// opacity is 0..1, and the mode says how a colour meets the pixel under it. Every write is
// clipped to the bitmap: shapes that reach past its edges, or lie wholly outside, are safe.
//
// Pixel rules: integer coordinates are pixel centres. Lines include both end points; a filled
// circle covers the pixels whose centres lie within the radius; a filled triangle covers the
// pixels whose centres lie inside it or on its edges. With weight w = opacity (× alpha / 255 in
// the alpha modes), each channel becomes
//   copy, copy with alpha: dst + (src - dst) × w
//   add with alpha:        min(255, dst + src × w)
//   colour dodge:          dst + (dodge - dst) × w, dodge = src 255 ? 255 : min(255, dst × 255 / (255 - src))
// with w held in 1/256 steps (w × 256 rounded) and each step truncated toward zero.

#include "framework/ControlTypes.h"
#include "framework/LICE_SysBitmap.h"

#include <cstdint>

enum KitMode : int {
    kKitCopy = 0,
    kKitCopyAlpha = 0x10000,
    kKitAdd = 0x10001,
    kKitDodge = 0x10002,
};

// The kit mode for an IBlend method (0 alpha, 1 copy, 2 add, 3 colour dodge).
int KitModeForBlend(int method);

// The pixel that src gives over dst.
uint32_t KitBlendPixel(uint32_t dst, uint32_t src, float opacity, int mode);
// The same with the weight already in 1/256 steps (0..256), alpha included for the alpha modes.
inline uint32_t KitBlendWeighted(uint32_t dst, uint32_t src, int weight, int mode);

void KitFillRect(LICE_SysBitmap& bm, int x, int y, int width, int height, uint32_t color, float opacity,
                 int mode);
void KitLine(LICE_SysBitmap& bm, int x1, int y1, int x2, int y2, uint32_t color, float opacity, int mode,
             bool antiAlias);
void KitFillCircle(LICE_SysBitmap& bm, float cx, float cy, float radius, uint32_t color, float opacity,
                   int mode, bool antiAlias);
void KitFillTriangle(LICE_SysBitmap& bm, const int x[3], const int y[3], uint32_t color, float opacity,
                     int mode);
void KitPutPixel(LICE_SysBitmap& bm, int x, int y, uint32_t color, float opacity, int mode);
// An outline of the box x .. x + width - 1, y .. y + height - 1 with corners of radius 3,
// capped at half the width and half the height; below 2 a plain rectangle outline.
void KitRoundRectOutline(LICE_SysBitmap& bm, float x, float y, float width, float height, uint32_t color,
                         float opacity, int mode);

// ---- inline, for the per-pixel loops of the kit and the text drawing

inline int KitBlendChannel(int d, int s, int w, int mode) {
    switch (mode) {
    case kKitAdd: return d + s * w / 256 < 255 ? d + s * w / 256 : 255;
    case kKitDodge: {
        int dodge = s == 255 ? 255 : d * 255 / (255 - s);
        if (dodge > 255) dodge = 255;
        return d + (dodge - d) * w / 256;
    }
    default: return d + (s - d) * w / 256;
    }
}

inline uint32_t KitBlendWeighted(uint32_t dst, uint32_t src, int weight, int mode) {
    if (weight <= 0) return dst;
    if (weight >= 256 && (mode == kKitCopy || mode == kKitCopyAlpha)) return src;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = int(dst >> shift & 255u), s = int(src >> shift & 255u);
        out |= uint32_t(KitBlendChannel(d, s, weight, mode)) << shift;
    }
    return out;
}
