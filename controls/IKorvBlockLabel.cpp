/*
 * Paints a heading in one pass: background, centred title, then a rule on each side whose length
 * comes from the measured title width. The title is copied at construction, so the caller's string
 * need not outlive the control.
 */
#include "controls/IKorvBlockLabel.h"

#include "controls/BoundedText.h"
#include "controls/ControlDrawing.h"
#include "controls/SkinColours.h"
#include "controls/SkinSlots.h"
#include "framework/IGraphics.h"
#include "framework/ImagingKit.h"


IKorvBlockLabel::IKorvBlockLabel(IPlugBase* plugIn, IGraphics* graphicsIn, int pageMaskIn, int modeMaskIn,
                                 const char* title)
    : IControl(plugIn, IRECT{0, 0, 1, 1}, graphicsIn) {
    pageMask = pageMaskIn;
    modeMask = modeMaskIn;
    takesMouse = false;
    CopyBounded(title_, sizeof title_, title);
}

bool IKorvBlockLabel::Paint(IGraphics* target) {
    if (!visible) return true;
    LICE_SysBitmap& buffer = target->BackBuffer();
    const IRECT& r = drawRect;
    // The fill comes first because the title and rules are drawn over it.
    KitFillRect(buffer, r.left, r.top, r.DrawWidth(), r.DrawHeight(), SkinColour(kGuiLeftPanelColor).Pixel(),
                1.0f, kKitCopy);
    ITextStyle style = ControlTextStyle(kFaceMedium, Scaled(14), SkinColour(kGuiBlockLabelColor), 1);
    IRECT rect = r;
    target->DrawTextInRect(&style, title_, &rect, false);
    IRECT extent = r;
    target->MeasureText(&style, title_, &extent);
    // An empty title counts as zero wide, whatever the measurement returned.
    const int width = title_[0] != '\0' ? extent.right - extent.left : 0;
    // The gap beside the title grows with the square of the scale.
    const float s = GuiScale().scale;
    // Rule length: a heading 200 wide with a title of 80 gives 60 - 5 = 55 at scale 1, and 60 - 20
    // = 40 at scale 2.
    const int g = int(float((r.right - r.left - width) / 2) - 5.0f * s * s);
    if (g < 0) return true; // a title wider than the heading leaves no room for rules
    const int y = r.top + (r.bottom - r.top) / 2;
    const uint32_t ink = SkinColour(kGuiBlockLabelColor).Pixel();
    KitLine(buffer, r.left, y, r.left + g, y, ink, 1.0f, kKitCopyAlpha, false);
    KitLine(buffer, r.right - g, y, r.right, y, ink, 1.0f, kKitCopyAlpha, false);
    return true;
}
