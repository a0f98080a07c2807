#pragma once
// A variation dot of the chain view: a ring, filled while its variation is in effect; a press
// chooses its variation.

#include "controls/ParamCallbacks.h"
#include "framework/IControl.h"

class IKorvCircle : public IControl {
  public:
    IKorvCircle(IPlugBase* plug, IGraphics* graphics, int panelId, SetParamFunc setParam = {},
                GetParamFunc getParam = {});

    bool Paint(IGraphics* graphics) override;
    void MouseDown(int x, int y, IMouseMods* mods) override;

    bool Filled() const { return filled_; }

    friend void Circle_SetClickValue(IKorvCircle* circle, int value);
    friend void Circle_SetFilled(IKorvCircle* circle, bool filled);

  private:
    SetParamFunc setParam_; // sets the variation
    GetParamFunc getParam_; // kept for the builder; the dot never reads it
    bool filled_ = false;   // the dot's variation is in effect
    int clickValue_ = 0;    // the variation a press chooses, 0..2
};

// The variation a press on the dot chooses.
void Circle_SetClickValue(IKorvCircle* circle, int value);
// Fills the dot (its variation is in effect) or shows it as a ring; marks it dirty on a change.
void Circle_SetFilled(IKorvCircle* circle, bool filled);
