#pragma once

// What an instance plays and shows: the chain and variation in effect with the pending switches,
// the program-sequence position, the playing step, the pages of the current program (16 steps a
// page, up to 4), the page shown in the editor and the selected step.

#include "model/InstanceModel.h"

// The current program's "Steps", limited to 0..64.
int ProgramSteps(const InstanceModel& instance, int program);
int CurrentSteps(const InstanceModel& instance);

// Recomputes pageCount and stepsOnPage and keeps the shown page and the selected step inside them.
void UpdatePageBounds(InstanceModel& instance);
// The same, then the lane editor of the selected lane marks the selected step.
void UpdatePageBoundsAndStep(InstanceModel& instance);
// Shows a page (limited to the pages there are); flag 4 sends the step selection to the unit.
void Page_Select(InstanceModel& instance, int page, int flags);
// Selects a step (limited to the steps there are; any negative step is none) and shows its page.
void SelectStep(InstanceModel& instance, int step);
// Takes the step the unit plays (-1 none): lights the LEDs, the page follows with "Page scroll".
void SetPlayingStep(InstanceModel& instance, int step, int flags);

// Makes "Current chain" the chain in effect, at once or at the chain-quantize point.
void Chain_Select(InstanceModel& instance, bool immediate, int flags);
// Sets the chain in effect (-1 none, 0..15, -2 - p a direct program; anything above 15 is none).
void SetPlayingChain(InstanceModel& instance, int chain);
// Switches to the program of the chain (or direct program) in effect; true when it did.
bool Chain_FollowProgram(InstanceModel& instance, int flags);
// The same, restarting the step position when the program switched; with the refresh flag the
// program-sequence panel and its position are shown.
void Chain_FollowProgramAndShow(InstanceModel& instance, int flags);

// Beat lengths of "Sync" (0..16), "Chain quantize" (0..12), "Input quantize" (0..11) and
// "In quant. tolerance" (0..10, 1 is the sync length); 0 outside the tables ("Sync": its default).
double SyncBeats(int sync);
double ChainQuantizeBeats(int quantize);
double InputQuantizeBeats(int quantize);
double ToleranceBeats(int tolerance, double syncLength);

// Recomputes the engine's timing values from the current program and the bank.
void UpdatePlayTiming(InstanceModel& instance);
// Recomputes stepPosition and playingStep for a run state.
void SetStepPosition(InstanceModel& instance, int runState, int sampleOffset);
