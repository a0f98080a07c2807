#pragma once
// Plain records that travel between the framework and a platform backend.

#include <cstdint>

// An area of the window in pixels: x, y of its top-left pixel and its size.
struct PixelRect {
    int x = 0;      // first column
    int y = 0;      // first row
    int width = 0;  // columns; 0 or less is no area
    int height = 0; // rows; 0 or less is no area

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    // The smallest area holding both; an empty side is ignored.
    PixelRect United(const PixelRect& other) const;
    // The part of this area that lies inside 0 <= x < width, 0 <= y < height.
    PixelRect ClippedTo(int areaWidth, int areaHeight) const;
};

// A read-only view of 32-bit pixels A << 24 | R << 16 | G << 8 | B, rows top-down.
struct PixelView {
    const uint32_t* pixels = nullptr; // first pixel of the first row
    int width = 0;                    // pixels in a row
    int height = 0;                   // rows
    int span = 0;                     // pixels from one row to the next
};

enum class MouseAction { Press, Release, DoubleClick, Move, Leave, Wheel };
enum class MouseButton { None, Left, Right, Middle };

// One mouse event in window coordinates, with the button and modifier state after the event.
struct MouseEvent {
    MouseAction action = MouseAction::Move;
    MouseButton button = MouseButton::None; // the button pressed or released, if any
    int x = 0;
    int y = 0;
    bool leftHeld = false;  // left button down after the event
    bool rightHeld = false; // right button down after the event
    bool shift = false;
    bool control = false;
    bool alt = false;
    int wheelDistance = 0; // wheel events: 120 per notch, positive away from the user
};

// The keys a window reports; everything else arrives as Other.
enum class PlatformKey { Other, Space, Up, Down, Left, Right, Digit, Letter };

struct KeyEvent {
    PlatformKey key = PlatformKey::Other;
    int index = 0;       // digit 0..9 or letter 0..25 (A..Z) for Digit and Letter
    bool pressed = true; // false for a key release
};
