#pragma once
// A link clock that moves only when a test advances it.

#include "link/LinkClock.h"

class FakeClock : public LinkClock {
  public:
    explicit FakeClock(uint32_t startStamp = 0) : stamp_(startStamp % kStampWrap) {}

    uint32_t NowStamp() override { return stamp_; }
    // Moves the clock on by ms, wrapping at the minute like the real stamps.
    void Advance(uint32_t ms) { stamp_ = uint32_t((uint64_t(stamp_) + ms) % kStampWrap); }

  private:
    uint32_t stamp_ = 0;
};
