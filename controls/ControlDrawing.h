#pragma once
// Drawing rules shared by the editor's controls: the text style they draw with, texts centred
// on the measured ink of their face, greyed colours, colour moves and skin radii in pixels.

#include "controls/GuiScaleState.h"
#include "framework/ControlTypes.h"

// The editor's five faces.
inline constexpr const char* kFaceRegular = "Oxanium Regular";
inline constexpr const char* kFaceMedium = "Oxanium Medium";
inline constexpr const char* kFaceSemiBold = "Oxanium SemiBold";
inline constexpr const char* kFaceBold = "Oxanium Bold";
inline constexpr const char* kFaceExtraBold = "Oxanium ExtraBold";

// A control's local text style: the face, size, colour and alignment (0 left, 1 centre,
// 2 right), style 0 and ClearType quality.
ITextStyle ControlTextStyle(const char* face, int size, IArgb colour, int align);
// The top from which a text is drawn so that its ink is centred between top and bottom (the
// last row): top + (bottom - top + 1 - ink height) / 2 - ink top.
int InkCentredTop(int top, int bottom, const InkBox& ink);
// A greyed control's colour: each channel halfway toward the panel colour,
// p + trunc((c - p) * 0.5 + 0.5), with the panel colour's alpha.
IArgb GreyedColour(IArgb colour, IArgb panel);
// A skin radius slot in pixels at the current scale: the skin value times s, never negative.
float SkinRadiusPixels(int slot);
// A design distance at the current scale: int(d × s), the float product truncated.
int Scaled(float d);
// One colour channel moved t (0..1) of the way from a to b: a + int((b - a) × t + 0.5), the sum
// truncated toward zero; a t outside 0..1 (or NaN) is brought to its nearer end (NaN to 0).
uint8_t MovedChannel(uint8_t a, uint8_t b, double t);
// Red, green and blue moved t of the way from `from` to `to`; the alpha is `from`'s.
IArgb MovedColour(IArgb from, IArgb to, double t);
