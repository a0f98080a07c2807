// Loads arbitrary bytes as a program file.

#include "formats/PresetFile.h"
#include "fuzz/MemoryFile.h"
#include "fuzz/ModelChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = InputFile().Hold(data, size);
    InitInstanceModels();
    ResultText result;
    LoadProgramFile(CurrentInstance(), path, result);
    CheckModelAfterLoad();
    return 0;
}
