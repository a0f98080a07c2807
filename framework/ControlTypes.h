#pragma once
// The small records that travel with every control: rectangles, colours, blending, text
// style, mouse modifiers, key codes, parameter binding and the redraw state.

#include <cstdint>
#include <string>

// An integer rectangle in window pixels. Drawing treats right and bottom as the last pixel
// drawn (width = right - left + 1); hit tests treat them as outside.
struct IRECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    // All four values 0: never hit, never overlapping anything.
    bool IsEmpty() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Hit-test reading: left <= x < right and top <= y < bottom.
    bool Contains(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }
    // Drawing reading.
    int DrawWidth() const { return right - left + 1; }
    int DrawHeight() const { return bottom - top + 1; }
    bool operator==(const IRECT&) const = default;
};

// A colour as four bytes, alpha first.
struct IArgb {
    uint8_t a = 255;
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;

    // As a pixel of the back buffer: A << 24 | R << 16 | G << 8 | B.
    uint32_t Pixel() const { return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b; }
    static IArgb FromPixel(uint32_t p) {
        return {uint8_t(p >> 24), uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
    }
    bool operator==(const IArgb&) const = default;
};

// How a control draws: 0 with the colour's alpha, 1 plain copy, 2 add, 3 colour dodge.
struct IBlend {
    int method = 0;
    float weight = 1.0f; // opacity 0..1; a greyed control draws at 0.25
};

class LICE_CachedFont;

// A control's text style.
struct ITextStyle {
    std::string face = "Verdana";              // font face name
    int size = 12;                             // cell height in pixels
    IArgb color{255, 0, 0, 0};                 // text colour
    IArgb entryBackground{255, 255, 255, 255}; // background of the control's text entry
    IArgb entryText{255, 0, 0, 0};             // text colour of that entry
    int style = 0;                             // 0 normal, 1 bold, 2 italic
    int align = 1;                             // 0 left, 1 centre, 2 right
    int orientation = 0;                       // degrees
    int quality = 0;                           // 0 default, 1 not anti-aliased, 2 anti-aliased, 3 ClearType
    LICE_CachedFont* cachedFont = nullptr;     // found or made by the font cache, owned by it
};

// The flags that travel with every mouse event.
struct IMouseMods {
    bool left = false;  // left button
    bool right = false; // right button
    bool shift = false;
    bool control = false;
    bool alt = false;
};

// Key numbers passed to controls.
enum KeyCode : int {
    kKeySpace = 0,
    kKeyUp = 1,
    kKeyDown = 2,
    kKeyLeft = 3,
    kKeyRight = 4,
    kKeyDigit0 = 5,   // digits 0..9 are 5..14
    kKeyLetterA = 15, // letters A..Z are 15..40
    kKeyLetterZ = 40,
};

// A control's redraw state.
enum ControlDirtyState : int {
    kControlClean = 0,
    kControlDirty = 1,
    kControlDrawing = 2,             // taken into the running paint pass
    kControlDirtiedWhileDrawing = 3, // marked while being drawn: drawn again by the next pass
};

// The parameters a control stands for: index, index + stride, ... (count of them).
struct ParamBinding {
    int paramIdx = -1; // first parameter, -1 none
    int baseIdx = -1;  // the index at construction; paging controls compute theirs from it
    int count = 0;
    int stride = 0;
};
