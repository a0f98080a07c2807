#pragma once

// Applying a stored parameter change: sending it, the info line, the side effects on the model
// (page bounds, chain switching, lane conversions, the operation-mode change with its bank stash,
// instance switching, skin and scale), the repaint marks and the note preview.
//
// The change flags are shared by every model operation.

#include <cstdint>

#include "model/InstanceModel.h"

enum ChangeFlag : int {
    kChangeRefresh = 1,    // refresh the editor (controls bound to the index, per-case refreshes)
    kChangeInfo = 2,       // show the parameter in the info line
    kChangeSend = 4,       // send the value to the unit
    kChangeStatus = 8,     // show a status message ("i%d:" prefix)
    kChangeImmediate = 16, // switch chain or variation now, not at the chain-quantize point
};

// Applies the change of one parameter of one instance, using the value it holds now (current
// program, no decode). Call it after SetParamValue. An index outside 0..958 does nothing.
void ApplyParamChange(InstanceModel& instance, int index, int flags);
// The same for instance number 0..7; any other number does nothing.
void ApplyParamChange(int instance, int index, int flags);

// Sends the instance's "Current chain" and "Chain variation" to the unit when `flags` hold
// kChangeSend.
void SendChainSelection(const InstanceModel& instance, int flags);

// The shared step of "Selected lane" (9) and "Drum lane (selected)" (86): selects lane 0..5 in
// the editor and, in the drum sequencer, keeps the two equal. A lane outside 0..5 does nothing.
void SyncSelectedLane(InstanceModel& instance, int index, int lane);

// The bank that the first operation-mode change of the run stashed, so that switching that
// instance back to its first mode restores it.
struct BankStash {
    int8_t instance = -1; // instance whose bank is stashed, -1 none
    int8_t mode = 0;      // operation mode the stash was taken in
};
BankStash& OperationModeStash();
// Forgets the stash (project, automation and bank loads, the bank initialise command).
void ClearBankStash();
