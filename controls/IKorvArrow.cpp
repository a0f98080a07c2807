#include "controls/IKorvArrow.h"

#include "controls/ControlDrawing.h"
#include "controls/SkinColours.h"
#include "controls/SkinSlots.h"
#include "framework/IGraphics.h"
#include "framework/ImagingKit.h"

namespace {

// Draws the arrow's lines, all t pixels thick, into the back buffer.
struct ArrowPen {
    LICE_SysBitmap& buffer;
    uint32_t ink;
    int t;

    void Line(int x1, int y1, int x2, int y2) const {
        KitLine(buffer, x1, y1, x2, y2, ink, 1.0f, kKitCopy, false);
    }
    // t rows from row y down, from x1 to x2.
    void Rows(int x1, int x2, int y) const {
        for (int k = 0; k < t; ++k) Line(x1, y + k, x2, y + k);
    }
    // t columns from column x right, from y1 to y2.
    void Columns(int x, int y1, int y2) const {
        for (int k = 0; k < t; ++k) Line(x + k, y1, x + k, y2);
    }
    // A head pointing right at the end of a line of t rows from row y down, tip column x: two
    // arms of 3t steps back from the tip, each step a run of t pixels.
    void HeadRight(int x, int y) const {
        for (int k = 1; k <= 3 * t; ++k) {
            Line(x - k, y - k, x - k, y - k + t - 1);
            Line(x - k, y + k, x - k, y + k + t - 1);
        }
    }
    // A head pointing up at the end of a line of t columns from column x right, tip row y.
    void HeadUp(int x, int y) const {
        for (int k = 1; k <= 3 * t; ++k) {
            Line(x - k, y + k, x - k + t - 1, y + k);
            Line(x + k, y + k, x + k + t - 1, y + k);
        }
    }
};

} // namespace

IKorvArrow::IKorvArrow(IPlugBase* plugIn, IGraphics* graphicsIn, int pageMaskIn, int modeMaskIn,
                       int panelIdIn, int direction)
    : IControl(plugIn, IRECT{0, 0, 1, 1}, graphicsIn), direction_(direction) {
    pageMask = pageMaskIn;
    modeMask = modeMaskIn;
    panelId = panelIdIn;
}

bool IKorvArrow::Paint(IGraphics* target) {
    const IRECT& r = drawRect;
    const float s = GuiScale().scale;
    const int t = int(s), c = Scaled(3);
    const IArgb ink = SkinColour(kBoxLabelFontColorNrm), panel = SkinColour(panelId);
    const ArrowPen pen{target->BackBuffer(), ink.Pixel(), t};
    auto arc = [&](float cx, float cy, float radius, float from, float to) {
        target->DrawAntialiasedArc(ink, panel, cx, cy, radius, float(t), from, to);
    };
    switch (direction_) {
    case kArrowUp:
    case kArrowRightL:
        pen.Columns(r.left, r.top, r.bottom - c);
        arc(float(r.left + c), float(r.bottom - c), 3.0f * s + 0.5f, -180.0f, -90.0f);
        pen.Rows(r.left + c, r.right, r.bottom - t + 1);
        if (t == 0) break;
        if (direction_ == kArrowUp)
            pen.HeadUp(r.left, r.top);
        else
            pen.HeadRight(r.right, r.bottom - t + 1);
        break;
    case kArrowRight:
        pen.Rows(r.left, r.right, r.top);
        pen.HeadRight(r.right, r.top);
        break;
    case kArrowRightStep: {
        const int m = (r.left + r.right) / 2;
        pen.Rows(r.left, m - c, r.bottom - t + 1);
        arc(float(m - c + t - 1), float(r.bottom - c), float(c) + 0.5f, 90.0f, 180.0f);
        pen.Columns(m, r.top + c + 1, r.bottom - c + 1);
        arc(float(m + c), float(r.top + c), float(c) + 0.5f, -90.0f, 0.0f);
        pen.Rows(m + c, r.right, r.top);
        pen.HeadRight(r.right, r.top);
        break;
    }
    default: break;
    }
    return true;
}
