// Loads arbitrary bytes as an automation file, then saves what was loaded into a chunk and reads
// that again: when there was anything to save, the second read must give the same tables.

#include "formats/AutomationChunk.h"
#include "formats/ChunkBuffer.h"
#include "formats/ProjectFile.h"
#include "fuzz/MemoryFile.h"
#include "fuzz/ModelChecks.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = InputFile().Hold(data, size);
    Automation_ResetTables();
    ResultText result;
    LoadAutomationFile(path, result);
    CheckModelAfterLoad();

    TransferBuffer.Reset();
    Automation_GetChunk(TransferBuffer);
    if (TransferBuffer.size == 0) return 0; // no item: nothing written
    static AutomationState written;
    written = Automation();
    Automation_SetChunk(TransferBuffer, 0);
    const AutomationState& again = Automation();
    if (again.itemCount != written.itemCount ||
        std::memcmp(again.items, written.items, sizeof again.items) != 0 ||
        std::memcmp(again.outputs, written.outputs, sizeof again.outputs) != 0)
        std::abort();
    return 0;
}
