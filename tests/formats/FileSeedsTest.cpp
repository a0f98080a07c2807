// The seed corpora of the file fuzz targets are files made by the program's own writers. This
// test checks that the committed seeds still load cleanly; run it with KORVEL_WRITE_FILE_SEEDS=1
// to write them anew into fuzz/corpus/.

#include "formats/AutomationChunk.h"
#include "formats/BankChunk.h"
#include "formats/FileCommands.h"
#include "formats/PresetFile.h"
#include "formats/ProjectFile.h"
#include "model/AutomationState.h"
#include "tests/formats/FileTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

const std::string kCorpus = std::string(KORVEL_SOURCE_DIR) + "/fuzz/corpus/";

// Small banks (8 programs) keep the seeds small.
void PrepareSeedModel(int mode) {
    StartFreshModel();
    for (int i = 0; i < kInstanceCount; ++i) {
        InstanceModel& inst = *GetInstance(i);
        inst.opMode = static_cast<int8_t>(i % 2 ? mode : 1);
        inst.bank.bytes[kBankOperationMode] = inst.opMode;
        Bank_Initialize(inst, 0, 1);
        inst.bank.bytes[kBankNumPrograms] = 0;
    }
    SystemSettingsBlock().element[4] = FloatAsWord(120.0f);
    for (int n = 0; n < 2; ++n) {
        AutomationItem item;
        item.used = 1;
        item.inNumber = static_cast<int8_t>(20 + n);
        item.outType = static_cast<int8_t>(n == 0 ? kAutoOutCC : kAutoOutPar);
        item.outNumber = 7;
        SetItemCaption(item, n == 0 ? "Volume" : "Tempo");
        Automation_AddLearnedItem(item);
    }
}

struct Seed {
    std::string target;                                 // fuzz target
    std::string name;                                   // file in its corpus
    int mode;                                           // operation mode of the model
    void (*save)(const char* path, ResultText& result); // the writer
    void (*load)(const char* path, ResultText& result); // the reader of the target
};

const Seed kSeeds[] = {
    {"project_file", "modes-1-3", 3, SaveProjectFile,
     [](const char* p, ResultText& r) { LoadProjectFile(CurrentInstance(), p, r); }},
    {"project_file", "modes-1-4", 4, SaveProjectFile,
     [](const char* p, ResultText& r) { LoadProjectFile(CurrentInstance(), p, r); }},
    {"automation_file", "two-items", 1, SaveAutomationFile, LoadAutomationFile},
    {"fxb_file", "mode1", 1, [](const char* p, ResultText& r) { SaveBankFile(CurrentInstance(), p, r); },
     [](const char* p, ResultText& r) { LoadBankFile(CurrentInstance(), p, r); }},
    {"fxb_file", "mode3", 3, [](const char* p, ResultText& r) { SaveBankFile(*GetInstance(1), p, r); },
     [](const char* p, ResultText& r) { LoadBankFile(CurrentInstance(), p, r); }},
    {"fxp_file", "mode1", 1, [](const char* p, ResultText& r) { SaveProgramFile(CurrentInstance(), p, r); },
     [](const char* p, ResultText& r) { LoadProgramFile(CurrentInstance(), p, r); }},
    {"fxp_file", "mode4", 4, [](const char* p, ResultText& r) { SaveProgramFile(*GetInstance(1), p, r); },
     [](const char* p, ResultText& r) { LoadProgramFile(CurrentInstance(), p, r); }},
};

} // namespace

TEST(FileSeeds, CommittedSeedsLoadCleanly) {
    for (const Seed& seed : kSeeds) {
        SCOPED_TRACE(seed.target + "/" + seed.name);
        const std::string path = kCorpus + seed.target + "/" + seed.name;
        if (std::getenv("KORVEL_WRITE_FILE_SEEDS")) {
            std::filesystem::create_directories(kCorpus + seed.target);
            PrepareSeedModel(seed.mode);
            ResultText written;
            seed.save(path.c_str(), written);
            ASSERT_TRUE(written.Empty()) << written.c_str();
        }
        StartFreshModel();
        ResultText result;
        seed.load(path.c_str(), result);
        EXPECT_TRUE(result.Empty()) << result.c_str();
    }
}

namespace {

constexpr size_t kLongSeedSize = 93000; // past the chunk buffer's 92,160 bytes

// The bytes with zeros after them up to kLongSeedSize.
FileBytes WithTail(FileBytes bytes) {
    if (bytes.size() < kLongSeedSize) bytes.resize(kLongSeedSize, 0);
    return bytes;
}

FileBytes Saved(void (*save)(const char* path, ResultText& result)) {
    TempFolder folder;
    const std::string path = folder / "seed";
    ResultText result;
    save(path.c_str(), result);
    EXPECT_TRUE(result.Empty()) << result.c_str();
    return ReadBytes(path);
}

// The seed model with banks of 128 programs.
void PrepareFullModel(int mode) {
    PrepareSeedModel(mode);
    for (int i = 0; i < kInstanceCount; ++i) GetInstance(i)->bank.bytes[kBankNumPrograms] = 120;
}

// A bank file of exactly the buffer's size: the plain form of a bank of 128 programs (79,790
// bytes), its chunk grown with zeros to the end of the buffer.
FileBytes PlainBankFile() {
    PrepareFullModel(1);
    TransferBuffer.Reset();
    WriteFXBHeader(CurrentInstance(), TransferBuffer);
    Bank_GetChunk(CurrentInstance(), TransferBuffer, false);
    FileBytes file = TransferBuffer.Contents();
    file.resize(kChunkCapacity, 0);
    const auto length = static_cast<uint32_t>(kChunkCapacity - kFxbHeaderSize - 8);
    std::memcpy(&file[kFxbHeaderSize + 4], &length, 4);
    return file;
}

// An automation file of 128 items stored in records of 719 bytes, the largest the 92,152 bytes
// of a part allow, with one output record.
FileBytes WideAutomationFile() {
    PrepareSeedModel(1);
    constexpr uint32_t kRecord = 719;
    const AutomationItem& item = *Automation_RowItem(0);
    FileBytes items(kAutomationItemMax * kRecord, 0);
    for (size_t i = 0; i < kAutomationItemMax; ++i) std::memcpy(&items[i * kRecord], &item, sizeof item);
    const AutomationOutput& output = Automation().outputs[0];
    TransferBuffer.Reset();
    TransferBuffer.AppendTag("autm", 0);
    TransferBuffer.AppendTag("au11", 2);
    TransferBuffer.AppendBytes("\x80\x00", 2); // 128 items
    TransferBuffer.AppendTag("au12", static_cast<int32_t>(items.size()));
    TransferBuffer.AppendBytes(items.data(), static_cast<int32_t>(items.size()));
    TransferBuffer.AppendTag("au21", 2);
    TransferBuffer.AppendBytes("\x01\x00", 2);
    TransferBuffer.AppendTag("au22", sizeof output);
    TransferBuffer.AppendBytes(&output, sizeof output);
    TransferBuffer.PatchInt32(4, TransferBuffer.size - 8);
    return TransferBuffer.Contents();
}

struct LongSeed {
    std::string target;
    std::string name;
    FileBytes (*make)();
    void (*load)(const char* path, ResultText& result);
    const char* text; // what the load reports: nothing, or the error text
};

void LoadProject(const char* path, ResultText& result) {
    LoadProjectFile(CurrentInstance(), path, result);
}
void LoadBank(const char* path, ResultText& result) {
    LoadBankFile(CurrentInstance(), path, result);
}
void LoadProgram(const char* path, ResultText& result) {
    LoadProgramFile(CurrentInstance(), path, result);
}

const LongSeed kLongSeeds[] = {
    {"project_file", "full-banks",
     [] {
         PrepareFullModel(3);
         return Saved(SaveProjectFile);
     },
     LoadProject, ""},
    {"fxb_file", "plain-bank-to-the-end", PlainBankFile, LoadBank, ""},
    {"fxb_file", "plain-bank-too-large", [] { return WithTail(PlainBankFile()); }, LoadBank,
     "error: file too large"},
    {"fxp_file", "mode1-too-large",
     [] {
         PrepareSeedModel(1);
         return WithTail(
             Saved([](const char* p, ResultText& r) { SaveProgramFile(CurrentInstance(), p, r); }));
     },
     LoadProgram, "error: file too large"},
    {"automation_file", "wide-records", [] { return WithTail(WideAutomationFile()); }, LoadAutomationFile,
     ""},
};

} // namespace

// Seeds of the file targets that fill the chunk buffer or pass it: libFuzzer grows its inputs
// slowly, and these take it at once to the reads at and past the buffer's end.
TEST(FileSeeds, LongSeedsLoadAsTheyShould) {
    for (const LongSeed& seed : kLongSeeds) {
        SCOPED_TRACE(seed.target + "/" + seed.name);
        const std::string path = kCorpus + seed.target + "/" + seed.name;
        if (std::getenv("KORVEL_WRITE_FILE_SEEDS")) WriteBytes(path, seed.make());
        const FileBytes bytes = ReadBytes(path);
        EXPECT_GE(bytes.size(), size_t(kChunkCapacity));
        StartFreshModel();
        ResultText result;
        seed.load(path.c_str(), result);
        EXPECT_STREQ(result.c_str(), seed.text);
    }
}
