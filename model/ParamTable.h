#pragma once

// The parameter table: one row per index 0..958, and the look-ups that pick the row in force for
// an instance (its operation mode, its bank and its current program).

#include "model/InstanceModel.h"
#include "model/ParamInfo.h"
#include "model/ParamNames.h"

inline bool IsLaneParam(int index) {
    return index >= kFirstLaneParam && index <= kLastLaneParam;
}
// Lane 0..5 of a lane index.
inline int LaneOfParam(int index) {
    return (index - kFirstLaneParam) / kStepCount;
}
// Step 0..63 of a lane index.
inline int StepOfParam(int index) {
    return (index - kFirstLaneParam) % kStepCount;
}

// The row for an index whatever the instance; the empty row outside 0..958.
const ParamInfo_t& GetParamDefStatic(int index);

// The row in force for an instance now. Computed maxima (11, 61, 185, the condition operator) and
// the "ScaleStep_" range (from the instance's own "Semitone range") are patched into the copy.
ParamInfo_t GetParamDef(const InstanceModel& instance, int index);
// The row the instance would have in operation mode `mode`.
ParamInfo_t GetParamDefInMode(const InstanceModel& instance, int index, int mode);
// The same for instance number 0..7; the empty row for any other number.
ParamInfo_t GetParamDef(int instance, int index);

// For the condition value fields (682..684, 687..689): the row matching that condition's input in
// the given chain and variation; any other index goes to GetParamDef. A chain outside 0..15 or a
// variation outside 0..2 gives the static row.
ParamInfo_t GetChainVarParamDef(const InstanceModel& instance, int index, int chain, int variation);

// True for a row without definition: no name and no value, or kind 0.
bool IsEmptyRow(const ParamInfo_t& row);
// The empty row.
const ParamInfo_t& EmptyParamRow();
