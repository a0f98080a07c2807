#pragma once
// The "MENU" button: a press opens the main menu.

#include "controls/IKorvButton.h"

class IKorvMainMenuButton : public IKorvButton {
  public:
    IKorvMainMenuButton(IPlugBase* plug, IGraphics* graphics, int panelId);

    void MouseDown(int x, int y, IMouseMods* mods) override;

    std::function<void(IRECT* rect)> showMenu; // opens the main menu under the button
};
