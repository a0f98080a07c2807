#pragma once
// Reading what a graphics drew into its back buffer, for the fixtures that draw controls or the
// whole editor: a pixel as 0xAARRGGBB, the colour of a skin slot of the built-in skin in the same
// form, and how many pixels of a rectangle have a colour. A fixture mixes it in and names the
// graphics it reads.

#include "app/SkinTable.h"
#include "framework/ControlTypes.h"
#include "framework/IGraphics.h"

#include <cstdint>

class BackBufferScan {
  protected:
    virtual ~BackBufferScan() = default;

    // The graphics whose back buffer is read.
    virtual const IGraphics& Scanned() const = 0;

    // A back-buffer pixel as 0xAARRGGBB; 0 outside the buffer.
    uint32_t Pixel(int x, int y) const {
        uint8_t p[4];
        Scanned().ReadPixelRGBA(p, x, y);
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
    // A skin slot of the built-in skin as 0xAARRGGBB.
    uint32_t Slot(int slot) const { return skins.GetColour(slot).Pixel(); }
    // Pixels of the rectangle (right and bottom the last pixel) that have exactly the colour.
    int Count(IRECT r, uint32_t colour) const {
        int n = 0;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) n += Pixel(x, y) == colour;
        return n;
    }

    SkinTable skins; // holds the built-in skin, which the controls draw with
};
