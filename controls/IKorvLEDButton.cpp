/*
 * Draws a numbered button with a glowing stripe along its bottom, whose colours tell three states
 * apart: selected, active and neither. Paint works out everything anew each time, asking active_
 * about the button's index, and draws the box first, then the stripe, then the caption on top.
 */
#include "controls/IKorvLEDButton.h"

#include "controls/ControlDrawing.h"
#include "controls/SkinColours.h"
#include "controls/SkinSlots.h"
#include "framework/IGraphics.h"
#include "framework/ImagingKit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kActive = 1; // what InstanceActiveFunc answers for an active instance

// Each channel, alpha included, half way from a to b.
IArgb HalfWay(IArgb a, IArgb b) {
    // The alpha is set separately, from the midpoint of both alphas.
    IArgb c = MovedColour(a, b, 0.5);
    c.a = MovedChannel(a.a, b.a, 0.5);
    return c;
}

// |n| / |d|, 0 when d is 0.
double Ratio(int n, int d) {
    return d == 0 ? 0.0 : double(std::abs(n)) / double(std::abs(d));
}

} // namespace

IKorvLEDButton::IKorvLEDButton(IPlugBase* plugIn, IGraphics* graphicsIn, int indexIn,
                               InstanceActiveFunc active)
    : IControl(plugIn, IRECT{0, 0, 1, 1}, graphicsIn, -1, 1, 0), index(indexIn), active_(std::move(active)) {}

bool IKorvLEDButton::Paint(IGraphics* target) {
    const GuiScaleState& gui = GuiScale();
    const IRECT& r = drawRect;
    const IArgb fill = SkinColour(kBarFillColor);
    target->FillBoxWithBorder(SkinColour(kGuiOutlineColor), &fill, fill, r, gui.outlineWidth,
                              SkinRadiusPixels(kButtonRound));

    IArgb outer = SkinColour(kLedOffColorOuter), inner = SkinColour(kLedOffColorInner);
    if (selected) {
        outer = SkinColour(kLedOnColorOuter);
        inner = SkinColour(kLedOnColorInner);
    } else if (active_ && active_(index) == kActive) {
        inner = HalfWay(inner, SkinColour(kLedOnColorInner));
        outer = HalfWay(outer, SkinColour(kLedOnColorOuter));
    }
    // The stripe: brightest along its middle row and column, the outer colour toward its corners.
    const int o = 3 * gui.outlineWidth;
    const int x0 = r.left + o, x1 = r.right - o;
    // The stripe is about a fifth of the button's height: for rows 0 to 40 and an outline of 1, it
    // covers rows 29 to 37.
    const int y1 = r.bottom - o, y0 = y1 - (r.bottom - r.top) / 5;
    const int mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    LICE_SysBitmap& bm = target->BackBuffer();
    for (int y = y0; y <= y1; ++y) {
        const double ty = Ratio(y - my, my - y0);
        for (int x = x0; x <= x1; ++x) {
            // The product is 0 on the middle row and column and 1 at the top left corner; half way
            // out both ways it is 0.25. The clamp is needed because the middle rounds down: for
            // columns 3 to 38 it is 20, and the right end gives 18 / 17.
            const double t = std::clamp(Ratio(x - mx, mx - x0) * ty, 0.0, 1.0);
            KitPutPixel(bm, x, y, MovedColour(inner, outer, t).Pixel(), 1.0f, kKitCopyAlpha);
        }
    }

    char text[16];
    if (soloMark)
        std::snprintf(text, sizeof text, "[S]");
    else
        std::snprintf(text, sizeof text, "%d", index + 1);
    ITextStyle style = ControlTextStyle(
        kFaceExtraBold, Scaled(16), SkinColour(selected ? kBoxLabelFontColorSel : kBoxLabelFontColorNrm), 1);
    IRECT textRect{r.left + Scaled(1), r.top + Scaled(2), r.right, r.bottom};
    target->DrawTextInRect(&style, text, &textRect, false);
    return true;
}
