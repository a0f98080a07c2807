// Loads arbitrary bytes as a program file; one that fails to load leaves the model as it was.

#include "formats/PresetFile.h"
#include "fuzz/MemoryFile.h"
#include "fuzz/ModelChecks.h"

namespace {
RecordsBeforeLoad before;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = InputFile().Hold(data, size);
    InitInstanceModels();
    ResultText result;
    before.Take();
    LoadProgramFile(CurrentInstance(), path, result);
    CheckModelAfterLoad();
    if (!result.Empty()) before.CheckUnchanged();
    return 0;
}
