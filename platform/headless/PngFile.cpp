/*
 * Repacks 32-bit pixels into the byte order libpng's simplified API works with, and back again,
 * reporting failure by false when writing and by an image without pixels when reading.
 */
#include "platform/headless/PngFile.h"

#include <png.h>

#include <cstring>

bool WritePng(const std::string& path, const PixelView& pixels) {
    if (pixels.pixels == nullptr || pixels.width <= 0 || pixels.height <= 0 || pixels.span < pixels.width)
        return false;
    // Rows are packed without padding, which the row stride of 0 passed to libpng below stands
    // for.
    std::vector<uint8_t> rgb(size_t(pixels.width) * size_t(pixels.height) * 3);
    uint8_t* out = rgb.data();
    for (int y = 0; y < pixels.height; ++y) {
        const uint32_t* row = pixels.pixels + size_t(y) * size_t(pixels.span);
        for (int x = 0; x < pixels.width; ++x) {
            *out++ = uint8_t(row[x] >> 16);
            *out++ = uint8_t(row[x] >> 8);
            *out++ = uint8_t(row[x]);
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(pixels.width);
    image.height = png_uint_32(pixels.height);
    image.format = PNG_FORMAT_RGB;
    int ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
    png_image_free(&image);
    return ok != 0;
}

PngImage ReadPng(const std::string& path) {
    PngImage result;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return result;
    // Set between the two read calls: libpng then converts whatever the file holds to RGBA bytes,
    // and PNG_IMAGE_SIZE depends on the format.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return result;
    }
    result.width = int(image.width);
    result.height = int(image.height);
    result.pixels.resize(size_t(result.width) * size_t(result.height));
    for (size_t i = 0; i < result.pixels.size(); ++i) {
        const uint8_t* p = rgba.data() + i * 4;
        // Bytes 10 20 30 FF (hexadecimal) become 0xFF102030.
        result.pixels[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    return result;
}
