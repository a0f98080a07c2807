/*
 * Reduces the steady clock's milliseconds before the cast, so the stamp fits an int.
 */
#include "platform/Clock.h"

#include <chrono>

int SteadyClockStamp() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return int(ms % 60000);
}
