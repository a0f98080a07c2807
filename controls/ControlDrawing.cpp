/*
 * Computes the placement, colours and pixel distances that controls draw with; it draws nothing
 * itself. The scaled distances read the shared GuiScale() record at each call.
 */
#include "controls/ControlDrawing.h"

#include "controls/SkinColours.h"

#include <algorithm>

ITextStyle ControlTextStyle(const char* face, int size, IArgb colour, int align) {
    ITextStyle style;
    style.face = face;
    style.size = size;
    style.color = colour;
    style.style = 0;
    style.align = align;
    style.quality = 3;
    return style;
}

int InkCentredTop(int top, int bottom, const InkBox& ink) {
    // With top 10, bottom 39, ink height 10 and ink top 3 this gives 10 + 20 / 2 - 3 = 17.
    return top + (bottom - top + 1 - ink.height) / 2 - ink.top;
}

IArgb GreyedColour(IArgb colour, IArgb panel) {
    auto half = [](uint8_t c, uint8_t p) { return uint8_t(p + int((c - p) * 0.5 + 0.5)); };
    return {panel.a, half(colour.r, panel.r), half(colour.g, panel.g), half(colour.b, panel.b)};
}

float SkinRadiusPixels(int slot) {
    return std::max(SkinRadius(slot), 0.0f) * GuiScale().scale;
}

int Scaled(float d) {
    return static_cast<int>(d * GuiScale().scale);
}

uint8_t MovedChannel(uint8_t a, uint8_t b, double t) {
    // NaN fails the comparison and so becomes 0.
    t = t > 0.0 ? std::min(t, 1.0) : 0.0;
    return uint8_t(a + int((b - a) * t + 0.5));
}

IArgb MovedColour(IArgb from, IArgb to, double t) {
    return {from.a, MovedChannel(from.r, to.r, t), MovedChannel(from.g, to.g, t),
            MovedChannel(from.b, to.b, t)};
}
