/*
 * A press hands showMenu a local copy of drawRect, leaving the button's own unchanged; without a
 * callback it does nothing.
 */
#include "controls/IKorvSyncMenuSendBtn.h"

IKorvSyncMenuSendBtn::IKorvSyncMenuSendBtn(IPlugBase* plugIn, IGraphics* graphicsIn, int panelIdIn)
    : IKorvButton(plugIn, graphicsIn, "SEND", 1, panelIdIn, kActionSend, kGlyphCaption) {}

void IKorvSyncMenuSendBtn::MouseDown(int, int, IMouseMods*) {
    IRECT rect = drawRect;
    if (showMenu) showMenu(&rect);
}
