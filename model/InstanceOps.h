#pragma once

// Operations on whole instances and banks: switching the current instance, initialising a bank
// and copying one bank over another.

#include "model/InstanceModel.h"

// Makes the instance numbered by "Instance" (index 700, limited to 0..7) current; `calledOn` is
// the instance that was current, whose operation mode the editor shows.
void SelectCurrentInstance(InstanceModel& calledOn, int flags);

// Resets the whole bank: every program (`type` for program 0, type 0 for the others, see
// Program_Initialize), the chains, and the playing and page state. For instance 0 with type 1 also
// the instance names and the meta-chains.
void Bank_Initialize(InstanceModel& instance, int flags, int type);

// Copies a whole bank (bank bytes, chains, programs, lanes and names) and brings the playing
// state of the destination in line with it. The caller refreshes.
void Bank_CopyFrom(InstanceModel& destination, const InstanceModel& source);
