#pragma once

#include "formats/ChunkBuffer.h"
#include "model/InstanceModel.h"

#include <cstdint>

// One conversion step of a program of an older version. Reads the program of that version at
// `at` in `in` (a raw record for versions 8 to 15, a "prog" chunk for 16, 17 and 19) and appends
// the next version's form to out: a raw record of 585 bytes for versions 8 to 14, a "prog" chunk
// from 15 on. The step of version 19 places the values by the parameter definitions for the
// instance's operation mode; the step of 17 fills new values with those definitions' defaults.
// Other versions append nothing.
void AppendUpgradedProgram(const InstanceModel& instance, int version, const ChunkView& in, int64_t at,
                           ChunkBuffer& out);

// The 109 parameter bytes of version 19 from the older "prgp" or "fpgp" chunk at pos: byte j is
// the old byte j when the chunk has it, otherwise the default of parameter 39 + j in the
// definitions for the instance's operation mode; byte 0 is 19.
void ReadV19Params(const InstanceModel& instance, const ChunkView& in, int64_t pos, int8_t* params);
