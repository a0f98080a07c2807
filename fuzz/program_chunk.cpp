// Reads arbitrary bytes as a program chunk into one program of an instance.

#include "formats/ChunkBuffer.h"
#include "formats/ProgramChunk.h"
#include "model/GlobalState.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Copies the input, cut to kChunkCapacity, into the shared transfer buffer and reads it into
// program 3, whose name must end terminated.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs once per process, so what one input leaves in the model is still there for the next.
    static const bool ready = (InitInstanceModels(), true);
    (void)ready;
    const size_t n = size < kChunkCapacity ? size : kChunkCapacity;
    TransferBuffer.Reset();
    if (n > 0) std::memcpy(TransferBuffer.data, data, n);
    TransferBuffer.size = static_cast<int32_t>(n);

    ResultText result;
    const int32_t next = Program_SetChunk(CurrentInstance(), TransferBuffer, 3, 0, 1, result);
    if (next < 0 || next > kChunkCapacity) __builtin_trap();
    if (CurrentInstance().programNames[3][kNameSize - 1] != '\0') __builtin_trap();
    return 0;
}
