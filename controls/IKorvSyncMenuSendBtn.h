#pragma once
// The "SEND" button: a press opens the send menu of the unit link.

#include "controls/IKorvButton.h"

class IKorvSyncMenuSendBtn : public IKorvButton {
  public:
    IKorvSyncMenuSendBtn(IPlugBase* plug, IGraphics* graphics, int panelId);

    void MouseDown(int x, int y, IMouseMods* mods) override;

    std::function<void(IRECT* rect)> showMenu; // opens the send menu under the button
};
