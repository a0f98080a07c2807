#pragma once
// A font made from a font file at a cell height, with its glyphs rendered once and kept.
// Text is single-byte (Windows-1252); CR, LF and CR LF break lines.

#include "framework/ControlTypes.h"
#include "framework/LICE_SysBitmap.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Text flags of DrawText.
enum KitTextFlags : int {
    kTextLeft = 0,
    kTextCenter = 1,
    kTextRight = 2,
    kTextNoClip = 0x100,        // draw past the rectangle (always clipped to the bitmap)
    kTextCalcRect = 0x400,      // only measure: right and bottom become the text's extent
    kTextUseAlpha = 0x40000000, // draw with the colour's alpha
};

class LICE_CachedFont {
  public:
    // A font of the given cell height (ascent + descent of the face scaled to it); style 1
    // bold, 2 italic; quality 1 draws without anti-aliasing. None when the file cannot be
    // used or the height is outside 1 .. 1024.
    static std::unique_ptr<LICE_CachedFont> Create(const std::string& fontFile, int height, int style,
                                                   int quality);
    ~LICE_CachedFont();
    LICE_CachedFont(const LICE_CachedFont&) = delete;
    LICE_CachedFont& operator=(const LICE_CachedFont&) = delete;

    void SetTextColor(uint32_t color) { color_ = color; }
    // Draws text (length -1: up to its terminator) into rect with the flags; returns the
    // text's height. With kTextCalcRect nothing is drawn and rect's right and bottom become
    // left + width and top + height.
    int DrawText(LICE_SysBitmap* bitmap, const char* text, int length, IRECT* rect, int flags);

    int LineHeight() const { return lineHeight_; } // the cell height
    int Ascent() const { return ascent_; }         // from the top of a line to its baseline

  private:
    struct Glyph {
        bool loaded = false;
        int advance = 0; // pen movement in pixels
        int left = 0;    // bitmap's first column from the pen
        int top = 0;     // bitmap's first row above the baseline
        int width = 0;
        int rows = 0;
        std::vector<uint8_t> coverage; // width × rows, 0..255
    };
    struct Face;

    LICE_CachedFont() = default;
    const Glyph& GlyphFor(uint8_t byte);
    int LineWidth(const uint8_t* text, int length);

    std::unique_ptr<Face> face_;   // the FreeType face at this size
    uint32_t color_ = 0xFF000000u; // text colour
    int lineHeight_ = 0;
    int ascent_ = 0;
    bool embolden_ = false;              // bold asked of a face that is not bold
    bool slant_ = false;                 // italic asked of a face that is not italic
    bool mono_ = false;                  // no anti-aliasing
    std::array<Glyph, 256> glyphs_;      // by byte
    std::array<int16_t, 256> weights_{}; // blend weight (1/256 steps) of each coverage at weightsAlpha_
    int weightsAlpha_ = -1;              // the text alpha weights_ was made for, -1 none yet
};
