#include "controls/IKorvBGPanel.h"

#include "controls/SkinColours.h"
#include "framework/IGraphics.h"
#include "framework/ImagingKit.h"

IKorvBGPanel::IKorvBGPanel(IPlugBase* plugIn, IGraphics* graphicsIn)
    : IControl(plugIn, IRECT{0, 0, 1, 1}, graphicsIn) {
    pageMask = 1;
    modeMask = 255;
    panelId = kPanelWindow;
}

bool IKorvBGPanel::Paint(IGraphics* target) {
    // The panels lie over most of the window and paint every pixel of theirs.
    target->FillRectOutsideCovers(drawRect, SkinColour(panelId).Pixel(), 1.0f, kKitCopyAlpha);
    return true;
}
