#pragma once

#include "formats/ChunkBuffer.h"
#include "formats/ResultText.h"

// The project's common part as the "prj1" chunk: "gsys" (the 23 system settings, 4 bytes each
// in index order), "insn" (the eight instance names), "mcha" (the meta-chain table), "mchn" (the
// 16 meta-chain names) and, when there is any automation item, the "autm" chunk.

// Appends the "prj1" chunk. Writing the automation part compacts the automation tables.
void Project_GetHeaderChunks(ChunkBuffer& buffer);

// Reads the "prj1" chunk at offset 0 of the buffer, then its automation part. Only a missing or
// malformed "gsys" fails ("error: gsys chunk expected", nothing changed); the other parts are
// optional. The system settings are taken only when their Tempo is above zero.
void Project_SetHeaderChunks(const ChunkBuffer& buffer, ResultText& result);
