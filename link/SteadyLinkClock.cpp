/*
 * Folds the steady clock into a stamp below kStampWrap, so elapsed time must be taken modulo that
 * wrap.
 */
#include "link/SteadyLinkClock.h"

#include <chrono>

uint32_t SteadyLinkClock::NowStamp() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return uint32_t(ms % kStampWrap);
}

LinkClock& DefaultLinkClock() {
    static SteadyLinkClock clock;
    return clock;
}
