#pragma once

// Parameter values as texts and back. Every text goes into a caller's buffer of `size` bytes
// (NUL included); a longer text is cut at a character boundary. Numbers always use '.' as the
// decimal point, whatever the user's locale.
//
// A value v passed here is the offset form, value - row minimum; a negative v stands for the
// current value of the current program.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "model/InstanceModel.h"
#include "model/ParamInfo.h"

// Note name by the octave numbering setting, e.g. "C3"; "%d" for a note outside 0..127.
void NoteName(int note, char* out, size_t size);

// Text of offset v in a special (negative) value list; "" when the list has none.
void SpecialListText(const ParamInfo_t& row, char* out, size_t size, int v);

// Text of one value, with its unit when `withUnit` is set.
void FormatParamValue(const InstanceModel& instance, int index, char* out, size_t size, int v, bool withUnit);

// Text of a value that may be a bit set: the compact form ("k1*") or, with `listAll`, every
// value ("k1,k3,Rt").
void FormatParamValueSet(const InstanceModel& instance, int index, char* out, size_t size, int v,
                         bool listAll);

// Text of the current value, bit sets included; "n/a" for kinds without a text.
void ParamValueToText(const InstanceModel& instance, int index, char* out, size_t size, bool listAll);

// Text of the current value with its unit, float settings included.
void ParamValueToTextUnit(const InstanceModel& instance, int index, char* out, size_t size);

// The text a parameter control shows.
void ParamControlText(const InstanceModel& instance, int index, char* out, size_t size);

// Display name; "- reserved - (%03d)" for an index without a name, lanes with the step number.
void GetParamName(const InstanceModel& instance, int index, char* out, size_t size);

// The value whose text equals `text` (a unit in the text and trailing blanks are ignored); 0 when
// no value matches.
int32_t ParamTextToValue(const InstanceModel& instance, int index, const char* text);

// The same, but nothing when no value matches, so a typing slip can leave the value unchanged.
// Integer settings also take a plain number.
std::optional<int32_t> MatchParamText(const InstanceModel& instance, int index, const char* text);

// A typed float setting (kinds 6..9), as ParamValueToTextUnit shows it or as a plain number, unit
// optional; nothing for any other row or a text that is not a finite number.
std::optional<float> ParseSettingFloat(int index, const char* text);
