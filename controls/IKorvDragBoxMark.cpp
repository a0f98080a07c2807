#include "controls/IKorvDragBoxMark.h"

#include "controls/ControlDrawing.h"
#include "controls/GuiMetrics.h"
#include "controls/SkinColours.h"
#include "controls/SkinSlots.h"
#include "framework/IGraphics.h"
#include "framework/ImagingKit.h"

#include <algorithm>

// Sections: the glyph sets of the eleven scale bands; the mark.

namespace {

// ---- Glyph sets

enum class Letter { None, P, B, C, G };

Letter LetterOf(int storageClass) {
    switch (storageClass) {
    case 1: return Letter::P;
    case 2:
    case 3: return Letter::B;
    case 4: return Letter::C;
    case 6: return Letter::G;
    default: return Letter::None;
    }
}

// Where a band's glyph lies in the mark and how it is drawn.
struct GlyphSet {
    int xOffset;
    int yOffset;
    int columns;
    int rows;
    int stroke; // stroke width in pixels
};
constexpr GlyphSet kGlyphSets[11] = {
    {1, 1, 3, 3, 1},   {1, 1, 5, 5, 1},   {2, 1, 5, 7, 1},   {2, 1, 7, 9, 2},
    {3, 2, 7, 9, 2},   {3, 2, 9, 11, 2},  {3, 2, 11, 13, 3}, {4, 2, 15, 19, 3},
    {5, 3, 17, 21, 4}, {5, 3, 21, 25, 4}, {6, 4, 23, 27, 5},
};

// Band 1's letters are too small to draw by strokes: three rows of three, '#' set.
bool SmallBit(Letter letter, int k, int j) {
    static constexpr const char* kP[3] = {"###", "###", "#.."};
    static constexpr const char* kB[3] = {"##.", "###", "###"};
    static constexpr const char* kC[3] = {"###", "#..", "###"};
    static constexpr const char* kG[3] = {"##.", "#.#", "###"};
    const char* const* rows = letter == Letter::P   ? kP
                              : letter == Letter::B ? kB
                              : letter == Letter::C ? kC
                                                    : kG;
    return rows[j][k] == '#';
}

// The letters of the other bands, drawn with strokes of width w in c columns and r rows: a stem
// on the left, bars across, and the right-hand strokes of each letter.
bool StrokeBit(Letter letter, const GlyphSet& g, int k, int j) {
    const int c = g.columns, r = g.rows, w = g.stroke;
    auto rowsIn = [j](int from, int to) { return j >= from && j < to; };
    const bool stem = k < w;
    const bool right = k >= c - w;
    const bool barWidth = k < c - w; // a bar that leaves the right column open
    const bool inner = k >= w && k < c - w;
    const int tip = std::max(1, (r - 2 * w) / 5); // rows of the right-hand tips of C and G
    switch (letter) {
    case Letter::P: {
        const int mid = (r - w) * 2 / 3;
        return stem || (rowsIn(0, w) && barWidth) || (rowsIn(mid, mid + w) && barWidth) ||
               (right && rowsIn(w, mid));
    }
    case Letter::B: {
        const int mid = (r - w) / 2;
        return stem || ((rowsIn(0, w) || rowsIn(mid, mid + w) || rowsIn(r - w, r)) && barWidth) ||
               (right && (rowsIn(w, mid) || rowsIn(mid + w, r - w)));
    }
    case Letter::C:
        return (stem && rowsIn(w, r - w)) || ((rowsIn(0, w) || rowsIn(r - w, r)) && inner) ||
               (right && (rowsIn(w, w + tip) || rowsIn(r - w - tip, r - w)));
    case Letter::G: {
        const int mid = (r - w) / 2;
        return (stem && rowsIn(w, r - w)) || ((rowsIn(0, w) || rowsIn(r - w, r)) && inner) ||
               (right && (rowsIn(w, w + tip) || rowsIn(mid, r - w))) || (rowsIn(mid, mid + w) && k >= c / 2);
    }
    case Letter::None: return false;
    }
    return false;
}

bool GlyphBit(Letter letter, int band, int k, int j) {
    const GlyphSet& g = kGlyphSets[band - 1];
    if (k < 0 || k >= g.columns || j < 0 || j >= g.rows) return false;
    return band == 1 ? SmallBit(letter, k, j) : StrokeBit(letter, g, k, j);
}

} // namespace

// ---- The mark

IKorvDragBoxMark::IKorvDragBoxMark(IPlugBase* plugIn, IGraphics* graphicsIn, int pageMaskIn, int modeMaskIn,
                                   int panel)
    : IControl(plugIn, IRECT{0, 0, 1, 1}, graphicsIn) {
    pageMask = pageMaskIn;
    modeMask = modeMaskIn;
    panelId = panel > 0 ? panel : kGuiLeftPanelColor;
}

bool IKorvDragBoxMark::Paint(IGraphics* target) {
    const Letter letter = LetterOf(storageClass);
    if (!visible || letter == Letter::None) return true;
    const IArgb panel = SkinColour(panelId);
    LICE_SysBitmap& buffer = target->BackBuffer();
    if (SkinFlag(kHidePBMarks) != 0 && !highlight) {
        KitFillRect(buffer, drawRect.left, drawRect.top, drawRect.DrawWidth(), drawRect.DrawHeight(),
                    panel.Pixel(), 1.0f, kKitCopy);
        return true;
    }
    IArgb colour = SkinColour(storageClass == 2 || storageClass == 6 ? kBoxMarkColorBank : kBoxMarkColorProg);
    if (dimmed) colour = GreyedColour(colour, panel);
    const IBlend copy{1, 1.0f};
    target->FillRoundedBox(colour, drawRect, &copy, 1, false);

    const int band = ScaleBandOf(GuiScale().scale).index + 3;
    const GlyphSet& g = kGlyphSets[band - 1];
    const uint32_t cut = IArgb{255, panel.r, panel.g, panel.b}.Pixel();
    for (int j = 0; j < g.rows; ++j) {
        for (int k = 0; k < g.columns; ++k) {
            const int x = drawRect.left + g.xOffset + k, y = drawRect.top + g.yOffset + j;
            // A mark placed smaller than its band's square keeps the letter inside it.
            if (x > drawRect.right || y > drawRect.bottom || !GlyphBit(letter, band, k, j)) continue;
            KitPutPixel(buffer, x, y, cut, 1.0f, kKitCopy);
        }
    }
    return true;
}
