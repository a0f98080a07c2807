#include "framework/LICE_SysBitmap.h"

LICE_SysBitmap::LICE_SysBitmap(int width, int height) {
    Resize(width, height);
}

void LICE_SysBitmap::Resize(int width, int height) {
    if (width <= 0 || height <= 0) width = height = 0;
    width_ = width;
    height_ = height;
    pixels_.assign(size_t(width_) * size_t(height_), 0u);
}
