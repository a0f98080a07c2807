#pragma once
// The eight instance buttons in a row. A left press on a button makes its instance current, a
// right press opens that instance's menu. The bar holds its buttons (they are not registered),
// places, paints and hit-tests them.

#include "controls/IKorvLEDButton.h"
#include "framework/IControl.h"

#include <array>
#include <functional>
#include <memory>

// Makes the instance current.
using InstanceSelectFunc = std::function<void(int instance)>;
// Opens the instance's menu at the button's rectangle.
using InstanceMenuFunc = std::function<void(IRECT* rect, int instance)>;

class IKorvLEDButtonBar : public IControl {
  public:
    static constexpr int kButtons = 8;

    // Button 0 starts selected; each button gets its own copy of `active`. The int after the
    // graphics is not used.
    IKorvLEDButtonBar(IPlugBase* plug, IGraphics* graphics, int, InstanceActiveFunc active,
                      InstanceSelectFunc select, InstanceMenuFunc menu);

    void MouseDown(int x, int y, IMouseMods* mods) override;
    bool Paint(IGraphics* graphics) override;
    void Relayout() override;

    // Button k, or none outside 0..7.
    IKorvLEDButton* Button(int k) const;

    int currentInstance = 0; // the instance the editor shows
    int pitch = 40;          // pixels from one button to the next
    int gap = 2;             // pixels between two buttons

  private:
    InstanceSelectFunc select_;                                     // left press on a button
    InstanceMenuFunc menu_;                                         // right press on a button
    std::array<std::unique_ptr<IKorvLEDButton>, kButtons> buttons_; // the eight buttons, owned
};

// Marks the instance's button "[S]" and clears the others (-1 clears all); marks the buttons
// and the bar dirty.
void LEDButtonBar_SetSoloMark(IKorvLEDButtonBar* bar, int instance);
