#pragma once

#include "formats/ChunkBuffer.h"
#include "model/InstanceModel.h"

#include <cstdint>

// Banks and programs of the older forms, versions 8 to 19, are rewritten in the buffer into the
// version 20 forms that the chunk readers take; the readers then lift versions 20 and 21 to 22.
// Every conversion step reads a copy of the buffer and writes its result from offset 0; nothing
// is read outside the buffer or written past its capacity.

// Detects the version of the bank at offset and converts versions 8 to 17 and 19; returns the
// version detected, or 0 for a form it does not recognise. After a conversion the offset is 8,
// where the converted "bbnk" begins; a chunked bank that needs no conversion gets the offset of
// its "bbnk".
int Convert_Bank(InstanceModel& instance, ChunkBuffer& buffer, int32_t& offset);

// Detects the version of the program at offset ("prog" chunk or raw record) and converts
// versions 8 to 17 and 19. After a conversion the converted "prog" chunk is all the buffer holds,
// at offset 0, and the offset is 0.
void Convert_Program(InstanceModel& instance, ChunkBuffer& buffer, int32_t& offset);

// Lifts the ProgramParams of program `program` (0..127) of the instance from version 20 or 21
// to 22, after every program read. The operation mode is the bank's (byte 6).
void Program_UpgradeParams(InstanceModel& instance, int program);
