#pragma once
// One numbered instance button of the instance bar: a rounded box with an LED stripe along its
// bottom, lit for the current instance and half lit for an active one, and the instance's
// number ("[S]" while it is soloed). The bar paints and hit-tests its buttons itself.

#include "framework/IControl.h"

#include <functional>

// Whether instance `instance` is active (1) or not (0).
using InstanceActiveFunc = std::function<int(int instance)>;

class IKorvLEDButton : public IControl {
  public:
    IKorvLEDButton(IPlugBase* plug, IGraphics* graphics, int index, InstanceActiveFunc active);

    bool Paint(IGraphics* graphics) override;

    const int index;       // the instance the button stands for, 0..7
    bool selected = false; // the current instance: the stripe lit
    bool soloMark = false; // reads "[S]" instead of its number

  private:
    InstanceActiveFunc active_; // asked for the half-lit stripe
};
