#pragma once

// The whole-lane edits of the step-lane menu and of the unit, on the 64 steps of one lane of one
// program. The lane is named by its first parameter index (192, 256, 320, 384, 448 or 512); any
// other base, a program outside 0..127 or an instance outside 0..7 changes nothing. Each edit
// ends with a refresh of the program header when the instance is current.

// Key-select lane (320) only: mirrors the used input keys.
void StepLane_FlipKeys(int laneBase, int program, int instance);
// Moves every value by n (bit sets: shifts the bits, keeping one at the ends).
void StepLane_Shift(int laneBase, int program, int instance, int n);
// Sets every step to one value.
void StepLane_SetAll(int laneBase, int program, int instance, int value);
// Rounds every value to the grid: 16 (tens for a "Chance" gate lane).
void StepLane_Quantize(int laneBase, int program, int instance);
// Drum steps: sets, rounds to sixteens or moves the velocity of every step.
void StepLane_SetVelocity(int laneBase, int program, int instance, int velocity);
void StepLane_QuantizeVelocity(int laneBase, int program, int instance);
void StepLane_AddVelocity(int laneBase, int program, int instance, int n);
