#pragma once
// PNG snapshots of pixel buffers, so that what a user would see can be looked at.

#include "platform/PlatformTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// Writes the pixels as an 8-bit RGB PNG (alpha is not shown, as on the screen); false on failure.
bool WritePng(const std::string& path, const PixelView& pixels);

// An image read back from a PNG file: pixels A << 24 | R << 16 | G << 8 | B, rows top-down.
struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // width × height; empty when reading failed
};
PngImage ReadPng(const std::string& path);
