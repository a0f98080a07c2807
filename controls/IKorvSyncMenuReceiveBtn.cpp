/*
 * A press passes showMenu a copy of drawRect, so the callback cannot move the button; unset,
 * nothing happens.
 */
#include "controls/IKorvSyncMenuReceiveBtn.h"

IKorvSyncMenuReceiveBtn::IKorvSyncMenuReceiveBtn(IPlugBase* plugIn, IGraphics* graphicsIn, int panelIdIn)
    : IKorvButton(plugIn, graphicsIn, "RECEIVE", 1, panelIdIn, kActionReceive, kGlyphCaption) {}

void IKorvSyncMenuReceiveBtn::MouseDown(int, int, IMouseMods*) {
    IRECT rect = drawRect;
    if (showMenu) showMenu(&rect);
}
