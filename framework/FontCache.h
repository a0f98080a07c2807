#pragma once
// The program's one font cache: a font for each distinct (height, orientation, style,
// quality, face) and fonts folder, made on first use and kept until the program ends. Safe from
// any thread.

#include "framework/ControlTypes.h"
#include "framework/LICE_CachedFont.h"

#include <string>

// The editor's faces and the files in the fonts folder that hold them.
struct GuiFontFace {
    const char* face;
    const char* file;
};
inline constexpr GuiFontFace kGuiFontFaces[5] = {
    {"Oxanium Regular", "Oxanium-Regular.ttf"},     {"Oxanium Medium", "Oxanium-Medium.ttf"},
    {"Oxanium SemiBold", "Oxanium-SemiBold.ttf"},   {"Oxanium Bold", "Oxanium-Bold.ttf"},
    {"Oxanium ExtraBold", "Oxanium-ExtraBold.ttf"},
};
// Drawn for every other face, and for an editor face whose file is missing.
inline constexpr const char* kFallbackFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The file that draws a face: an editor face from the fonts folder (ending with '/'), else the fallback.
std::string FontFileForFace(const std::string& face, const std::string& fontsFolder);

// The font for the style, looked up or made; none when no font can be made (nothing is
// cached then, so the next call tries again).
LICE_CachedFont* FontCache_Get(const ITextStyle& style, const std::string& fontsFolder);
