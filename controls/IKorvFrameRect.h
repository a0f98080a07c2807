#pragma once
// The rounded frame of a step lane: the lane's fill inside an outline, on the main panel.

#include "framework/IControl.h"

class IKorvFrameRect : public IControl {
  public:
    // On the step editor's page (256).
    IKorvFrameRect(IPlugBase* plug, IGraphics* graphics);

    bool Paint(IGraphics* graphics) override;
};
