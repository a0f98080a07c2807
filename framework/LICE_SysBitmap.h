#pragma once
// The back buffer: 32-bit pixels A << 24 | R << 16 | G << 8 | B, rows top-down, not premultiplied.
// A pixel is pixels + x + span × y; the span may be wider than a row, as the window that shows
// the buffer's own pixels may need.

#include "platform/PlatformTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class LICE_SysBitmap {
  public:
    LICE_SysBitmap() = default;
    LICE_SysBitmap(int width, int height);

    // New size; every pixel becomes 0. A size of 0 or less in either direction is no pixels. The
    // row span is the given one, or the width when that is smaller.
    void Resize(int width, int height, int rowSpan = 0);

    uint32_t* Bits() { return pixels_.data(); }
    const uint32_t* Bits() const { return pixels_.data(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int RowSpan() const { return span_; }
    bool IsFlipped() const { return false; } // rows run top-down
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Pixel (x, y); the caller has checked Contains.
    uint32_t& At(int x, int y) { return pixels_[size_t(y) * size_t(span_) + size_t(x)]; }
    uint32_t At(int x, int y) const { return pixels_[size_t(y) * size_t(span_) + size_t(x)]; }
    PixelView View() const { return {pixels_.data(), width_, height_, span_}; }

  private:
    std::vector<uint32_t> pixels_; // span_ × height_
    int width_ = 0;
    int height_ = 0;
    int span_ = 0; // pixels from one row to the next
};
