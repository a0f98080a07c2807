#pragma once

#include "formats/ChunkBuffer.h"

#include <cstdint>

// The automation data as the "autm" chunk: "au11" (the item count, int16), "au12" (the items,
// 54 bytes each, in display order), "au21" (the output count, int16) and "au22" (the output
// records in use, 10 bytes each). It is the body of an automation file and of an automation
// transfer, and the last part of the project's common chunk.

// Appends the "autm" chunk; appends nothing when there is no item. Before writing, the tables are
// compacted: the listed items become records 0 to n - 1 in display order, the output records in
// use become records 0 to m - 1, the rest is zeroed and the lists are rebuilt.
void Automation_GetChunk(ChunkBuffer& buffer);

// Reads the "autm" chunk at offset into the automation tables and returns the position after it
// (never beyond the buffer). Without an "autm" chunk there the tables are emptied and the offset
// is returned. Reading never fails: missing parts leave their tables empty, counts are limited to
// the 128 records of a table, and an item whose input number lies beyond its list heads stays
// unlinked. The automation list is then shown anew.
int32_t Automation_SetChunk(const ChunkBuffer& buffer, int32_t offset);
