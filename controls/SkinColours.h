#pragma once
// The current skin's colour slots as the controls draw with them. The app installs the look-up
// of its skin table when it builds the editor; until then every slot reads as unset (all four
// bytes 0), which draws nothing.

#include "framework/ControlTypes.h"

#include <functional>

using SkinColourLookup = std::function<IArgb(int slot)>;

// Colour slot n of the current skin.
IArgb SkinColour(int slot);
// Installs the look-up; an empty one restores the unset answer.
void InstallSkinColours(SkinColourLookup lookup);
