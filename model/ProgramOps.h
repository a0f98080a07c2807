#pragma once

// Operations on the programs of an instance: initialising, inserting, copying, selecting and
// naming programs, the program references of chains and meta-chains, and the program-level lane
// edits (reset, swap, shift and flip of steps, the conversions of the bit-set lanes).
//
// Program, step and lane numbers are checked: a number outside its range changes nothing.

#include "model/InstanceModel.h"

// Resets one program. Type 0 resets the program's own bytes and lanes; type 2 also the bank bytes
// from "Num. chains" to "MIDI Thru Mode" and from byte 24 on (keeping "Latch" and "Input range");
// type 1 everything with a default except "Operation Mode".
void Program_Initialize(InstanceModel& instance, int program, int type, int flags);
// Resets programs `first` to 127 with type 0 and no flags, byte for byte as Program_Initialize
// does one program after the other, in a fraction of the time.
void Programs_InitializeFrom(InstanceModel& instance, int first);
// Inserts a fresh program at `program`; the following ones move up and program 127 falls off.
void Program_InsertInitial(InstanceModel& instance, int program, int flags);
// Copies the parameters, lanes and name of a program of `source` over one of `destination`.
void Program_Copy(InstanceModel& destination, int destinationProgram, int sourceProgram,
                  const InstanceModel& source);
// Replaces a program number in the instance's chains, variations and its meta-chain column;
// a new number of -1 clears the references.
void ProgramRefs_Renumber(InstanceModel& instance, int oldProgram, int newProgram);
// Pastes the drum notes of the edit clipboard into the current program (drum sequencer only);
// `destinationProgram` and `destinationLane` name the destination in the status text.
void DrumNotes_Copy(InstanceModel& instance, int destinationProgram, int destinationLane);
// Makes a program current (limited to the bank's programs).
void Program_Select(InstanceModel& instance, int program, int flags);
// Sets a program name (at most 47 characters).
void Program_SetName(InstanceModel& instance, int program, const char* text);
// Run state 0..4 of the "ARP State".
int GetRunState(const InstanceModel& instance);

// Resets one step in all six lanes of a program.
void Program_ResetStep(InstanceModel& instance, int step, int program);
// Swaps two steps in all six lanes of the current program.
void Program_SwapSteps(InstanceModel& instance, int stepA, int stepB, int flags);
// Rotates the first "Steps" steps of the current program's lanes by n; flag 4 sends the new
// "Pattern shift" to the unit.
void Program_ShiftPattern(InstanceModel& instance, int n, int flags);
// Mirrors the used input keys k1..kmax in the key-select lane of a program.
void Program_FlipKeys(InstanceModel& instance, int program);
// When "Polyphonic octave" (65) or "Polyphonic key sel." (66) is now 0, reduces every step of the
// octave or key-select lane of the current program to one value.
void CollapseBitLane(InstanceModel& instance, int index);
// Guitar strum: converts lane 0 of the current program between values (poly 0) and bits (poly 1).
void ConvertOneStringLane(InstanceModel& instance, int poly);
