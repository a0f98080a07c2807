#pragma once
// A small square switch in a step lane's title: a polyphony switch (three bars), the gate
// lane's mode (a digit that opens a choice menu), a drum lane's active and solo switch (a ring)
// and a drum lane's roll switch (three columns). A click toggles or chooses its parameter.

#include "controls/ParamCallbacks.h"
#include "framework/IControl.h"

// The four looks and behaviours of a lane mark.
enum MarkStyle : int {
    kMarkPolyphony = 0,  // left press toggles 0 and 1
    kMarkGateMode = 1,   // either press opens the menu of the three gate lane modes
    kMarkDrumActive = 3, // left press: ends a solo, selects the lane, or toggles it on and off
    kMarkDrumRoll = 4,   // left press: roll off (-1) becomes 2, anything else off
};

class IKorvMark : public IControl {
  public:
    // The int after the parameter is not used.
    IKorvMark(IPlugBase* plug, IGraphics* graphics, int paramIdx, int, int style, SetParamFunc setParam,
              GetParamFunc getParam, RightClickFunc rightClick);

    void MouseDown(int x, int y, IMouseMods* mods) override;
    void MouseEnter(int x, int y, IMouseMods* mods) override;
    void MouseLeave() override;
    bool Paint(IGraphics* graphics) override;

    int Style() const { return style_; }
    bool Hovered() const { return hover_; }

  private:
    int Get(int param) const;
    void Set(int param, int value);
    void ShowGateModeMenu();
    void PaintPolyphony(IGraphics& g, int w);
    void PaintDigitBox(IGraphics& g, int w);
    void PaintDrumActive(IGraphics& g, int w);
    void PaintDrumRoll(IGraphics& g, int w);

    int style_;                 // MarkStyle
    SetParamFunc setParam_;     // stores a value
    GetParamFunc getParam_;     // reads one
    RightClickFunc rightClick_; // a right press on the switches (not the gate-mode mark)
    bool hover_ = false;        // the pointer is over the mark
    bool hoverLook_ = false;    // drawn in the hover colours; follows hover
};
