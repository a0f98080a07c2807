#pragma once
// A routing arrow of the chain view: a line, an L or a step, with a chevron head.

#include "framework/IControl.h"

// Arrow shapes: where the line runs and where the head points.
enum ArrowDirection : int {
    kArrowUp = 0,       // up the left edge from a line along the bottom; head at the top left
    kArrowRightL = 1,   // the same L; head at the bottom right
    kArrowRight = 2,    // straight along the top; head at the top right
    kArrowRightStep = 3 // along the bottom, up in the middle, along the top; head at the top right
};

class IKorvArrow : public IControl {
  public:
    IKorvArrow(IPlugBase* plug, IGraphics* graphics, int pageMask, int modeMask, int panelId, int direction);

    bool Paint(IGraphics* graphics) override;

  private:
    int direction_; // ArrowDirection
};
