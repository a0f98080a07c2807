// Loads arbitrary bytes as a bank file, as an ordinary path and as the run-length coded
// developer bank path.

#include "formats/PresetFile.h"
#include "fuzz/MemoryFile.h"
#include "fuzz/ModelChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = InputFile().Hold(data, size);
    for (const bool coded : {false, true}) {
        InitInstanceModels();
        SetDeveloperBankPath(coded ? path : "");
        ResultText result;
        LoadBankFile(CurrentInstance(), path, result);
        CheckModelAfterLoad();
    }
    SetDeveloperBankPath("");
    return 0;
}
