#pragma once
// The rounded frame behind a LED bar, drawn only when the bar asks for one.

#include "framework/IControl.h"

class IKorvLEDBarFrame : public IControl {
  public:
    IKorvLEDBarFrame(IPlugBase* plug, IGraphics* graphics, int pageMask, bool framed);

    bool Paint(IGraphics* graphics) override;

    bool framed; // draws the frame; without it the frame paints nothing
};
