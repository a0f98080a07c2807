#include "formats/PresetFile.h"

#include "formats/BankChunk.h"
#include "formats/FileAccess.h"
#include "formats/ProgramChunk.h"
#include "model/ProgramOps.h"
#include "model/WholeLoad.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Sections: header fields, reading whole files, run-length coding, banks, programs.

namespace {

constexpr int32_t kFxVersion = 2807;
constexpr int32_t kFxpParamCount = 583;
constexpr int32_t kFxbProgramCount = 128;
constexpr int kPrgNameSize = 28; // FXP prgName: at most 27 characters, zero-filled
constexpr uint8_t kRunMark = 0xF0;

std::string gDeveloperBankPath;

// Offsets of the header fields the code reads or patches.
enum HeaderField : int32_t {
    kChunkMagic = 0,
    kByteSize = 4,
    kFxMagic = 8,
    kVersion = 12,
    kFxId = 16,
    kFxpChunkSize = 56,
    kFxbChunkSize = 156,
};

// --- Header fields -------------------------------------------------------------------------

void AppendInt32BE(ChunkBuffer& buffer, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                              static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
    buffer.AppendBytes(bytes, 4);
}

void PatchInt32BE(ChunkBuffer& buffer, int32_t at, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) buffer.data[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

int32_t Int32BEAt(const ChunkBuffer& buffer, int32_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | buffer.data[at + i];
    return static_cast<int32_t>(v);
}

bool TextAt(const ChunkBuffer& buffer, int32_t at, const char* text) {
    return std::memcmp(buffer.data + at, text, 4) == 0;
}

bool IsPluginId(const ChunkBuffer& buffer) {
    return TextAt(buffer, kFxId, "Krvl") || TextAt(buffer, kFxId, "7dWx");
}

// The head both containers begin with: chunkMagic, byteSize, fxMagic, version, fxID, fxVersion.
void AppendCommonHeader(ChunkBuffer& buffer, int32_t headerSize, const char* fxMagic, int32_t version) {
    buffer.AppendBytes("CcnK", 4);
    AppendInt32BE(buffer, headerSize);
    buffer.AppendBytes(fxMagic, 4);
    AppendInt32BE(buffer, version);
    buffer.AppendBytes("Krvl", 4);
    AppendInt32BE(buffer, kFxVersion);
}

// byteSize := length + header size, chunkSize := length, for the whole buffer.
void PatchSizes(ChunkBuffer& buffer, int32_t headerSize, int32_t chunkSizeField) {
    PatchInt32BE(buffer, kByteSize, buffer.size + headerSize);
    PatchInt32BE(buffer, chunkSizeField, buffer.size);
}

// --- Whole files ---------------------------------------------------------------------------

// Reads the whole file at path into TransferBuffer (reset first). False with the error text
// for a file that cannot be opened, is larger than the buffer or cannot be read whole.
bool ReadWholeFile(const char* path, ResultText& result) {
    FileAccess file;
    const int64_t length = file.FileOpenRead(path, result);
    if (!result.Empty()) return false;
    TransferBuffer.Reset();
    if (length > kChunkCapacity) {
        result.Set("error: file too large");
        return false;
    }
    const auto count = static_cast<int32_t>(length);
    if (count > 0 && !file.FileReadChecked(count, TransferBuffer.data, result)) return false;
    TransferBuffer.size = count;
    return file.FileClose(result);
}

// Writes TransferBuffer whole to path; the old file stays unless every byte reached the disk.
void WriteWholeFile(FileAccess& file, ResultText& result) {
    if (file.FileWriteChecked(TransferBuffer.data, TransferBuffer.size, result)) file.FileClose(result);
}

// A file shorter than the chunk at offset declares is refused with the missing byte count.
bool HoldsWholeChunk(int32_t offset, ResultText& result) {
    const ChunkTag head = TransferBuffer.View().TagAt(offset);
    if (!head.Is("bbnk") && !head.Is("prog") && !head.Is("prgc")) return true;
    const int64_t missing = int64_t{offset} + kChunkHeadSize + head.length - TransferBuffer.size;
    if (missing <= 0) return true;
    result.Format("error: fread(), missing bytes %02lld", static_cast<long long>(missing));
    return false;
}

// --- Run-length coding of the developer bank path ------------------------------------------

// Codes ScratchBuffer's bytes into TransferBuffer: a run of 2 to 255 equal bytes v becomes
// F0 v n, a single F0 becomes F0 F0 01, any other byte is copied. False when the coded bytes do
// not fit the buffer; the count that did not fit is then in `missing`.
bool RunLengthCode(int64_t& missing) {
    const ChunkBuffer& in = ScratchBuffer;
    int64_t needed = 0;
    TransferBuffer.Reset();
    for (int32_t i = 0; i < in.size;) {
        const uint8_t v = in.data[i];
        int32_t run = 1;
        while (i + run < in.size && in.data[i + run] == v && run < 255) ++run;
        const uint8_t triple[3] = {kRunMark, v, static_cast<uint8_t>(run)};
        const bool coded = run > 1 || v == kRunMark;
        needed += coded ? 3 : 1;
        TransferBuffer.AppendBytes(coded ? triple : &v, coded ? 3 : 1);
        i += run;
    }
    missing = needed - TransferBuffer.size;
    return missing == 0;
}

// Decodes ScratchBuffer's bytes into TransferBuffer: F0 v n gives n copies of v, any other byte
// is copied. A triple cut off at the end reads its missing bytes as zero; output beyond the
// buffer is cut, and the header and chunk checks then decide.
void RunLengthDecode() {
    const ChunkView in = ScratchBuffer.View();
    TransferBuffer.Reset();
    for (int32_t i = 0; i < ScratchBuffer.size && TransferBuffer.size < kChunkCapacity;) {
        uint8_t token[3] = {};
        in.CopyOut(i, token, 3);
        if (token[0] != kRunMark) {
            TransferBuffer.AppendBytes(token, 1);
            ++i;
            continue;
        }
        const int32_t n = std::min<int32_t>(token[2], kChunkCapacity - TransferBuffer.size);
        std::memset(TransferBuffer.data + TransferBuffer.size, token[1], static_cast<size_t>(n));
        TransferBuffer.size += n;
        i += 3;
    }
}

bool IsDeveloperBankPath(const char* path) {
    return !gDeveloperBankPath.empty() && gDeveloperBankPath == path;
}

// Moves TransferBuffer's bytes into ScratchBuffer, the work copy of the coding.
void MoveToScratch() {
    ScratchBuffer.Reset();
    std::memcpy(ScratchBuffer.data, TransferBuffer.data, static_cast<size_t>(TransferBuffer.size));
    ScratchBuffer.size = TransferBuffer.size;
}

} // namespace

// --- Banks ---------------------------------------------------------------------------------

void WriteFXBHeader(const InstanceModel& instance, ChunkBuffer& buffer) {
    AppendCommonHeader(buffer, kFxbHeaderSize, "FBCh", 2);
    AppendInt32BE(buffer, kFxbProgramCount);
    AppendInt32BE(buffer, instance.currentProgram);
    const uint8_t future[124] = {};
    buffer.AppendBytes(future, sizeof future);
    AppendInt32BE(buffer, 0);
}

void SaveBankFile(InstanceModel& instance, const char* path, ResultText& result) {
    FileAccess file;
    file.FileOpenWrite(path, result);
    if (!result.Empty()) return;
    TransferBuffer.Reset();
    WriteFXBHeader(instance, TransferBuffer);
    Bank_GetChunk(instance, TransferBuffer, true);
    PatchSizes(TransferBuffer, kFxbHeaderSize, kFxbChunkSize);
    if (IsDeveloperBankPath(path)) {
        MoveToScratch();
        int64_t missing = 0;
        if (!RunLengthCode(missing)) {
            result.Format("error: fwrite: missing bytes %02lld", static_cast<long long>(missing));
            return;
        }
    }
    WriteWholeFile(file, result);
}

void LoadBankFile(InstanceModel& instance, const char* path, ResultText& result, bool fromProgramZero) {
    if (!ReadWholeFile(path, result)) return;
    if (IsDeveloperBankPath(path)) {
        MoveToScratch();
        RunLengthDecode();
    }
    if (!TextAt(TransferBuffer, kChunkMagic, "CcnK") || !IsPluginId(TransferBuffer)) {
        result.Set("error: invalid FXB header");
        return;
    }
    if (!TextAt(TransferBuffer, kFxMagic, "FBCh")) {
        result.Set("error: invalid FXB header (FBCh)");
        return;
    }
    if (!HoldsWholeChunk(kFxbHeaderSize, result)) return;
    const std::vector<uint8_t> file = TransferBuffer.Contents();
    LoadWhole([&] {
        if (fromProgramZero) Program_Select(instance, 0, 0);
        TransferBuffer.Fill(file);
        Bank_SetChunk(instance, TransferBuffer, kFxbHeaderSize, kBankLoadAll, 1, result);
        return result.Empty();
    });
}

void LoadBankFile(InstanceModel& instance, const char* path, ResultText& result) {
    LoadBankFile(instance, path, result, false);
}

// --- Programs ------------------------------------------------------------------------------

void SaveProgramFile(InstanceModel& instance, const char* path, ResultText& result) {
    FileAccess file;
    file.FileOpenWrite(path, result);
    if (!result.Empty()) return;
    TransferBuffer.Reset();
    AppendCommonHeader(TransferBuffer, kFxpHeaderSize, "FPCh", 1);
    AppendInt32BE(TransferBuffer, kFxpParamCount);
    const int program = instance.CurrentProgramIndex();
    char name[kPrgNameSize] = {};
    std::strncpy(name, instance.programNames[program], kPrgNameSize - 1);
    TransferBuffer.AppendBytes(name, kPrgNameSize);
    AppendInt32BE(TransferBuffer, 0);
    Program_GetChunk(instance, TransferBuffer, program, true);
    PatchSizes(TransferBuffer, kFxpHeaderSize, kFxpChunkSize);
    WriteWholeFile(file, result);
}

bool LoadProgramFile(InstanceModel& instance, const char* path, ResultText& result) {
    ResultText error;
    if (!ReadWholeFile(path, error)) {
        result.Append(error.c_str());
        return false;
    }
    if (!TextAt(TransferBuffer, kChunkMagic, "CcnK")) {
        error.Set("error: chunkMagic != CcnK");
    } else if (Int32BEAt(TransferBuffer, kVersion) != 1) {
        error.Set("error: fxpVersion != kFXPVersionNum");
    } else if (!IsPluginId(TransferBuffer)) {
        error.Set("error: pluginID != PLUG_UNIQUE_ID");
    } else if (!TextAt(TransferBuffer, kFxMagic, "FPCh")) {
        return false;
    } else if (HoldsWholeChunk(kFxpHeaderSize, error)) {
        const std::vector<uint8_t> file = TransferBuffer.Contents();
        LoadWhole([&] {
            TransferBuffer.Fill(file);
            Program_SetChunk(instance, TransferBuffer, instance.CurrentProgramIndex(), kFxpHeaderSize, 1,
                             result);
            return result.Empty();
        });
        return true;
    }
    result.Append(error.c_str());
    return false;
}

void SetDeveloperBankPath(std::string path) {
    gDeveloperBankPath = std::move(path);
}
