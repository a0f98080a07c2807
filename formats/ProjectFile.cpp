#include "formats/ProjectFile.h"

#include "formats/AutomationChunk.h"
#include "formats/BankChunk.h"
#include "formats/ChunkBuffer.h"
#include "formats/FileAccess.h"
#include "formats/ProjectChunk.h"
#include "model/AutomationState.h"
#include "model/EditorHooks.h"
#include "model/GlobalState.h"
#include "model/InstanceOps.h"
#include "model/ParamAccess.h"
#include "model/ParamChange.h"
#include "model/ParamNames.h"
#include "model/WholeLoad.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

// Sections: reading parts, the project load, the project save, automation files.

namespace {

constexpr uint32_t kMaxPartLength = kChunkCapacity - kChunkHeadSize; // longest body a part may hold
constexpr int kStatusTimedMs = 2000;
constexpr int kStatusStays = -1;
constexpr int kMaxProgramsElement = 2; // SystemSettings element of "MaxPrograms"

void ShowStatus(int timeoutMs, const char* format, int value) {
    char text[256];
    std::snprintf(text, sizeof text, format, value);
    Editor().ShowStatus(text, timeoutMs);
}

bool IsPartHead(const ChunkTag& head, const char* tag) {
    return head.Is(tag) && head.length >= 1 && head.length <= kMaxPartLength;
}

// Reads count bytes to TransferBuffer at `at`; false, without a text, when the file ends first.
bool ReadQuietly(FileAccess& file, int32_t at, int32_t count) {
    ResultText ignored;
    return file.FileReadChecked(count, TransferBuffer.data + at, ignored) == count;
}

// Reads the body a head at offset 0 declares; TransferBuffer's size becomes 8 + its length.
bool ReadBody(FileAccess& file, ResultText& result) {
    const auto length = static_cast<int32_t>(TransferBuffer.View().TagAt(0).length);
    if (!file.FileReadChecked(length, TransferBuffer.data + kChunkHeadSize, result)) return false;
    TransferBuffer.size = kChunkHeadSize + length;
    return true;
}

// Reads the head of instance i's bank chunk to offset 0, skipping up to three padding bytes in
// front of it.
bool ReadBankHead(FileAccess& file, int instance, ResultText& result) {
    uint8_t* const head = TransferBuffer.data;
    if (!ReadQuietly(file, 0, kChunkHeadSize)) {
        result.Format("error: no bbnk chunk for inst. %d", instance + 1);
        return false;
    }
    auto tagAt = [head](int p) {
        return std::memcmp(head + p, "bbnk", 4) == 0 || std::memcmp(head + p, "bnkc", 4) == 0;
    };
    if (!tagAt(0)) {
        for (int skip = 1; skip <= 3; ++skip) {
            if (!tagAt(skip)) continue;
            std::memmove(head, head + skip, static_cast<size_t>(kChunkHeadSize - skip));
            std::memset(head + kChunkHeadSize - skip, 0, static_cast<size_t>(skip));
            if (!ReadQuietly(file, kChunkHeadSize - skip, skip)) {
                result.Format("error: no bbnk chunk for inst. %d", instance + 1);
                return false;
            }
            break;
        }
    }
    if (!IsPartHead(TransferBuffer.View().TagAt(0), "bbnk")) {
        result.Set("error: bbnk chunk expected");
        return false;
    }
    return true;
}

// The parts of a project file as read: the "prj1" chunk, then the bank chunk of each instance.
using ProjectParts = std::array<std::vector<uint8_t>, 1 + kInstanceCount>;

// Reads every part of a project file, each through TransferBuffer; false at the first error,
// with its text in result.
bool ReadProjectParts(const char* path, ProjectParts& parts, ResultText& result) {
    FileAccess file;
    file.FileOpenRead(path, result);
    if (!result.Empty()) return false;
    TransferBuffer.Reset();
    if (!ReadQuietly(file, 0, kChunkHeadSize) || !IsPartHead(TransferBuffer.View().TagAt(0), "prj1")) {
        result.Set("error: prj1 chunk expected");
        return false;
    }
    if (!ReadBody(file, result)) return false;
    parts[0] = TransferBuffer.Contents();
    for (int instance = 0; instance < kInstanceCount; ++instance) {
        TransferBuffer.Reset();
        if (!ReadBankHead(file, instance, result) || !ReadBody(file, result)) return false;
        parts[size_t(1 + instance)] = TransferBuffer.Contents();
    }
    return file.FileClose(result);
}

// Reads the parts into the model, with the progress texts; false at the first part that fails.
bool TakeProjectParts(InstanceModel& instance, const ProjectParts& parts, ResultText& result) {
    TransferBuffer.Fill(parts[0]);
    Project_SetHeaderChunks(TransferBuffer, result);
    for (int number = 0; number < kInstanceCount && result.Empty(); ++number) {
        ShowStatus(kStatusStays, "Loading project, %02d%%", 20 + 10 * number);
        TransferBuffer.Fill(parts[size_t(1 + number)]);
        Bank_SetChunk(*GetInstance(number), TransferBuffer, 0, kBankLoadAll, 0, result);
    }
    if (!result.Empty()) return false;

    SelectCurrentInstance(instance, kChangeRefresh);
    Editor().ShowStatus("Loading project, done", kStatusTimedMs);
    InstanceModel& current = CurrentInstance();
    SetParamValue(current, kParamLoadedInstances, current.CurrentProgramIndex(), kInstanceCount, false);
    // Every bank takes the largest program count found.
    const int maxPrograms = WordAsInt(SystemSettingsBlock().element[kMaxProgramsElement]);
    for (int number = 0; number < kInstanceCount; ++number) {
        InstanceModel& each = *GetInstance(number);
        SetParamValue(each, kParamNumPrograms, each.CurrentProgramIndex(), maxPrograms - 8, false);
    }
    return true;
}

// Writes TransferBuffer zero-padded to a multiple of 4 bytes.
bool WritePadded(FileAccess& file, ResultText& result) {
    const uint8_t zeros[3] = {};
    TransferBuffer.AppendBytes(zeros, (4 - TransferBuffer.size % 4) % 4);
    return file.FileWriteChecked(TransferBuffer.data, TransferBuffer.size, result) != 0;
}

// Reads the 8-byte head of an automation file and its body.
bool ReadAutomationPart(FileAccess& file, ResultText& result) {
    if (!ReadQuietly(file, 0, kChunkHeadSize) || !IsPartHead(TransferBuffer.View().TagAt(0), "autm")) {
        result.Set("error: autm chunk expected");
        return false;
    }
    return ReadBody(file, result);
}

} // namespace

void LoadProjectFile(InstanceModel& instance, const char* path, ResultText& result) {
    // The whole file is read first, so that a truncated file or one of another kind is refused
    // before any part is read into the model; then the parts are taken as a whole or not at all.
    ProjectParts parts;
    if (!ReadProjectParts(path, parts, result)) return;
    LoadWhole([&] { return TakeProjectParts(instance, parts, result); });
}

void SaveProjectFile(const char* path, ResultText& result) {
    FileAccess file;
    file.FileOpenWrite(path, result);
    if (!result.Empty()) return;
    TransferBuffer.Reset();
    Project_GetHeaderChunks(TransferBuffer);
    if (!WritePadded(file, result)) return;
    for (int number = 0; number < kInstanceCount; ++number) {
        ShowStatus(kStatusStays, "Saving project: %d0%%", number + 2);
        TransferBuffer.Reset();
        Bank_GetChunk(*GetInstance(number), TransferBuffer, true);
        if (!WritePadded(file, result)) return;
    }
    Editor().ShowStatus("Saving project: 95%", kStatusStays);
    if (!file.FileClose(result)) return;
    Editor().ShowStatus("Saving project: Done", kStatusTimedMs);
}

void LoadAutomationFile(const char* path, ResultText& result) {
    FileAccess file;
    file.FileOpenRead(path, result);
    if (!result.Empty()) return;
    TransferBuffer.Reset();
    // The reader never fails: once the file is read whole, nothing can stop the load.
    if (ReadAutomationPart(file, result) && file.FileClose(result)) Automation_SetChunk(TransferBuffer, 0);
}

void SaveAutomationFile(const char* path, ResultText& result) {
    if (Automation_RowCount() == 0) {
        result.Set("No automation, nothing to save");
        return;
    }
    FileAccess file;
    file.FileOpenWrite(path, result);
    if (!result.Empty()) return;
    TransferBuffer.Reset();
    Automation_GetChunk(TransferBuffer);
    if (WritePadded(file, result)) file.FileClose(result);
}
