#pragma once

// The conditions of the chain variations: which variation of the chain in effect holds for the
// played input, the tests of one condition, and a condition in words.
//
// The input data (keys, chord, velocities, aftertouch) come from the engine's key processor,
// which stays empty here: its second key list holds the input keys, its first chord record the
// recognised chord and its second the recognised simple chord.

#include <cstddef>

#include "model/InstanceModel.h"

// The last variation (0..2) of the chain in effect whose two conditions hold; -1 none.
int ChainVar_FindMatching(const InstanceModel& instance);
// Chooses the variation whose conditions hold and applies it ("Chain variation", with refresh, and
// with flag 4 of `flags` sent to the unit).
void ChainVar_Evaluate(InstanceModel& instance, int flags);

// Tests condition `condition` (0, 1) of variation `variation` of the chain in effect, with the
// operator `op`, on `count` data values.
bool ChainCondition_Test(const InstanceModel& instance, int variation, int condition, int op,
                         const int* values, int count);
// The same on a chord text; an empty text does not hold.
bool ChainCondition_TestText(const InstanceModel& instance, int variation, int condition, int op,
                             const char* text);

// Condition `condition` (0, 1) of the variation in effect in words; empty when the chain or the
// variation argument is negative.
void ChainVar_ConditionText(const InstanceModel& instance, int chain, int variation, int condition, char* out,
                            size_t size);
