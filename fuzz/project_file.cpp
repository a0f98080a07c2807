// Loads arbitrary bytes as a project file; one that fails to load leaves the model as it was.

#include "formats/ProjectFile.h"
#include "fuzz/MemoryFile.h"
#include "fuzz/ModelChecks.h"

namespace {
RecordsBeforeLoad before;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = InputFile().Hold(data, size);
    InitInstanceModels();
    Automation_ResetTables();
    ResultText result;
    before.Take();
    LoadProjectFile(CurrentInstance(), path, result);
    CheckModelAfterLoad();
    if (!result.Empty()) before.CheckUnchanged();
    return 0;
}
