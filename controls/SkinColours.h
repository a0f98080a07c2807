#pragma once
// The current skin as the controls draw with it: its colour slots, style flags and outline
// radii. The app installs the look-ups of its skin table when it builds the editor; until then
// every colour slot reads as unset (all four bytes 0, which draws nothing) and every flag and
// radius as 0.

#include "framework/ControlTypes.h"

#include <cstdint>
#include <functional>

// Style flag slots of a skin.
enum SkinFlagSlot { kHidePBMarks = 1, kNoOutline = 2, kNewStyle = 3, kSelFrameStyle = 4 };
// Outline radius slots of a skin.
enum SkinRadiusSlot {
    kBoxRound = 1,
    kStepBoxRound = 2,
    kCheckBoxRound = 3,
    kGuiRound = 4,
    kButtonRound = 5,
    kBarRound = 6
};

// Where the controls read the current skin from.
struct SkinLookup {
    std::function<IArgb(int slot)> colour; // colour slot n
    std::function<int16_t(int slot)> flag; // style flag n
    std::function<float(int slot)> radius; // outline radius n
};

// Colour slot n of the current skin.
IArgb SkinColour(int slot);
// Style flag n of the current skin.
int16_t SkinFlag(int slot);
// Outline radius n of the current skin.
float SkinRadius(int slot);
// Installs the look-ups; an empty record restores the unset answers.
void InstallSkin(SkinLookup lookup);
