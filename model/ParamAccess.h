#pragma once

// Reading and writing parameter values through the parameter table: clamping, bit packing,
// step bytes and the 32-bit settings. A write never applies side effects; callers follow a
// successful SetParamValue with ApplyParamChange.
//
// Bad input is refused, never read or written outside a record: an index outside 0..958, an
// instance number outside 0..7, a program outside 0..127, a row without definition, or a chain,
// variation or meta-chain not in effect. Reads of such places give 0 (or the row default where
// no chain is in effect).

#include <cstdint>

#include "model/InstanceModel.h"

// Value of an index. `program` matters for program bytes and lanes only. With `decode`, a bit-set
// lane gives one value instead of its bits.
int32_t GetParamValue(const InstanceModel& instance, int index, int program, bool decode);
int32_t GetParamValue(int instance, int index, int program, bool decode);

// Stores a value, clamped to the row's range. With `encode`, a value for a bit-set lane is turned
// into its bit; without it, the value is stored as raw bits. True when the stored value changed
// (184..186, 174..181 and the 32-bit settings report true without comparing; 951, 952 and
// 954..957 report false).
bool SetParamValue(InstanceModel& instance, int index, int program, int32_t value, bool encode);
bool SetParamValue(int instance, int index, int program, int32_t value, bool encode);

// The value form the text operations take: for kinds 1 and 4 the current program's value minus
// the row minimum, for bit sets the raw bits (0..255), for step bytes the value bits, for factors
// the signed byte.
int16_t GetParamValueOffset(const InstanceModel& instance, int index);

// True for a bit-set lane that may hold several values now.
bool IsPolyphonicParam(const InstanceModel& instance, int index);

// Velocity 0..127 of a drum step (kind 3) of a program; 0 for other rows.
int GetStepVelocity(const InstanceModel& instance, int index, int program);

// A click on a step of the current program with the value `value`.
void ToggleStepValue(InstanceModel& instance, int index, int32_t value);

// Stores a float setting (700..722, 800..850, float kinds only), clamped to the static row's
// range. A non-finite value, an integer row or any other index is refused (false).
bool SetSettingFloat(int index, float value);
// The float of a float setting; 0 for any other index.
float GetSettingFloat(int index);
