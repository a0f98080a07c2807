#pragma once
// While one lives, the model's calls into the link send nothing: an edit the unit ordered is
// applied without going back to the unit, even along a path whose model operation sends (the
// "Cur" cell of a parameter item applies its value with sending). The question whether the link
// is off still goes to the hooks that were in force. Scopes do not nest across threads; the link
// runs on one thread.

#include "model/LinkHooks.h"

class NoEchoScope : public LinkHooks {
  public:
    NoEchoScope();
    ~NoEchoScope() override;
    NoEchoScope(const NoEchoScope&) = delete;
    NoEchoScope& operator=(const NoEchoScope&) = delete;

    bool IsOff() const override { return outer_.IsOff(); }

  private:
    LinkHooks& outer_; // the hooks in force before, put back at the end
};
