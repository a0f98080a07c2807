/*
 * Joins and clips pixel areas by comparing their edges, with right and bottom exclusive.
 */
#include "platform/PlatformTypes.h"

#include <algorithm>

PixelRect PixelRect::United(const PixelRect& other) const {
    if (other.IsEmpty()) return *this;
    if (IsEmpty()) return other;
    int64_t left = std::min(x, other.x);
    int64_t top = std::min(y, other.y);
    int64_t right = std::max(int64_t{x} + width, int64_t{other.x} + other.width);
    int64_t bottom = std::max(int64_t{y} + height, int64_t{other.y} + other.height);
    // The span can exceed an int: left edges at -2,000,000,000 and 2,000,000,000 lie 4,000,000,000
    // apart, so the size is capped.
    return {int(left), int(top), int(std::min<int64_t>(right - left, INT32_MAX)),
            int(std::min<int64_t>(bottom - top, INT32_MAX))};
}

PixelRect PixelRect::ClippedTo(int areaWidth, int areaHeight) const {
    if (IsEmpty()) return {};
    // 64-bit ends, so rectangles near the int limits cannot overflow.
    int64_t left = std::max<int64_t>(x, 0);
    int64_t top = std::max<int64_t>(y, 0);
    // Measured from the unclipped x: x -5 with width 20 ends at 15, leaving columns 0..14.
    int64_t right = std::min<int64_t>(int64_t{x} + width, areaWidth);
    int64_t bottom = std::min<int64_t>(int64_t{y} + height, areaHeight);
    if (right <= left || bottom <= top) return {};
    return {int(left), int(top), int(right - left), int(bottom - top)};
}
