#pragma once

#include "formats/ChunkBuffer.h"
#include "model/InstanceModel.h"

#include <cstdint>

// Lifts the ProgramParams of program `program` (0..127) of the instance from version 20 or 21
// to 22, after every program read. The operation mode is the bank's (byte 6).
void Program_UpgradeParams(InstanceModel& instance, int program);

// Detects the version of the bank at offset: the version byte of its first bank record, or 0
// for a form it does not recognise. Only the chunked forms from version 20 on are read by
// Bank_SetChunk; older forms are left as they are, so they fail its tag checks.
int Convert_Bank(InstanceModel& instance, ChunkBuffer& buffer, int32_t& offset);
