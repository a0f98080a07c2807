/*
 * Turns single-byte text into blended pixels through FreeType. Create opens a face and sizes it,
 * GlyphFor renders a byte's glyph at its first use and keeps the coverage, and DrawText splits the
 * text into lines, measures them with LineWidth and blends the kept coverage through a weight
 * table. The faces share one library, whose mutex is taken where a face is opened or closed. The
 * glyph and weight caches belong to the font and are filled during measuring and drawing without a
 * lock, so a font must be used by one thread at a time.
 */
#include "framework/LICE_CachedFont.h"

#include "framework/ImagingKit.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

// Sections: the shared FreeType library and font files; making a font; glyphs; drawing text.

namespace {

// One FreeType library for the program. Faces keep it alive, so fonts held by static objects can
// still be released at exit.
struct FontLibrary {
    FontLibrary() {
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
    }
    ~FontLibrary() {
        if (library != nullptr) FT_Done_FreeType(library);
    }
    std::mutex mutex; // guards the library's face list
    FT_Library library = nullptr;
};

// The static pointer and every face each hold a count, so the library closes after the last of
// them is gone, in whatever order static objects are destroyed.
std::shared_ptr<FontLibrary> SharedLibrary() {
    static std::shared_ptr<FontLibrary> library = std::make_shared<FontLibrary>();
    return library;
}

// Windows-1252 bytes 0x80..0x9F; the rest are the same in Unicode.
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

uint32_t CodePoint(uint8_t byte) {
    return byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : byte;
}

bool IsLineBreak(uint8_t c) {
    return c == '\r' || c == '\n';
}

constexpr int kMaxHeight = 1024;

} // namespace

struct LICE_CachedFont::Face {
    // The lock ends with this body, before the library member is released, so the mutex is not
    // destroyed while held even when this face is the last owner.
    ~Face() {
        if (face == nullptr) return;
        std::lock_guard<std::mutex> lock(library->mutex);
        FT_Done_Face(face);
    }
    std::shared_ptr<FontLibrary> library; // kept alive by the face
    FT_Face face = nullptr;               // reads its file through the library's mapping of it
};

std::unique_ptr<LICE_CachedFont> LICE_CachedFont::Create(const std::string& fontFile, int height, int style,
                                                         int quality) {
    if (height < 1 || height > kMaxHeight) return nullptr;
    auto face = std::make_unique<Face>();
    face->library = SharedLibrary();
    {
        std::lock_guard<std::mutex> lock(face->library->mutex);
        if (face->library->library == nullptr) return nullptr;
        if (FT_New_Face(face->library->library, fontFile.c_str(), 0, &face->face) != 0) {
            // A null face tells the destructor that there is nothing to close.
            face->face = nullptr;
            return nullptr;
        }
    }
    FT_Face ft = face->face;
    if (!FT_IS_SCALABLE(ft) || ft->units_per_EM == 0) return nullptr;
    FT_Select_Charmap(ft, FT_ENCODING_UNICODE);

    // The cell of a line, as Windows measures it: the OS/2 table's ascent and descent when
    // the face has them, else the horizontal header's.
    long ascent = ft->ascender;
    // FreeType gives the descender as negative below the baseline; negated, it is a depth like
    // usWinDescent and can be added to the ascent.
    long descent = -ft->descender;
    bool boldFace = (ft->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    if (os2 != nullptr && os2->version != 0xFFFF) {
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            ascent = os2->usWinAscent;
            descent = os2->usWinDescent;
        }
        // A face of weight 600 or more counts as bold even without the style flag, so it is not
        // thickened a second time.
        boldFace = boldFace || os2->usWeightClass >= 600;
    }
    const long cell = ascent + descent;
    if (cell <= 0) return nullptr;
    // FreeType sizes the em square, but height is meant for the whole cell, so it is scaled by em
    // / cell and put in 1/64 units. With height 20, em 2048 and a cell of 1900 + 500, this gives
    // 20 × 64 × 2048 / 2400 = 1092, about 17 pixels per em. At 72 dpi a point is one pixel.
    const double charHeight = double(height) * 64.0 * ft->units_per_EM / double(cell);
    if (FT_Set_Char_Size(ft, 0, FT_F26Dot6(std::lround(charHeight)), 72, 72) != 0) return nullptr;

    std::unique_ptr<LICE_CachedFont> font(new LICE_CachedFont());
    font->lineHeight_ = height;
    font->ascent_ = int(std::lround(double(ascent) * height / double(cell)));
    font->embolden_ = style == 1 && !boldFace;
    font->slant_ = style == 2 && (ft->style_flags & FT_STYLE_FLAG_ITALIC) == 0;
    font->mono_ = quality == 1;
    font->face_ = std::move(face);
    return font;
}

LICE_CachedFont::~LICE_CachedFont() = default;

const LICE_CachedFont::Glyph& LICE_CachedFont::GlyphFor(uint8_t byte) {
    Glyph& glyph = glyphs_[byte];
    if (glyph.loaded) return glyph;
    // Set before the work that can fail, so a failing byte is not tried again: it stays an empty
    // glyph, with no advance if loading failed and with its advance if only rendering did.
    glyph.loaded = true;
    FT_Face ft = face_->face;
    FT_UInt index = FT_Get_Char_Index(ft, CodePoint(byte));
    if (FT_Load_Glyph(ft, index, mono_ ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL) != 0) return glyph;
    FT_GlyphSlot slot = ft->glyph;
    // Both effects change the outline, so they come before rendering; emboldening can also widen
    // the advance, so it comes before that is read.
    if (slant_) FT_GlyphSlot_Oblique(slot);
    if (embolden_) FT_GlyphSlot_Embolden(slot);
    // The advance is in 1/64 pixels and is rounded to the nearest: 500 becomes 532 >> 6 = 8.
    glyph.advance = int((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, mono_ ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = int(bitmap.width);
    glyph.rows = int(bitmap.rows);
    glyph.coverage.assign(size_t(glyph.width) * size_t(glyph.rows), 0);
    for (int row = 0; row < glyph.rows; ++row) {
        // Rows are pitch bytes apart, which can differ from the width through padding or, in mono,
        // because eight pixels share a byte.
        const uint8_t* from = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
        uint8_t* to = glyph.coverage.data() + size_t(row) * size_t(glyph.width);
        for (int col = 0; col < glyph.width; ++col) {
            // Mono pixels are bits with the leftmost highest: column 10 is bit 5 of byte 1. They
            // become 0 or 255 so that drawing handles both kinds alike.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                to[col] = (from[col / 8] >> (7 - col % 8) & 1) ? 255 : 0;
            else
                to[col] = from[col];
        }
    }
    return glyph;
}

int LICE_CachedFont::LineWidth(const uint8_t* text, int length) {
    int width = 0;
    for (int i = 0; i < length; ++i) width += GlyphFor(text[i]).advance;
    return width;
}

int LICE_CachedFont::DrawText(LICE_SysBitmap* bitmap, const char* textIn, int length, IRECT* rect,
                              int flags) {
    if (textIn == nullptr || rect == nullptr) return 0;
    const auto* text = reinterpret_cast<const uint8_t*>(textIn);
    if (length < 0) length = int(std::strlen(textIn));

    // Lines end at CR, LF or CR LF; a break at the very end starts no further line.
    auto lineEnd = [&](int start) {
        int end = start;
        while (end < length && !IsLineBreak(text[end])) ++end;
        return end;
    };
    // Needs end < length, since it reads the break itself. For "a\r\nb" the break at 1 leads to 3.
    auto afterBreak = [&](int end) {
        return end + (text[end] == '\r' && end + 1 < length && text[end + 1] == '\n' ? 2 : 1);
    };
    // Empty text still counts as one line, so its height is one cell.
    int lineCount = 1;
    int widest = 0;
    for (int start = 0;;) {
        const int end = lineEnd(start);
        if (flags & kTextCalcRect) widest = std::max(widest, LineWidth(text + start, end - start));
        if (end >= length || afterBreak(end) >= length) break;
        start = afterBreak(end);
        ++lineCount;
    }
    const int height = lineCount * lineHeight_;
    if (flags & kTextCalcRect) {
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    if (bitmap == nullptr) return height;

    // Where pixels may go: the bitmap, and the rectangle unless clipping is off.
    int clipLeft = 0, clipTop = 0, clipRight = bitmap->Width(), clipBottom = bitmap->Height();
    if (!(flags & kTextNoClip)) {
        clipLeft = std::max(clipLeft, rect->left);
        clipTop = std::max(clipTop, rect->top);
        clipRight = std::min(clipRight, rect->right);
        clipBottom = std::min(clipBottom, rect->bottom);
    }
    const int alpha = (flags & kTextUseAlpha) ? int(color_ >> 24) : 255;
    // The ink is opaque because the colour's alpha already acts through the weights; keeping it
    // here would also pull the bitmap's alpha down.
    const uint32_t ink = color_ | 0xFF000000u;
    // The table depends on alpha alone, so a new colour with the same alpha reuses it. Coverage
    // 255 at alpha 128 gives 8388225 / 65025 = 129, and at alpha 255 it gives 256, the full
    // weight.
    if (alpha != weightsAlpha_) {
        for (int cover = 0; cover < 256; ++cover)
            weights_[size_t(cover)] = int16_t((cover * alpha * 256 + 255 * 127) / (255 * 255));
        weightsAlpha_ = alpha;
    }
    const int align = flags & 3;
    for (int n = 0, start = 0; n < lineCount; ++n) {
        const int end = lineEnd(start);
        const int width = LineWidth(text + start, end - start);
        // Positions are 64-bit so that extreme rectangle coordinates cannot overflow before
        // clipping. Centred text wider than its rectangle starts left of it: width 60 in 0 .. 50
        // starts at -5.
        int64_t pen = rect->left;
        if (align == kTextCenter)
            pen = rect->left + (int64_t{rect->right} - rect->left - width) / 2;
        else if (align == kTextRight)
            pen = int64_t{rect->right} - width;
        const int64_t baseline = int64_t{rect->top} + int64_t{n} * lineHeight_ + ascent_;
        for (int i = start; i < end; ++i) {
            const Glyph& glyph = GlyphFor(text[i]);
            const int64_t x0 = pen + glyph.left, y0 = baseline - glyph.top;
            // The glyph's columns and rows that fall inside the clip.
            const int firstCol = int(std::clamp<int64_t>(clipLeft - x0, 0, glyph.width));
            // With x0 7, width 8 and a clip of 10 .. 12, the columns run from 3 up to but not
            // including 5. A glyph wholly outside ends no later than it starts, so nothing is
            // drawn.
            const int endCol = int(std::clamp<int64_t>(clipRight - x0, 0, glyph.width));
            const int firstRow = int(std::clamp<int64_t>(clipTop - y0, 0, glyph.rows));
            const int endRow = int(std::clamp<int64_t>(clipBottom - y0, 0, glyph.rows));
            for (int row = firstRow; row < endRow; ++row) {
                const uint8_t* cover = glyph.coverage.data() + size_t(row) * size_t(glyph.width);
                // The clamped rows and columns keep this row and x0 + col inside the bitmap; At
                // itself does not check.
                uint32_t* line = &bitmap->At(0, int(y0 + row));
                for (int col = firstCol; col < endCol; ++col) {
                    if (cover[col] == 0) continue;
                    const int weight = weights_[cover[col]];
                    uint32_t& p = line[x0 + col];
                    p = weight >= 256 ? ink : KitBlendWeighted(p, ink, weight, kKitCopy);
                }
            }
            pen += glyph.advance;
        }
        // The last line may end without a break, and afterBreak would then read past the text.
        if (end < length) start = afterBreak(end);
    }
    return height;
}
