#pragma once
// The "RECEIVE" button: a press opens the receive menu of the unit link.

#include "controls/IKorvButton.h"

class IKorvSyncMenuReceiveBtn : public IKorvButton {
  public:
    IKorvSyncMenuReceiveBtn(IPlugBase* plug, IGraphics* graphics, int panelId);

    void MouseDown(int x, int y, IMouseMods* mods) override;

    std::function<void(IRECT* rect)> showMenu; // opens the receive menu under the button
};
