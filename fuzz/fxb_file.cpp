// Loads arbitrary bytes as a bank file, as an ordinary path and as the run-length coded
// developer bank path; one that fails to load leaves the model as it was.

#include "formats/PresetFile.h"
#include "fuzz/MemoryFile.h"
#include "fuzz/ModelChecks.h"

namespace {
RecordsBeforeLoad before;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = InputFile().Hold(data, size);
    for (const bool coded : {false, true}) {
        InitInstanceModels();
        SetDeveloperBankPath(coded ? path : "");
        ResultText result;
        before.Take();
        LoadBankFile(CurrentInstance(), path, result);
        CheckModelAfterLoad();
        if (!result.Empty()) before.CheckUnchanged();
    }
    SetDeveloperBankPath("");
    return 0;
}
