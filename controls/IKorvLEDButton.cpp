#include "controls/IKorvLEDButton.h"

#include "controls/ControlDrawing.h"
#include "controls/SkinColours.h"
#include "framework/IGraphics.h"
#include "framework/ImagingKit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kSlotOnOuter = 71;  // led_OnColorOuter
constexpr int kSlotOnInner = 72;  // led_OnColorInner
constexpr int kSlotOffOuter = 73; // led_OffColorOuter
constexpr int kSlotOffInner = 74; // led_OffColorInner
constexpr int kSlotText = 8;      // box_LabelFontColorNrm
constexpr int kSlotTextSel = 9;   // box_LabelFontColorSel
constexpr int kSlotFill = 40;     // bar_FillColor
constexpr int kSlotBorder = 101;  // gui_OutlineColor
constexpr int kActive = 1;        // what InstanceActiveFunc answers for an active instance

// Each channel, alpha included, half way from a to b.
IArgb HalfWay(IArgb a, IArgb b) {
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
    const IArgb fill = SkinColour(kSlotFill);
    target->FillBoxWithBorder(SkinColour(kSlotBorder), &fill, fill, r, gui.outlineWidth,
                              SkinRadiusPixels(kButtonRound));

    IArgb outer = SkinColour(kSlotOffOuter), inner = SkinColour(kSlotOffInner);
    if (selected) {
        outer = SkinColour(kSlotOnOuter);
        inner = SkinColour(kSlotOnInner);
    } else if (active_ && active_(index) == kActive) {
        inner = HalfWay(inner, SkinColour(kSlotOnInner));
        outer = HalfWay(outer, SkinColour(kSlotOnOuter));
    }
    // The stripe: brightest along its middle row and column, the outer colour toward its corners.
    const int o = 3 * gui.outlineWidth;
    const int x0 = r.left + o, x1 = r.right - o;
    const int y1 = r.bottom - o, y0 = y1 - (r.bottom - r.top) / 5;
    const int mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    LICE_SysBitmap& bm = target->BackBuffer();
    for (int y = y0; y <= y1; ++y) {
        const double ty = Ratio(y - my, my - y0);
        for (int x = x0; x <= x1; ++x) {
            const double t = std::clamp(Ratio(x - mx, mx - x0) * ty, 0.0, 1.0);
            KitPutPixel(bm, x, y, MovedColour(inner, outer, t).Pixel(), 1.0f, kKitCopyAlpha);
        }
    }

    char text[16];
    if (soloMark)
        std::snprintf(text, sizeof text, "[S]");
    else
        std::snprintf(text, sizeof text, "%d", index + 1);
    ITextStyle style =
        ControlTextStyle(kFaceExtraBold, Scaled(16), SkinColour(selected ? kSlotTextSel : kSlotText), 1);
    IRECT textRect{r.left + Scaled(1), r.top + Scaled(2), r.right, r.bottom};
    target->DrawTextInRect(&style, text, &textRect, false);
    return true;
}
