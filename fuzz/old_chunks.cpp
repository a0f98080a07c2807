// Feeds banks and programs of the older versions through the converters and the readers. The
// first byte chooses the reader (bit 0: 0 bank, 1 program) and the version, 8 to 21 (the rest of
// the byte modulo 14, added to 8), which is written where the version detection reads it; the
// other bytes are the buffer.

#include "formats/BankChunk.h"
#include "formats/ChunkBuffer.h"
#include "formats/ChunkUpgrade.h"
#include "formats/ProgramChunk.h"
#include "model/GlobalState.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

bool TagIs(const ChunkBuffer& buffer, int32_t at, const char* tag) {
    return std::memcmp(buffer.data + at, tag, 4) == 0;
}

void CheckNames(const InstanceModel& instance) {
    for (const ChainRecord& chain : instance.chains)
        if (chain.name[kNameSize - 1] != '\0') __builtin_trap();
    for (const auto& name : instance.programNames)
        if (name[kNameSize - 1] != '\0') __builtin_trap();
}

void ReadBank(InstanceModel& instance, ChunkBuffer& buffer, uint8_t version) {
    int32_t at = 0;
    if (TagIs(buffer, 0, "tffp"))
        at = TagIs(buffer, 8, "bbnk") ? 24 : 8;
    else if (TagIs(buffer, 0, "bbnk"))
        at = 16;
    buffer.data[at] = version;

    const int8_t ownMode = instance.opMode;
    int32_t offset = 0;
    const int detected = Convert_Bank(instance, buffer, offset);
    if (instance.opMode != ownMode) __builtin_trap();
    if (detected != 0 && offset != 0 && offset != 8) __builtin_trap();
    if (buffer.size < 0 || buffer.size > kChunkCapacity) __builtin_trap();

    ResultText result;
    Bank_SetChunk(instance, buffer, offset, kBankLoadAll, 1, result);
    CheckNames(instance);
    if (result.Empty() && (instance.opMode < 1 || instance.opMode > 4)) __builtin_trap();
}

void ReadProgram(InstanceModel& instance, ChunkBuffer& buffer, uint8_t version) {
    const bool chunk = TagIs(buffer, 0, "prog");
    buffer.data[chunk ? 16 : 0] = version;
    int32_t offset = 0;
    // The reader converts "prog" chunks itself; a raw record is converted here first.
    if (!chunk) Convert_Program(instance, buffer, offset);
    ResultText result;
    const int32_t next = Program_SetChunk(instance, buffer, 3, offset, 1, result);
    if (next < 0 || next > kChunkCapacity) __builtin_trap();
    if (buffer.size < 0 || buffer.size > kChunkCapacity) __builtin_trap();
    CheckNames(instance);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    InitInstanceModels();
    const bool program = (data[0] & 1) != 0;
    const auto version = static_cast<uint8_t>(8 + (data[0] >> 1) % 14);
    const size_t n = size - 1 < kChunkCapacity ? size - 1 : kChunkCapacity;
    TransferBuffer.Reset();
    if (n > 0) std::memcpy(TransferBuffer.data, data + 1, n);
    TransferBuffer.size = static_cast<int32_t>(n);

    InstanceModel& instance = CurrentInstance();
    if (program) {
        ReadProgram(instance, TransferBuffer, version);
    } else {
        ReadBank(instance, TransferBuffer, version);
    }
    return 0;
}
