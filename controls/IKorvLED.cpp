#include "controls/IKorvLED.h"

#include "controls/ControlDrawing.h"
#include "controls/SkinColours.h"
#include "controls/SkinSlots.h"
#include "framework/IGraphics.h"

#include <algorithm>
#include <cmath>

IKorvLED::IKorvLED(IPlugBase* plugIn, IGraphics* graphicsIn, int pageMaskIn, bool altBackground,
                   int backgroundSlotIn)
    : IControl(plugIn, IRECT{0, 0, 1, 1}, graphicsIn, -1, 1, 0), alternativeBackground(altBackground),
      backgroundSlot(backgroundSlotIn) {
    pageMask = pageMaskIn;
}

bool IKorvLED::Paint(IGraphics* target) {
    LICE_SysBitmap& bm = target->BackBuffer();
    const IRECT& r = drawRect;
    const double s = GuiScale().scale;
    const double e = std::max(r.bottom - r.top, r.right - r.left) * 0.5 - 2.0 * s;
    const double cx = (r.left + r.right) * 0.5, cy = (r.top + r.bottom) * 0.5;
    const IArgb outer = SkinColour(lit ? kLedOnColorOuter : kLedOffColorOuter);
    const IArgb inner = SkinColour(lit ? kLedOnColorInner : kLedOffColorInner);
    const IArgb rim = SkinColour(kLedBackColor);
    const IArgb back = SkinColour(backgroundSlot);
    const IArgb ring = alternativeBackground ? SkinColour(kGuiOutlineColor) : back;
    // Only the rectangle's pixels that lie in the buffer are written.
    const int x0 = std::max(r.left, 0), x1 = std::min(r.right, bm.Width() - 1);
    const int y0 = std::max(r.top, 0), y1 = std::min(r.bottom, bm.Height() - 1);
    if (x0 > x1 || y0 > y1) return true;
    for (int y = y0; y <= y1; ++y) {
        uint32_t* row = &bm.At(0, y);
        for (int x = x0; x <= x1; ++x) {
            const double dx = x - cx, dy = y - cy;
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
            row[x] = c.Pixel();
        }
    }
    return true;
}
