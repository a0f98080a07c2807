#pragma once
// The link's millisecond clock. A stamp runs from 0 to 59,999 and wraps every minute, so the
// time from one stamp to a later one is their difference plus 60,000 when the later is smaller.

#include <cstdint>

inline constexpr uint32_t kStampWrap = 60000;

class LinkClock {
  public:
    virtual ~LinkClock() = default;
    // The stamp now, 0 to 59,999.
    virtual uint32_t NowStamp() = 0;
};

// Milliseconds from stamp `previous` to stamp `current`, across one wrap of the minute.
constexpr uint32_t StampDelta(uint32_t previous, uint32_t current) {
    return current >= previous ? current - previous : current + kStampWrap - previous;
}
