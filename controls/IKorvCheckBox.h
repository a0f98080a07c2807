#pragma once
// A check box with a caption: a click toggles its parameter between 0 and 1.

#include "controls/ParamCallbacks.h"
#include "framework/IControl.h"

class IKorvCheckBox : public IControl {
  public:
    // Bound to (paramIdx, count, stride); panelId is the colour slot of the panel behind it
    // (0: no fill, black corners).
    IKorvCheckBox(IPlugBase* plug, IGraphics* graphics, int paramIdx, int count, int stride,
                  const char* caption, int pageMask, int modeMask, int panelId, SetParamFunc setParam,
                  GetParamFunc getParam, RightClickFunc rightClick = {});

    bool Paint(IGraphics* graphics) override;
    void MouseDown(int x, int y, IMouseMods* mods) override;
    void MouseEnter(int x, int y, IMouseMods* mods) override;
    void MouseLeave() override;

    const char* Caption() const { return caption_; }
    bool Hovered() const { return hover_; }

  private:
    char caption_[32] = {};     // the text right of the box
    SetParamFunc setParam_;     // stores the toggled value
    GetParamFunc getParam_;     // reads whether the box is checked
    RightClickFunc rightClick_; // a right press on the check box
    bool hover_ = false;        // the pointer is over it
};
