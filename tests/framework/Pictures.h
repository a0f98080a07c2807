#pragma once
// Pixel pictures for tests: a bitmap as rows of characters, one per pixel, so expected
// drawings read as small pictures. Pixels not in the legend show as '?'.

#include "framework/LICE_SysBitmap.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

inline std::vector<std::string> Picture(const LICE_SysBitmap& bm, const std::map<uint32_t, char>& legend) {
    std::vector<std::string> rows;
    for (int y = 0; y < bm.Height(); ++y) {
        std::string row;
        for (int x = 0; x < bm.Width(); ++x) {
            auto found = legend.find(bm.At(x, y));
            row += found == legend.end() ? '?' : found->second;
        }
        rows.push_back(row);
    }
    return rows;
}

inline void Fill(LICE_SysBitmap& bm, uint32_t pixel) {
    for (int y = 0; y < bm.Height(); ++y)
        for (int x = 0; x < bm.Width(); ++x) bm.At(x, y) = pixel;
}
