#pragma once

#include "formats/ChunkBuffer.h"
#include "model/InstanceModel.h"

#include <cstdint>

// One conversion step of a bank of an older version. Reads the bank of that version at `at` in
// `in` (the raw bank for versions 8 to 15, its "bbnk" chunk for 16, 17 and 19) and appends
// "tffp", 65536 and the next version's form to out, converting every program with its program
// step. A chunked bank whose chunks do not follow the form ends the step early; the reader then
// refuses the bank at the missing chunk. At most 128 programs are converted. While the step of
// version 19 runs, the instance's operation mode is the bank's new one; it is restored after.
// Other versions append nothing.
void AppendUpgradedBank(InstanceModel& instance, int version, const ChunkView& in, int64_t at,
                        ChunkBuffer& out);
