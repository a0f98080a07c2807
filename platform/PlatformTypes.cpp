#include "platform/PlatformTypes.h"

#include <algorithm>

PixelRect PixelRect::United(const PixelRect& other) const {
    if (other.IsEmpty()) return *this;
    if (IsEmpty()) return other;
    int left = std::min(x, other.x);
    int top = std::min(y, other.y);
    int right = std::max(x + width, other.x + other.width);
    int bottom = std::max(y + height, other.y + other.height);
    return {left, top, right - left, bottom - top};
}

PixelRect PixelRect::ClippedTo(int areaWidth, int areaHeight) const {
    if (IsEmpty()) return {};
    // 64-bit ends, so rectangles near the int limits cannot overflow.
    int64_t left = std::max<int64_t>(x, 0);
    int64_t top = std::max<int64_t>(y, 0);
    int64_t right = std::min<int64_t>(int64_t{x} + width, areaWidth);
    int64_t bottom = std::min<int64_t>(int64_t{y} + height, areaHeight);
    if (right <= left || bottom <= top) return {};
    return {int(left), int(top), int(right - left), int(bottom - top)};
}
