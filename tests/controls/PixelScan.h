#pragma once
// Scans of the control window's back buffer for the control tests, beyond the pixel reads of
// the fixture: where ink lies, how many pixels of an area are near a colour, and whether all are
// of one.

#include "tests/controls/ControlFixture.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

class PixelScanTest : public ControlTest {
  protected:
    // The smallest rectangle (right and bottom the last pixel) holding every pixel of the area
    // that is none of the background colours; all four -1 when there is none.
    IRECT InkBounds(IRECT area, std::initializer_list<uint32_t> background) const {
        IRECT ink{-1, -1, -1, -1};
        for (int y = area.top; y <= area.bottom; ++y) {
            for (int x = area.left; x <= area.right; ++x) {
                const uint32_t p = Pixel(x, y);
                bool isBackground = false;
                for (uint32_t b : background) isBackground = isBackground || p == b;
                if (isBackground) continue;
                if (ink.left < 0) {
                    ink = {x, y, x, y};
                } else {
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                    ink.bottom = std::max(ink.bottom, y);
                }
            }
        }
        return ink;
    }
    // Pixels of the area whose red, green and blue each lie within tolerance of the colour's
    // (text at small sizes may have no pixel of full coverage).
    int CountNear(IRECT area, uint32_t colour, int tolerance) const {
        auto near = [&](uint32_t p, int shift) {
            return std::abs(int(p >> shift & 255u) - int(colour >> shift & 255u)) <= tolerance;
        };
        int n = 0;
        for (int y = area.top; y <= area.bottom; ++y)
            for (int x = area.left; x <= area.right; ++x) {
                const uint32_t p = Pixel(x, y);
                n += near(p, 16) && near(p, 8) && near(p, 0);
            }
        return n;
    }
    // Hides every control registered so far, so that a test can start again at another scale.
    void HideAll() {
        for (int i = 0; i < graphics->NControls(); ++i) graphics->GetControl(i)->SetShown(false, false);
    }
    // Every pixel of the area has the colour.
    bool AllColour(IRECT area, uint32_t colour) const {
        return Count(area, colour) == area.DrawWidth() * area.DrawHeight();
    }
};
