// The seed corpora of the file fuzz targets are files made by the program's own writers. This
// test checks that the committed seeds still load cleanly; run it with KORVEL_WRITE_FILE_SEEDS=1
// to write them anew into fuzz/corpus/.

#include "formats/FileCommands.h"
#include "formats/PresetFile.h"
#include "formats/ProjectFile.h"
#include "model/AutomationState.h"
#include "tests/formats/FileTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
