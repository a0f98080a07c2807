#pragma once

#include "formats/ChunkBuffer.h"
#include "formats/ResultText.h"
#include "model/InstanceModel.h"

#include <cstdint>

// One program of an instance's bank as a chunk: "prog" (plain, 595 bytes) or "prgc" (the same
// body compressed), holding "prgp" (the 91 ProgramParams bytes), "pgnm" (the 48-byte name) and
// "stp0" to "stp5" (the six lanes of 64 steps).

// Size of the body of a plain program chunk, and of the whole chunk.
constexpr int32_t kProgramBodySize = 587;
constexpr int32_t kProgramChunkSize = kChunkHeadSize + kProgramBodySize;

// Appends the chunk of program `program` (0..127) of the instance to the buffer; compress
// selects "prgc". Sets the program's version byte to 22 first. Other program numbers append
// nothing.
void Program_GetChunk(InstanceModel& instance, ChunkBuffer& buffer, int program, bool compress);

// Reads the program chunk at offset into program `program` (0..127) of the instance and returns
// the position just after it (never beyond the buffer's capacity). Refresh bit 0 refreshes the
// program header when the instance is the current one. On failure the error text is in result,
// what was copied before it stays, and the position has no meaning.
int32_t Program_SetChunk(InstanceModel& instance, ChunkBuffer& buffer, int program, int32_t offset,
                         int refresh, ResultText& result);
