// Reads arbitrary bytes as a bank chunk into an instance, with both load types.

#include "formats/BankChunk.h"
#include "formats/ChunkBuffer.h"
#include "model/GlobalState.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// The low bit of the first byte picks the load type and the bytes after it, cut to kChunkCapacity,
// become the chunk, read into models initialised anew for each input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    InitInstanceModels();
    const int loadType = (data[0] & 1) ? kBankLoadKeepSetup : kBankLoadAll;
    const size_t n = size - 1 < kChunkCapacity ? size - 1 : kChunkCapacity;
    TransferBuffer.Reset();
    if (n > 0) std::memcpy(TransferBuffer.data, data + 1, n);
    TransferBuffer.size = static_cast<int32_t>(n);

    ResultText result;
    InstanceModel& instance = CurrentInstance();
    Bank_SetChunk(instance, TransferBuffer, 0, loadType, 1, result);
    for (const ChainRecord& chain : instance.chains)
        if (chain.name[kNameSize - 1] != '\0') __builtin_trap();
    for (const auto& name : instance.programNames)
        if (name[kNameSize - 1] != '\0') __builtin_trap();
    // The names must be terminated even when the load reports an error; the mode's range of 1 to 4
    // is required only when the result is empty.
    if (result.Empty() && (instance.opMode < 1 || instance.opMode > 4)) __builtin_trap();
    return 0;
}
