#pragma once
// The program's link clock: the monotonic clock in milliseconds, modulo one minute. A change
// of the wall clock therefore fires no time-out.

#include "link/LinkClock.h"

class SteadyLinkClock : public LinkClock {
  public:
    uint32_t NowStamp() override;
};

// The clock the program uses unless it is given another.
LinkClock& DefaultLinkClock();
