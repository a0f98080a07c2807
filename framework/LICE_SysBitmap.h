#pragma once
// The back buffer: 32-bit pixels A << 24 | R << 16 | G << 8 | B, rows top-down, not premultiplied.
// A pixel is pixels + x + span × y.

#include "platform/PlatformTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class LICE_SysBitmap {
  public:
    LICE_SysBitmap() = default;
    LICE_SysBitmap(int width, int height);

    // New size; every pixel becomes 0. A size of 0 or less in either direction is no pixels.
    void Resize(int width, int height);

    uint32_t* Bits() { return pixels_.data(); }
    const uint32_t* Bits() const { return pixels_.data(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int RowSpan() const { return width_; }
    bool IsFlipped() const { return false; } // rows run top-down
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Pixel (x, y); the caller has checked Contains.
    uint32_t& At(int x, int y) { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
    uint32_t At(int x, int y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
    PixelView View() const { return {pixels_.data(), width_, height_, width_}; }

  private:
    std::vector<uint32_t> pixels_; // width_ × height_
    int width_ = 0;
    int height_ = 0;
};
