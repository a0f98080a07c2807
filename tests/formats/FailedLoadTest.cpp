// A load that fails changes nothing and says so: damaged copies of every kind of file, loaded
// with the link on into a model unlike the one they were saved from, leave every model record
// byte for byte as it was, show their error text until it is replaced and send nothing to the
// unit. The intact files load and change the model.

#include "formats/FileCommands.h"
#include "model/AutomationState.h"
#include "model/ProgramOps.h"
#include "tests/formats/FileTestSupport.h"
#include "tests/support/DamagedFiles.h"
#include "tests/support/ModelRecords.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace {

constexpr int kCurrent = 3;        // the current instance of the model loaded into
constexpr int kCurrentProgram = 7; // and its current program

// A model of its own: the instances in the four operation modes by turns, their programs,
// lanes and names, the instance and meta-chain names, the tempo and the automation items all
// marked with `seed`, so that two seeds differ in every record a load reads.
void MakeModel(int seed) {
    StartFreshModel();
    for (int i = 0; i < kInstanceCount; ++i) {
        InstanceModel& inst = *GetInstance(i);
        const auto mode = static_cast<int8_t>((i + seed) % 4 + 1);
        inst.bank.bytes[kBankOperationMode] = mode;
        inst.opMode = mode;
        Bank_Initialize(inst, 0, 1);
        inst.bank.bytes[kBankMidiOutChannel] = static_cast<int8_t>((i + seed) % 16);
        for (int p = 0; p < kProgramCount; ++p) {
            std::snprintf(inst.programNames[p], kNameSize, "s%d i%d p%d", seed, i, p);
            inst.lanes[p].lane[5][p % kStepCount] = static_cast<int8_t>(seed + i);
        }
        std::snprintf(InstanceNameTable().names[i], kInstanceNameSize, "S%d I%d", seed, i);
    }
    std::snprintf(MetaChainNameTable().names[2], kNameSize, "Verse %d", seed);
    MetaChains().entries[2][1] = static_cast<int8_t>(seed);
    SystemSettingsBlock().element[4] = FloatAsWord(100.0f + static_cast<float>(seed));
    for (int n = 0; n <= seed; ++n) {
        AutomationItem item;
        item.used = 1;
        item.inNumber = static_cast<int8_t>(20 + 10 * seed + n);
        item.outType = kAutoOutCC;
        item.outNumber = static_cast<int8_t>(n + seed);
        Automation_AddLearnedItem(item);
    }
    SystemSettingsBlock().element[0] = IntAsWord(kCurrent);
    SetCurrentInstancePointer(kCurrent);
    Program_Select(CurrentInstance(), kCurrentProgram, 0);
}

// Every record a load may change, the automation tables whole.
ModelParts Records() {
    ModelParts parts = ModelRecords();
    AddModelPart(parts, "automation tables", Automation());
    AddModelPart(parts, "GUI settings", GuiSettingsBlock());
    return parts;
}

class FailedLoadTest : public ::testing::Test {
  protected:
    // Runs a load command with the dialog answering path.
    void Load(void (*command)(), const std::string& path) {
        dialogs.answers.push_back(path);
        status.entries.clear();
        link.sent.clear();
        command();
    }

    TempFolder folder;
    StatusLog status;
    ScriptedDialogs dialogs;
    FakeLink link;
};

TEST_F(FailedLoadTest, DamagedFilesOfEveryKindChangeNothingShowTheirErrorAndSendNothing) {
    // The intact files, saved from a model of their own.
    MakeModel(1);
    const IntactFiles intact = SaveIntactFiles(folder);

    MakeModel(2);
    const ModelParts before = Records();
    link.on = true;
    for (const auto& [kind, file] : intact) {
        for (const DamagedFile& copy : DamagedCopies(kind->kind, file, kCurrentProgram)) {
            SCOPED_TRACE(std::string(kind->name) + ", " + copy.what);
            WriteBytes(folder / "damaged", copy.bytes);
            Load(kind->load, folder / "damaged");
            EXPECT_EQ(ModelDifferences(Records(), before), "");
            ASSERT_EQ(status.entries.size(), 1u);
            EXPECT_EQ(status.Last().text.rfind(copy.text, 0), 0u) << status.Last().text;
            EXPECT_EQ(status.Last().timeoutMs, -1);
            EXPECT_TRUE(link.sent.empty());
        }
    }

    // The intact files load, change the model, say so and go on to the unit.
    const std::map<FileKind, std::string> done = {{FileKind::Project, "Loading project, done"},
                                                  {FileKind::Bank, "Bank of 128 programs loaded"},
                                                  {FileKind::Program, "Loaded into Program 8"},
                                                  {FileKind::Automation, ""}};
    for (const auto& [kind, file] : intact) {
        SCOPED_TRACE(kind->name);
        MakeModel(2);
        WriteBytes(folder / "intact", file);
        Load(kind->load, folder / "intact");
        EXPECT_NE(ModelDifferences(Records(), before), "");
        EXPECT_EQ(status.entries.empty() ? std::string() : status.Last().text, done.at(kind->kind));
        EXPECT_EQ(link.sent.size(), 1u);
    }
}

} // namespace
