#pragma once
// One button of the block selector: a rounded bar with an LED at its left, lit while the button
// is selected, and its block's caption. Any mouse button selects it.

#include "controls/IKorvBlockSelector.h"
#include "controls/IKorvLED.h"
#include "framework/IControl.h"

class IKorvBlockSelectorButton : public IControl {
  public:
    IKorvBlockSelectorButton(IPlugBase* plug, IGraphics* graphics, IKorvBlockSelector* selector,
                             BlockMask value);

    void MouseDown(int x, int y, IMouseMods* mods) override;
    void MouseEnter(int x, int y, IMouseMods* mods) override;
    void MouseLeave() override;
    bool Paint(IGraphics* graphics) override;
    void Relayout() override;

    BlockMask Value() const { return value_; }
    bool Hovered() const { return hovered_; }
    const IKorvLED& Led() const { return led_; }

    bool selected = false; // the block shown: the LED lit, the caption in its bright colour

  private:
    IKorvLED led_;                 // placed and painted by the button, not registered
    bool hovered_ = false;         // the pointer is over the button
    IKorvBlockSelector* selector_; // the owning selector
    BlockMask value_;              // the button's page bit
};
