#pragma once
// The GUI scale factor and what follows from it: scale bands, text sizes with their measured
// ink boxes, the value-box sizes and the window size.

#include "controls/GuiScaleState.h"
#include "framework/ControlTypes.h"

// The smallest and largest factor the editor takes: 50 % and 400 %. Other factors are brought
// into this range before anything is computed from them.
inline constexpr float kMinGuiScale = 0.5f;
inline constexpr float kMaxGuiScale = 4.0f;

// One of the eleven scale bands: a factor falls into the first band whose bound it is below.
struct ScaleBand {
    float below;       // upper bound of the band (the last band has none)
    int index;         // band index -2 .. 8
    int outlineWidth;  //
    int outlineWidth2; //
    int markSize;      // also chooses the mark's glyph set
};
const ScaleBand& ScaleBandOf(float factor);

// Fills the record for the factor (brought into 0.5 .. 4; NaN counts as 1): band, sizes, ink
// boxes (measured with gui.graphicsRef) and window size.
void ApplyGuiScale(GuiScaleState& gui, float factor, bool fromSystemDpi);
// The factor of a GUI-scale index: -3 the system DPI scale, -2 .. 8 the fixed steps, others 1.
float GuiScaleFactor(const GuiScaleState& gui, int index);
// Sets the text sizes and the box sizes for the factor and measures every ink box.
void MeasureGuiFonts(GuiScaleState& gui, float s);
// The ink box of the text in the style, drawn white on black by the graphics' text drawing.
InkBox MeasureInkBox(IGraphics& graphics, const ITextStyle& style, const char* text);
