#pragma once
// The heading of a block of parameters: a centred title with a rule on each side.

#include "framework/IControl.h"

class IKorvBlockLabel : public IControl {
  public:
    // The title is copied (at most 31 characters).
    IKorvBlockLabel(IPlugBase* plug, IGraphics* graphics, int pageMask, int modeMask, const char* title);

    bool Paint(IGraphics* graphics) override;

    const char* Title() const { return title_; }

  private:
    char title_[32] = {}; // the heading
};
