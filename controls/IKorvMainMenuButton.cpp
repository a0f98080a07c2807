/*
 * Hands a press of either mouse button to showMenu with a copy of the button's rectangle, or does
 * nothing without a callback.
 */
#include "controls/IKorvMainMenuButton.h"

IKorvMainMenuButton::IKorvMainMenuButton(IPlugBase* plugIn, IGraphics* graphicsIn, int panelIdIn)
    : IKorvButton(plugIn, graphicsIn, "MENU", 1, panelIdIn, kActionMainMenu, kGlyphCaption) {}

void IKorvMainMenuButton::MouseDown(int, int, IMouseMods*) {
    IRECT rect = drawRect;
    if (showMenu) showMenu(&rect);
}
