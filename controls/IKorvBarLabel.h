#pragma once
// The title of a step lane: an LED and the lane's caption. A press with either button selects
// the lane; the pointer over it lights the caption.

#include "controls/ParamCallbacks.h"
#include "framework/IControl.h"

#include <memory>

class IKorvDragBoxBar;
class IKorvLED;
class IKorvLabel;

class IKorvBarLabel : public IControl {
  public:
    // Bound to the selected-lane parameter; the LED and the caption are its own parts, painted
    // by it.
    IKorvBarLabel(IPlugBase* plug, IGraphics* graphics, int lane, SetParamFunc setParam,
                  GetParamFunc getParam);
    ~IKorvBarLabel() override;

    void MouseDown(int x, int y, IMouseMods* mods) override;
    void MouseEnter(int x, int y, IMouseMods* mods) override;
    void MouseLeave() override;
    bool Paint(IGraphics* graphics) override;
    // Places the LED at the left, centred in the height, and the caption after it.
    void Relayout() override;

    IKorvLED& Led() { return *led_; }
    IKorvLabel& Caption() { return *caption_; }

    IKorvDragBoxBar* owner = nullptr; // the lane whose title this is; a press does nothing without it

  private:
    void SetHover(bool on);

    int lane_;                            // the lane number a press selects
    SetParamFunc setParam_;               // the caption's: selects the lane
    std::unique_ptr<IKorvLED> led_;       // lit while the matrix editor shows the lane
    std::unique_ptr<IKorvLabel> caption_; // the lane's title
    bool hover_ = false;                  // the pointer is over the title
};
