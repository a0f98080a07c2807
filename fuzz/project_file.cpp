// Loads arbitrary bytes as a project file.

#include "formats/ProjectFile.h"
#include "fuzz/MemoryFile.h"
#include "fuzz/ModelChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = InputFile().Hold(data, size);
    InitInstanceModels();
    Automation_ResetTables();
    ResultText result;
    LoadProjectFile(CurrentInstance(), path, result);
    CheckModelAfterLoad();
    return 0;
}
