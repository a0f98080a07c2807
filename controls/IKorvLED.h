#pragma once
// A round LED: a radial profile from its inner colour at the centre through its outer colour,
// a dark rim and an optional outline-coloured ring into the panel behind it. Lit and unlit
// have their own inner and outer colours. The LED writes every pixel of its rectangle.

#include "framework/IControl.h"

class IKorvLED : public IControl {
  public:
    // Unlit; altBackground: the rim fades into the outline colour before the background.
    IKorvLED(IPlugBase* plug, IGraphics* graphics, int pageMask, bool altBackground, int backgroundSlot);

    bool Paint(IGraphics* graphics) override;

    bool lit = false;           // shows the lit colours
    bool alternativeBackground; // a ring of the outline colour between rim and background
    int backgroundSlot;         // skin colour of the panel behind the LED
};
