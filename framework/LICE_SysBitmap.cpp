/*
 * Sets up a zero-filled pixel store whose width, height and span all become 0 when either size is
 * not positive.
 */
#include "framework/LICE_SysBitmap.h"

#include <algorithm>

LICE_SysBitmap::LICE_SysBitmap(int width, int height) {
    Resize(width, height);
}

void LICE_SysBitmap::Resize(int width, int height, int rowSpan) {
    if (width <= 0 || height <= 0) width = height = 0;
    width_ = width;
    height_ = height;
    span_ = width_ > 0 ? std::max(width_, rowSpan) : 0;
    pixels_.assign(size_t(span_) * size_t(height_), 0u);
}
