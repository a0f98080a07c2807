/*
 * Runs the save, load and initialize commands from end to end on real files in a temporary folder,
 * and checks what the user, the disk, the model and the link would each see. A test fills the
 * global model, then Run queues the dialog's answer and calls one command. The results are read
 * from the status log, the recorded prompts, the list of transfers sent and the bytes on disk.
 * Round trips compare whole files, while refused loads compare model snapshots taken before and
 * after. The model and TransferBuffer are shared by all tests, so each fixture test starts from a
 * fresh model.
 */
#include "formats/FileCommands.h"
#include "formats/BankChunk.h"
#include "formats/PresetFile.h"
#include "formats/ProjectChunk.h"
#include "model/AutomationState.h"
#include "model/ParamAccess.h"
#include "model/ProgramOps.h"
#include "tests/formats/FileTestSupport.h"
#include "tests/support/ModelRecords.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

// Each mode from 1 to 4 occurs twice, so one project file covers them all.
constexpr int kModes[kInstanceCount] = {1, 2, 3, 4, 1, 3, 4, 2};

// Eight banks in the given modes, each with something of its own, plus settings, names and an
// automation item.
void PrepareProject(int programCount = 128) {
    StartFreshModel();
    for (int i = 0; i < kInstanceCount; ++i) {
        InstanceModel& inst = *GetInstance(i);
        // The mode is held both in the instance and in the bank's bytes, and the two must agree.
        inst.opMode = static_cast<int8_t>(kModes[i]);
        inst.bank.bytes[kBankOperationMode] = static_cast<int8_t>(kModes[i]);
        Bank_Initialize(inst, 0, 1);
        // The byte holds the count less 8, which lets 128 programs fit a signed byte: 128 is
        // stored as 120, 64 as 56.
        inst.bank.bytes[kBankNumPrograms] = static_cast<int8_t>(programCount - 8);
        inst.bank.bytes[kBankMidiOutChannel] = static_cast<int8_t>(i);
        // The name goes into slot i of instance i, so a bank loaded into the wrong instance shows
        // up by its name.
        std::snprintf(inst.programNames[i], kNameSize, "Song part %d", i);
        inst.lanes[1].lane[5][i] = static_cast<int8_t>(40 + i);
    }
    SystemSettingsBlock().element[4] = FloatAsWord(133.0f);
    SystemSettingsBlock().element[21] = IntAsWord(8); // LoadedInstances, as after start-up
    std::strcpy(InstanceNameTable().names[2], "Drums");
    AutomationItem item;
    item.used = 1;
    item.inNumber = 74;
    item.outType = kAutoOutCC;
    item.outNumber = 10;
    SetItemCaption(item, "Filter");
    Automation_AddLearnedItem(item);
}

// Everything a load may change, to see that a refused load changed nothing.
ModelParts ModelSnapshot() {
    ModelParts parts = ModelRecords();
    AddModelPart(parts, "automation tables", Automation());
    return parts;
}

// Copies the contents out, because the next Reset of the shared buffer gives its storage to
// another chunk.
FileBytes ChunkBytes(const ChunkBuffer& buffer) {
    return FileBytes(buffer.data, buffer.data + buffer.size);
}

class FileCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override { StartFreshModel(); }

    // Runs a command with the dialog answering path (or cancelling with nullopt).
    void Run(void (*command)(), const std::optional<std::string>& path) {
        // One answer is queued per call, and a command that never opens the dialog leaves its
        // answer for the next one. Only the status log is cleared here: prompts, settingsWrites
        // and link.sent add up over several calls. Last() needs an entry, so it may be used only
        // after a command that showed a text.
        dialogs.answers.push_back(path);
        status.entries.clear();
        command();
    }

    TempFolder folder;
    StatusLog status;
    ScriptedDialogs dialogs;
    FakeLink link;
};

} // namespace

TEST_F(FileCommandsTest, ProjectSurvivesSaveLoadSaveWithItsProgressTexts) {
    PrepareProject();
    Run(SaveProjectCmd, folder / "song.bap");
    // One text per bank from 20% to 90%, then 95% before the closing text, which makes ten entries
    // in all.
    const std::vector<std::string> saving = {
        "Saving project: 20%", "Saving project: 30%", "Saving project: 40%",
        "Saving project: 50%", "Saving project: 60%", "Saving project: 70%",
        "Saving project: 80%", "Saving project: 90%", "Saving project: 95%"};
    // An assertion rather than an expectation, since the loop below indexes the entries.
    ASSERT_EQ(status.entries.size(), saving.size() + 1);
    for (size_t i = 0; i < saving.size(); ++i) {
        EXPECT_EQ(status.entries[i].text, saving[i]);
        EXPECT_EQ(status.entries[i].timeoutMs, -1);
    }
    EXPECT_EQ(status.Last().text, "Saving project: Done");
    EXPECT_EQ(status.Last().timeoutMs, 2000);
    EXPECT_EQ(dialogs.prompts.back().name, "Korvel_Project");
    EXPECT_EQ(dialogs.prompts.back().extension, "bap");
    EXPECT_EQ(dialogs.lastPath, folder / "song.bap");
    // A project save remembers the path but does not write the settings, unlike the bank and
    // program saves.
    EXPECT_EQ(dialogs.settingsWrites, 0);
    const FileBytes saved = ReadBytes(folder / "song.bap");
    EXPECT_EQ(saved.size() % 4, 0u);

    StartFreshModel();
    // The stash marker and LoadedInstances get values that differ from those expected after the
    // load, so the checks below prove that the load set them.
    OperationModeStash().instance = 4;
    SystemSettingsBlock().element[21] = IntAsWord(1); // LoadedInstances
    Run(LoadProjectCmd, folder / "song.bap");
    for (int i = 0; i < kInstanceCount; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "Loading project, %02d%%", 20 + 10 * i);
        EXPECT_EQ(status.entries[static_cast<size_t>(i)].text, text);
        EXPECT_EQ(GetInstance(i)->opMode, kModes[i]);
    }
    EXPECT_EQ(status.Last().text, "Loading project, done");
    EXPECT_EQ(status.Last().timeoutMs, 2000);
    EXPECT_EQ(OperationModeStash().instance, -1);
    EXPECT_EQ(WordAsInt(SystemSettingsBlock().element[21]), 8);
    EXPECT_TRUE(link.sent.empty()); // the link is off
    EXPECT_STREQ(InstanceNameTable().names[2], "Drums");

    // Saving again must give the same bytes, which covers the fields that are not checked one by
    // one.
    Run(SaveProjectCmd, folder / "again.bap");
    EXPECT_EQ(ReadBytes(folder / "again.bap"), saved);

    link.on = true;
    Run(LoadProjectCmd, folder / "song.bap");
    EXPECT_EQ(link.sent, std::vector<std::string>{"project"});
}

TEST_F(FileCommandsTest, ProjectLoadSkipsPaddingAndGivesEveryBankTheLargestCount) {
    // Banks of 16, 64 and 128 programs, each preceded by 0 to 3 padding bytes whatever its length.
    PrepareProject();
    // The largest count, 128, is in the middle, so banks before and after it must be raised too.
    const int counts[kInstanceCount] = {16, 64, 16, 128, 64, 16, 16, 64};
    FileBytes file;
    SystemSettingsBlock().element[0] = IntAsWord(3); // the file makes instance 3 current
    // The settings are part of the header chunks, so the current instance has to be set before
    // this point.
    TransferBuffer.Reset();
    Project_GetHeaderChunks(TransferBuffer);
    file = ChunkBytes(TransferBuffer);
    for (int i = 0; i < kInstanceCount; ++i) {
        InstanceModel& inst = *GetInstance(i);
        inst.bank.bytes[kBankNumPrograms] = static_cast<int8_t>(counts[i] - 8);
        // Bank 5 gets one zero byte and bank 7 gets three, so a reader that works out the padding
        // from lengths or offsets would miss the tags.
        file.insert(file.end(), static_cast<size_t>(i % 4), 0);
        TransferBuffer.Reset();
        Bank_GetChunk(inst, TransferBuffer, true);
        const FileBytes bank = ChunkBytes(TransferBuffer);
        file.insert(file.end(), bank.begin(), bank.end());
    }
    WriteBytes(folder / "padded.bap", file);
    StartFreshModel();
    // Starts away from instance 3, so that ending there shows the load moved the pointer.
    SetCurrentInstancePointer(6);
    Run(LoadProjectCmd, folder / "padded.bap");
    EXPECT_EQ(status.Last().text, "Loading project, done");
    for (int i = 0; i < kInstanceCount; ++i) EXPECT_EQ(GetInstance(i)->ProgramCount(), 128) << i;
    EXPECT_EQ(WordAsInt(SystemSettingsBlock().element[2]), 128);
    EXPECT_EQ(&CurrentInstance(), GetInstance(3));
    EXPECT_STREQ(GetInstance(3)->programNames[3], "Song part 3");
}

TEST_F(FileCommandsTest, RefusedProjectFilesChangeNothingAndTheirTextStays) {
    PrepareProject();
    Run(SaveProjectCmd, folder / "good.bap");
    const FileBytes good = ReadBytes(folder / "good.bap");
    {
        InstanceModel& inst = *GetInstance(0);
        ResultText ignored;
        SaveBankFile(inst, (folder / "bank.fxb").c_str(), ignored);
    }
    // Where each bank chunk starts in the good file.
    std::vector<size_t> banks;
    // Goes byte by byte because padding may precede a bank. Exactly eight hits also rule out a
    // chance match inside a bank's data, which would spoil the cuts below.
    for (size_t p = 1159; p + 4 <= good.size(); ++p)
        if (std::memcmp(&good[p], "bbnk", 4) == 0) banks.push_back(p);
    ASSERT_EQ(banks.size(), 8u);

    struct Case {
        const char* what;
        FileBytes bytes;
        std::string text;
    };
    FileBytes garbage = good;
    // Overwrites the third bank's tag and the four bytes after it, leaving the two banks before it
    // valid.
    std::memcpy(&garbage[banks[2]], "junkjunk", 8);
    FileBytes noSettings = good;
    // Offset 8 is just past the outer tag and its length, where the settings chunk's tag stands.
    std::memcpy(&noSettings[8], "gsyz", 4);
    // The messages count instances from 1: a cut at banks[4] keeps banks 0 to 3, so instance 5 is
    // the first one missing. The cut 40 bytes before banks[1] is longer than any padding, so it
    // takes away data of the first bank itself.
    const std::vector<Case> cases = {
        {"a bank file", ReadBytes(folder / "bank.fxb"), "error: prj1 chunk expected"},
        {"shorter than a head", FileBytes(good.begin(), good.begin() + 5), "error: prj1 chunk expected"},
        {"common part only", FileBytes(good.begin(), good.begin() + static_cast<long>(banks[0])),
         "error: no bbnk chunk for inst. 1"},
        {"ends after four banks", FileBytes(good.begin(), good.begin() + static_cast<long>(banks[4])),
         "error: no bbnk chunk for inst. 5"},
        {"ends inside the first bank",
         FileBytes(good.begin(), good.begin() + static_cast<long>(banks[1] - 40)),
         "error: fread(), missing bytes "},
        {"not a bank chunk", garbage, "error: bbnk chunk expected"},
        {"no settings chunk", noSettings, "error: gsys chunk expected"},
    };
    link.on = true;
    StartFreshModel();
    // Taken once for all cases, so a change left behind by one refused load also fails the cases
    // after it.
    const ModelParts before = ModelSnapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(folder / "bad.bap", c.bytes);
        link.sent.clear();
        Run(LoadProjectCmd, folder / "bad.bap");
        ASSERT_FALSE(status.entries.empty());
        // rfind from position 0 tests for a prefix, as a message may go on with details after the
        // expected text.
        EXPECT_EQ(status.Last().text.rfind(c.text, 0), 0u) << status.Last().text;
        EXPECT_EQ(status.Last().timeoutMs, -1);
        EXPECT_EQ(ModelDifferences(ModelSnapshot(), before), "");
        EXPECT_TRUE(link.sent.empty()); // nothing changed, so nothing goes to the unit
    }
    // The path is the folder itself with a slash at its end, which has to be reported as a failed
    // open.
    Run(LoadProjectCmd, folder.operator/(""));
    EXPECT_EQ(status.Last().text, "error: fopen()");
}

TEST_F(FileCommandsTest, FailedSavesKeepTheOldFileAndNeverReportDone) {
    PrepareProject();
    const FileBytes old(64, 'x');
    WriteBytes(folder / "old.bap", old);
    WriteBytes(folder / "plain", old);
    // "plain" is a file, so no path below it can be opened, not even by root.
    for (void (*command)() : {SaveProjectCmd, SaveAutomationCmd, SaveBankCmd, SaveProgramCmd}) {
        Run(command, folder / "plain/into-a-file");
        EXPECT_EQ(status.Last().text, "error: fopen()");
        EXPECT_EQ(status.Last().timeoutMs, -1);
    }
    {
        // The limit holds for the whole process, so the block ends it before anything else is
        // written.
        FileSizeLimit limit(4000); // the disk fills up while the banks are written
        Run(SaveProjectCmd, folder / "old.bap");
    }
    // Buffered output may fail at the write or only at the flush or close, so just the start of
    // the text is fixed.
    EXPECT_EQ(status.Last().text.rfind("error: f", 0), 0u) << status.Last().text;
    EXPECT_FALSE(status.Shown("Saving project: Done"));
    // The old bytes survive only if the save leaves the target alone until the new contents are
    // complete.
    EXPECT_EQ(ReadBytes(folder / "old.bap"), old);
    EXPECT_EQ(ReadBytes(folder / "plain"), old);
}

TEST_F(FileCommandsTest, AutomationFilesSaveAndLoad) {
    PrepareProject();
    Run(SaveAutomationCmd, folder / "knobs.baa");
    EXPECT_TRUE(status.entries.empty()); // no success text
    EXPECT_EQ(dialogs.prompts.back().name, "Korvel_Automation");
    const FileBytes saved = ReadBytes(folder / "knobs.baa");
    // Five chunk heads of 8 bytes and two counts of 2 bytes make 44; the single item and its
    // output record make up the other 64, for 108 bytes in all.
    EXPECT_EQ(saved.size(), 44u + 54 + 10);

    Automation_ResetTables();
    link.on = true;
    OperationModeStash().instance = 2;
    Run(LoadAutomationCmd, folder / "knobs.baa");
    EXPECT_TRUE(status.entries.empty());
    EXPECT_EQ(Automation_RowCount(), 1);
    EXPECT_EQ(OperationModeStash().instance, -1);
    EXPECT_EQ(link.sent, std::vector<std::string>{"automation"});
    Run(SaveAutomationCmd, folder / "again.baa");
    EXPECT_EQ(ReadBytes(folder / "again.baa"), saved);

    // Another kind of file, and a save with nothing to save.
    WriteBytes(folder / "other.baa", FileBytes{'p', 'r', 'j', '1', 4, 0, 0, 0, 1, 2, 3, 4});
    Run(LoadAutomationCmd, folder / "other.baa");
    EXPECT_EQ(status.Last().text, "error: autm chunk expected");
    EXPECT_EQ(Automation_RowCount(), 1);
    Automation_ResetTables();
    Run(SaveAutomationCmd, folder / "knobs.baa");
    EXPECT_EQ(status.Last().text, "No automation, nothing to save");
    EXPECT_EQ(status.Last().timeoutMs, -1);
    // A save without items must not replace an earlier file with an empty one.
    EXPECT_EQ(ReadBytes(folder / "knobs.baa"), saved);
}

TEST_F(FileCommandsTest, BankCommandsReportTheCountAndWriteTheSettings) {
    PrepareProject(64);
    InstanceModel& inst = CurrentInstance();
    Run(SaveBankCmd, folder / "bank.fxb");
    EXPECT_TRUE(status.entries.empty());
    EXPECT_EQ(dialogs.prompts.back().name, "Korvel_Bank");
    EXPECT_EQ(dialogs.settingsWrites, 1);
    EXPECT_EQ(dialogs.lastPath, folder / "bank.fxb");

    Program_Select(inst, 9, 0);
    OperationModeStash().instance = 0;
    Run(LoadBankCmd, folder / "bank.fxb");
    // The text gives the count of the loaded bank, here 64 rather than the default 128.
    EXPECT_EQ(status.Last().text, "Bank of 64 programs loaded");
    EXPECT_EQ(status.Last().timeoutMs, 2000);
    EXPECT_EQ(dialogs.settingsWrites, 2);
    EXPECT_EQ(dialogs.prompts.back().folder, folder / ""); // the folder of the last path

    // Cancelled or failed: only the stash marker has changed; the current program stays.
    link.on = true;
    WriteBytes(folder / "broken.fxb", FileBytes(200, 'z'));
    // The broken file comes last, because the error text checked after the loop is that of the
    // final run.
    for (const std::optional<std::string>& path :
         {std::optional<std::string>(), std::optional(folder / "broken.fxb")}) {
        Program_Select(inst, 9, 0);
        OperationModeStash().instance = 0;
        // The snapshot does not cover the stash marker: it goes from 0 to -1 here and still no
        // difference is expected.
        const ModelParts before = ModelSnapshot();
        Run(LoadBankCmd, path);
        EXPECT_EQ(OperationModeStash().instance, -1);
        EXPECT_EQ(ModelDifferences(ModelSnapshot(), before), "");
        EXPECT_TRUE(link.sent.empty());
    }
    EXPECT_EQ(status.Last().text, "error: invalid FXB header");
    EXPECT_EQ(status.Last().timeoutMs, -1);

    // A bank that loads goes on to the unit.
    Run(LoadBankCmd, folder / "bank.fxb");
    EXPECT_EQ(link.sent, std::vector<std::string>{"bank"});
}

TEST_F(FileCommandsTest, ProgramCommandsNameTheProgramAndItsFile) {
    PrepareProject();
    InstanceModel& inst = CurrentInstance();
    Program_Select(inst, 5, 0);
    // The slashes and the control character each become an underscore in the suggested file name,
    // while the dots stay. The program file keeps the name unchanged, as the load below shows.
    Program_SetName(inst, 5, "../Lead/line\x01");
    Run(SaveProgramCmd, folder / "lead.fxp");
    EXPECT_EQ(dialogs.prompts.back().name, ".._Lead_line_");
    EXPECT_EQ(dialogs.prompts.back().folder, "/home/player/"); // no file was chosen before
    EXPECT_EQ(dialogs.settingsWrites, 1);

    // The save stored its path, so it is cleared to make the load prompt fall back to the home
    // folder as well.
    dialogs.lastPath.clear();
    // Program index 2 is shown to the user as Program 3.
    Program_Select(inst, 2, 0);
    Run(LoadProgramCmd, folder / "lead.fxp");
    EXPECT_EQ(dialogs.prompts.back().folder, "/home/player/");
    EXPECT_EQ(status.Last().text, "Loaded into Program 3");
    EXPECT_EQ(status.Last().timeoutMs, 2000);
    EXPECT_STREQ(inst.programNames[2], "../Lead/line\x01");

    // A preset of another form loads nothing, and says so.
    FileBytes other = ReadBytes(folder / "lead.fxp");
    // The four bytes at offset 8 tell the preset's form; the rest of the file stays valid, so the
    // refusal rests on them alone.
    std::memcpy(&other[8], "FxCk", 4);
    WriteBytes(folder / "params.fxp", other);
    link.on = true;
    Run(LoadProgramCmd, folder / "params.fxp");
    EXPECT_EQ(status.Last().text, "error: invalid FXP header (FPCh)");
    EXPECT_TRUE(link.sent.empty());
}

TEST_F(FileCommandsTest, NoFileIsTouchedWhileATransferHoldsTheBuffer) {
    PrepareProject();
    link.busy = true;
    Run(SaveBankCmd, folder / "bank.fxb");
    EXPECT_EQ(status.Last().text, "error: USB Link transfer running");
    // ReadBytes returns nothing for a file that cannot be opened, so this holds when no file was
    // created.
    EXPECT_TRUE(ReadBytes(folder / "bank.fxb").empty());
    EXPECT_TRUE(dialogs.lastPath.empty());
}

TEST_F(FileCommandsTest, BankInitializeForgetsTheStash) {
    PrepareProject();
    OperationModeStash().instance = 2;
    // The command takes an index from 0, while its text counts from 1: index 2 is reported as i3.
    // The name set by PrepareProject in slot 2 gives way to the default one.
    Bank_InitializeCmd(2);
    EXPECT_EQ(OperationModeStash().instance, -1);
    EXPECT_EQ(status.Last().text, "Bank at Instance i3 was initialized");
    EXPECT_STREQ(GetInstance(2)->programNames[2], "Program 03");
    Bank_InitializeCmd(8); // no such instance
}

// Needs no fixture, since only a string goes in and comes out.
TEST(SuggestedFileName, IsSafeForAFileName) {
    struct Case {
        const char* name;
        const char* suggested;
    };
    // "." and ".." name folders, so they give an empty suggestion, as do an empty and a null name;
    // "..." is an ordinary file name and stays. Tab and delete are replaced like the slash.
    for (const Case& c : {Case{"Fat bass", "Fat bass"}, Case{"a/b", "a_b"}, Case{"tab\there", "tab_here"},
                          Case{"del\x7f", "del_"}, Case{".", ""}, Case{"..", ""}, Case{"...", "..."},
                          Case{"", ""}, Case{nullptr, ""}})
        EXPECT_EQ(SuggestedFileName(c.name), c.suggested) << (c.name ? c.name : "(null)");
}
