#include "formats/FileCommands.h"

#include "formats/FileDialogs.h"
#include "formats/FileTransfers.h"
#include "formats/PresetFile.h"
#include "formats/ProjectFile.h"
#include "formats/ResultText.h"
#include "model/EditorHooks.h"
#include "model/GlobalState.h"
#include "model/InstanceOps.h"
#include "model/LinkHooks.h"
#include "model/ParamChange.h"

#include <optional>

namespace {

constexpr int kStatusTimedMs = 2000;
constexpr int kStatusStays = -1;

// One file command: its dialog, its operation and what follows.
struct FileCommand {
    bool save = false;            // a save dialog (else open)
    const char* extension = "";   // "bap", "baa", "fxb", "fxp"
    const char* defaultName = ""; // offered by a save dialog; nullptr: the current program's name
    bool writesSettings = false;  // the settings file is written with the new last path
    void (*run)(InstanceModel& instance, const char* path, ResultText& result) = nullptr;
    const char* successFormat = nullptr;                          // shown for 2000 ms after success
    int (*successValue)(const InstanceModel& instance) = nullptr; // the number in the success text
    void (FileTransfers::*send)() = nullptr;                      // after a load while the link is not off
};

void RunProjectLoad(InstanceModel& instance, const char* path, ResultText& result) {
    LoadProjectFile(instance, path, result);
}
void RunProjectSave(InstanceModel&, const char* path, ResultText& result) {
    SaveProjectFile(path, result);
}
void RunAutomationLoad(InstanceModel&, const char* path, ResultText& result) {
    LoadAutomationFile(path, result);
}
// Program 0 becomes current, with the records that go with it, as the first step of the load.
void RunBankLoad(InstanceModel& instance, const char* path, ResultText& result) {
    LoadBankFile(instance, path, result, true);
}
void RunAutomationSave(InstanceModel&, const char* path, ResultText& result) {
    SaveAutomationFile(path, result);
}
// An FXP file of another form loads nothing: that is no success.
void RunProgramLoad(InstanceModel& instance, const char* path, ResultText& result) {
    if (!LoadProgramFile(instance, path, result) && result.Empty())
        result.Set("error: invalid FXP header (FPCh)");
}

int ProgramCount(const InstanceModel& instance) {
    return instance.Bank(kBankNumPrograms) + 8;
}
int ProgramNumber(const InstanceModel& instance) {
    return instance.currentProgram + 1;
}

const FileCommand kLoadProject = {
    .extension = "bap", .run = RunProjectLoad, .send = &FileTransfers::SendProject};
const FileCommand kSaveProject = {
    .save = true, .extension = "bap", .defaultName = "Korvel_Project", .run = RunProjectSave};
const FileCommand kLoadAutomation = {
    .extension = "baa", .run = RunAutomationLoad, .send = &FileTransfers::SendAutomation};
const FileCommand kSaveAutomation = {
    .save = true, .extension = "baa", .defaultName = "Korvel_Automation", .run = RunAutomationSave};
const FileCommand kLoadBank = {.extension = "fxb",
                               .writesSettings = true,
                               .run = RunBankLoad,
                               .successFormat = "Bank of %d programs loaded",
                               .successValue = ProgramCount,
                               .send = &FileTransfers::SendBank};
const FileCommand kSaveBank = {.save = true,
                               .extension = "fxb",
                               .defaultName = "Korvel_Bank",
                               .writesSettings = true,
                               .run = SaveBankFile};
const FileCommand kLoadProgram = {.extension = "fxp",
                                  .writesSettings = true,
                                  .run = RunProgramLoad,
                                  .successFormat = "Loaded into Program %d",
                                  .successValue = ProgramNumber,
                                  .send = &FileTransfers::SendProgram};
const FileCommand kSaveProgram = {
    .save = true, .extension = "fxp", .defaultName = nullptr, .writesSettings = true, .run = SaveProgramFile};

// Where the dialog starts: the folder of the last path chosen, else the user's home folder.
std::string StartFolder() {
    const std::string last = Dialogs().LastPath();
    const size_t slash = last.rfind('/');
    if (slash != std::string::npos) return last.substr(0, slash + 1);
    return Dialogs().HomeFolder();
}

void Run(const FileCommand& command) {
    InstanceModel& instance = CurrentInstance();
    const std::string folder = StartFolder();
    const std::string name = command.defaultName
                                 ? command.defaultName
                                 : SuggestedFileName(instance.programNames[instance.CurrentProgramIndex()]);
    const std::optional<std::string> path = command.save
                                                ? Dialogs().PromptSave(folder, name, command.extension)
                                                : Dialogs().PromptOpen(folder, command.extension);
    if (!path || path->empty()) return;
    if (Transfers().Busy()) {
        Editor().ShowStatus("error: USB Link transfer running", kStatusStays);
        return;
    }

    ResultText result;
    command.run(instance, path->c_str(), result);
    Dialogs().SetLastPath(*path);
    if (command.writesSettings) Dialogs().WriteSettings();
    // A load that failed changed nothing, so nothing goes to the unit and its text stays.
    if (!result.Empty()) {
        Editor().ShowStatus(result.c_str(), kStatusStays);
        return;
    }
    if (command.successFormat) {
        result.Format(command.successFormat, command.successValue(CurrentInstance()));
        Editor().ShowStatus(result.c_str(), kStatusTimedMs);
    }
    if (command.send && !Link().IsOff()) (Transfers().*command.send)();
}

} // namespace

void LoadProjectCmd() {
    ClearBankStash();
    Run(kLoadProject);
}

void SaveProjectCmd() {
    Run(kSaveProject);
}

void LoadAutomationCmd() {
    ClearBankStash();
    Run(kLoadAutomation);
}

void SaveAutomationCmd() {
    Run(kSaveAutomation);
}

void LoadBankCmd() {
    ClearBankStash();
    Run(kLoadBank);
}

void SaveBankCmd() {
    Run(kSaveBank);
}

void LoadProgramCmd() {
    Run(kLoadProgram);
}

void SaveProgramCmd() {
    Run(kSaveProgram);
}

void Bank_InitializeCmd(int instance) {
    ClearBankStash();
    if (InstanceModel* record = GetInstance(instance))
        Bank_Initialize(*record, kChangeRefresh | kChangeStatus, 1);
}

std::string SuggestedFileName(const char* name) {
    std::string text = name ? name : "";
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || byte < 0x20 || byte == 0x7F) c = '_';
    }
    if (text == "." || text == "..") text.clear();
    return text;
}
