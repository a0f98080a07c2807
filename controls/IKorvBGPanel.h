#pragma once
// The window background: the editor's first control, laid over the whole window (margins
// included) and filled with the skin's background colour.

#include "controls/SkinSlots.h"
#include "framework/IControl.h"

// PanelId of the window background, which is also its colour slot.
inline constexpr int kPanelWindow = kGuiBackColor;

class IKorvBGPanel : public IControl {
  public:
    // A 1 x 1 rectangle at the origin until the layout pass places it; shown on every page and
    // in every operation mode.
    IKorvBGPanel(IPlugBase* plug, IGraphics* graphics);

    bool Paint(IGraphics* graphics) override;
};
