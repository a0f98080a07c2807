#pragma once

// The held-note list of an instance: the notes that sound or were previewed. The arpeggiator
// engine runs on the unit; its key lists are only storage here and stay empty, so nothing plays
// notes of its own.

#include "model/InstanceModel.h"

// A preview note: input key -1, state 1, sounding for a tenth of the main object's sample rate.
NoteEvent MakePreviewNote(int key, int velocity, int channel);

// Puts a note into the list: it overwrites the last entry with the same key and channel (state 2);
// otherwise it is appended, and with 24 held the oldest entry makes room.
void HeldNotes_Insert(InstanceModel& instance, const NoteEvent& note);

// Releases (state 0) every entry whose mark is set.
void HeldNotes_ReleaseMarked(InstanceModel& instance);
// Releases every entry whose key lies outside low..high.
void HeldNotes_ReleaseOutside(InstanceModel& instance, int low, int high);

// Plays the input keys the engine keeps held again: a key that still sounds in the list is marked
// held (2); any other would go to the engine's note output, which does not exist here.
void PlayHeldInputKeys(InstanceModel& instance);

// Entries of a key list (its count limited to 0..24).
int KeyListCount(const KeyList& list);
