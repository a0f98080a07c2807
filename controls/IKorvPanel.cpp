/*
 * Paints a rounded, bordered box in the colour of the panel's slot and, for the logo kind, the
 * title block over it. Paint fills first and calls PaintLogo afterwards, since the fill would
 * cover the text. PaintLogo places the title, measures it, then hangs the side rules, subtitle and
 * version on the measured edges and ink rows, so moving the title moves the rest.
 */
#include "controls/IKorvPanel.h"

#include "controls/ControlDrawing.h"
#include "controls/SkinColours.h"
#include "controls/SkinSlots.h"
#include "framework/IGraphics.h"
#include "framework/IPlugBase.h"
#include "framework/ImagingKit.h"

#include <cstdio>

namespace {

constexpr const char* kTitle = "KORV ARP";
constexpr const char* kSubtitle = "arpeggiator / step sequencer";

} // namespace

IKorvPanel::IKorvPanel(IPlugBase* plugIn, IGraphics* graphicsIn, int kind, int panelIdIn)
    : IControl(plugIn, IRECT{0, 0, 1, 1}, graphicsIn), kind_(kind) {
    pageMask = 1;
    modeMask = 15;
    panelId = panelIdIn;
}

bool IKorvPanel::Paint(IGraphics* target) {
    // Looked up again at each paint, so a changed skin colour shows at the next repaint.
    colour_ = SkinColour(panelId);
    target->FillBoxWithBorder(SkinColour(kGuiOutlineColor), &colour_, SkinColour(kGuiBackColor), drawRect,
                              GuiScale().outlineWidth, SkinRadiusPixels(kGuiRound));
    if (kind_ == kPanelLogo) PaintLogo(target);
    return true;
}

void IKorvPanel::PaintLogo(IGraphics* target) {
    const GuiScaleState& gui = GuiScale();
    LICE_SysBitmap& buffer = target->BackBuffer();
    const uint32_t ink = SkinColour(kBoxLabelFontColorSel).Pixel();
    auto rule = [&](int x1, int x2, int y) {
        KitLine(buffer, x1, y, x2, y, ink, 1.0f, kKitCopyAlpha, false);
    };

    // The title, with its ink from y0 down.
    const int y0 = drawRect.top + Scaled(10);
    ITextStyle title = ControlTextStyle(kFaceBold, Scaled(30), SkinColour(kBoxLabelFontColorSel), 1);
    // The top is raised by the ink's offset inside the text box: with logoInk.top 8 the box starts
    // 8 pixels above y0 and the ink begins on y0.
    const IRECT titleRect{target->letterboxX + 2 * Scaled(50), y0 - gui.logoInk.top, drawRect.right,
                          y0 + gui.logoInk.height};
    IRECT rect = titleRect;
    target->DrawTextInRect(&title, kTitle, &rect, false);
    IRECT extent = titleRect;
    // MeasureText works on a fresh copy of titleRect; the left and right it leaves there are the
    // title's edges, from which the rules start.
    target->MeasureText(&title, kTitle, &extent);
    const int a = extent.left, b = extent.right;

    // Rules beside it: full length on the ink's middle row, shortened on its outer ends on the
    // ink's first and last rows.
    const int gap = Scaled(5), full = Scaled(90), shortened = Scaled(90) - Scaled(10);
    rule(a - full - gap, a - gap, y0 + gui.logoInk.height / 2);
    rule(b + gap, b + gap + full, y0 + gui.logoInk.height / 2);
    const int lastRow = y0 + gui.logoInk.height - 1;
    for (int y : {y0 + 1, lastRow}) {
        rule(a - gap - shortened, a - gap, y);
        rule(b + gap, b + gap + shortened, y);
    }

    // The subtitle under it, in the same range, and the version at the end of the right rules.
    ITextStyle subtitle = ControlTextStyle(kFaceMedium, Scaled(14), SkinColour(kBoxLabelFontColorSel), 1);
    rect = {titleRect.left, lastRow + Scaled(6), titleRect.right, drawRect.bottom - 2};
    target->DrawTextInRect(&subtitle, kSubtitle, &rect, false);
    char version[16];
    const int v = IPlugBase::kVersion;
    // Major, minor and patch are unpacked from the upper bits, bits 8 to 15 and the low byte:
    // 0x010203 gives "v1.2.3".
    std::snprintf(version, sizeof version, "v%d.%d.%d", v >> 16, v >> 8 & 255, v & 255);
    ITextStyle versionStyle = ControlTextStyle(kFaceMedium, Scaled(14), SkinColour(kBoxLabelFontColorNrm), 2);
    rect = {b + gap, lastRow + Scaled(6), b + gap + shortened, drawRect.bottom - 2};
    target->DrawTextInRect(&versionStyle, version, &rect, false);
}

int Panel_GetId(const IKorvPanel* panel) {
    // No panel gives 0, which a caller cannot tell from colour slot 0.
    return panel ? panel->panelId : 0;
}
