// The main object: the program menu with its commands and the step shuffle, and the program
// chooser.

#include "app/Korvel.h"

#include "app/MenuItems.h"
#include "app/ProgramRandom.h"
#include "formats/FileCommands.h"
#include "link/LinkCommand.h"
#include "link/UnitLink.h"
#include "model/EditOps.h"
#include "model/OpsSupport.h"
#include "model/ParamAccess.h"
#include "model/ParamChange.h"
#include "model/PlayState.h"
#include "model/ProgramOps.h"

#include <algorithm>
#include <cstdio>
#include <string>

// ---- program menu

namespace {

constexpr const char* kProgramItems[] = {"Load from file (*.fxp)",
                                         "Save to file (*.fxp)",
                                         nullptr,
                                         "Copy ... ",
                                         "Paste",
                                         "Duplicate",
                                         "Insert initial",
                                         "Delete",
                                         nullptr,
                                         "Initialize",
                                         "Shuffle steps",
                                         "Clone till the last"};
constexpr MenuCommand kProgramLoad = 0;
constexpr MenuCommand kProgramSave = 1;
constexpr MenuCommand kProgramShuffle = 10;

// The edits that take flags: refresh and a status message.
constexpr int kMenuEditFlags = kChangeRefresh | kChangeStatus;
// A step shuffle makes a quarter of the steps swaps.
constexpr int kStepsPerSwap = 4;

// An edit of the current program and the command after it.
struct ProgramEdit {
    MenuCommand item;
    void (*run)(InstanceModel& instance, int program);
    uint8_t command;
    bool sendsImage; // the clipboard image instead of {program, instance}
};

const ProgramEdit kProgramEdits[] = {
    {3, [](InstanceModel& m, int p) { Program_CopyCmd(p, m.instanceNumber); }, kCmdProgramCopy, true},
    {4, [](InstanceModel& m, int p) { Program_PasteCmd(p, m.instanceNumber); }, kCmdProgramPaste, false},
    {5, [](InstanceModel& m, int p) { Program_DuplicateCmd(p, m.instanceNumber); }, kCmdProgramDuplicate,
     false},
    {6, [](InstanceModel& m, int p) { Program_InsertInitial(m, p, kMenuEditFlags); }, kCmdProgramInsert,
     false},
    {7, [](InstanceModel& m, int p) { Program_DeleteCmd(p, m.instanceNumber); }, kCmdProgramDelete, false},
    {9, [](InstanceModel& m, int p) { Program_Initialize(m, p, 0, kMenuEditFlags); }, kCmdProgramInitialize,
     false},
    {11, [](InstanceModel& m, int p) { Program_CloneCmd(p, m.instanceNumber); }, kCmdProgramClone, false},
};

} // namespace

void Korvel::ShowProgramMenu(IRECT* rect) {
    PopupMenu menu;
    AddMenuItems(menu, kProgramItems);
    if (PopUp(menu, rect)) DoProgramMenuCommand(menu.chosenIndex);
}

void Korvel::DoProgramMenuCommand(MenuCommand command) {
    InstanceModel& model = Current();
    const int program = model.currentProgram;
    if (command == kProgramLoad) return LoadProgramCmd();
    if (command == kProgramSave) return SaveProgramCmd();
    if (command == kProgramShuffle) return ShuffleSteps();
    for (const ProgramEdit& edit : kProgramEdits) {
        if (edit.item != command) continue;
        edit.run(model, program);
        const uint8_t payload[2] = {uint8_t(program), uint8_t(model.instanceNumber)};
        SendEditMessage(edit.command, edit.sendsImage, payload);
        return;
    }
}

// A quarter of the steps in use swap places with steps drawn at random; the whole program then
// goes to the unit.
void Korvel::ShuffleSteps() {
    InstanceModel& model = Current();
    const int steps = CurrentSteps(model);
    auto draw = [this] { return drawRandom ? drawRandom() : TheProgramRandom().Next(); };
    for (int i = 0; i < steps / kStepsPerSwap; ++i) {
        const uint32_t first = draw();
        const uint32_t second = draw();
        Program_SwapSteps(model, int(first % uint32_t(steps)), int(second % uint32_t(steps)), 0);
    }
    RefreshChangedSteps(model, model.currentProgram, kAllLanes);
    if (!GetLink().IsOff()) GetLink().Transfers().Link_SendProgram();
}

// ---- program chooser

namespace {

constexpr int kGroupSize = 16;
constexpr int kProgramGroups = kProgramCount / kGroupSize;
constexpr const char* kNoProgramItem = "- no program -";
// Selecting from the chooser button: refresh and send.
constexpr int kChooserFlags = kChangeRefresh | kChangeSend;
// A slot set to the current program: refresh, info line, send.
constexpr int kSlotFlags = kChangeRefresh | kChangeInfo | kChangeSend;

std::string Formatted(const char* format, int a, int b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

} // namespace

int Korvel::ShowProgramChooserMenu(IRECT* rect, int param, bool select) {
    InstanceModel& model = Current();
    const int shown = GetParamValue(model, param, model.currentProgram, true);
    const bool slot = param >= kParamChainProg1 && param <= kParamChainProg8;
    PopupMenu menu;
    PopupMenu groups[kProgramGroups];
    int setToCurrentItem = -1;
    if (!select) AddMenuItem(menu, kNoProgramItem, shown == kChoseNoProgram);
    if (slot) {
        setToCurrentItem = PopupMenu_ItemCount(menu);
        AddMenuItem(menu, Formatted("=> Set step to prog. %i", model.currentProgram + 1));
    }
    PopupMenu_AddSeparator(menu);
    const int count = model.ProgramCount();
    for (int g = 0; g * kGroupSize < count; ++g) {
        const int first = g * kGroupSize;
        const int last = std::min(first + kGroupSize, count) - 1;
        PopupMenuItem* entry = PopupMenu_AddSubmenu(
            menu, Formatted("Program %03d .. %03d", first + 1, first + kGroupSize).c_str(), &groups[g]);
        if (shown >= first && shown < first + kGroupSize) CheckMenuItem(entry);
        for (int program = first; program <= last; ++program)
            AddMenuItem(groups[g], Formatted("P%03d: ", program + 1) + GetProgramName(program),
                        program == shown);
    }
    PopUp(menu, rect);

    int result = kChoseNothing;
    if (!select && menu.chosenIndex == 0) {
        result = kChoseNoProgram;
    } else if (slot && menu.chosenIndex == setToCurrentItem) {
        StoreParam(model, param, model.currentProgram, kSlotFlags);
    } else {
        for (int g = 0; g < kProgramGroups; ++g)
            if (groups[g].chosenIndex >= 0) result = g * kGroupSize + groups[g].chosenIndex;
    }
    if (!select || result < 0) return result;
    // A program chosen outside the program sequence stops the chain that plays.
    if (!slot && model.playingChain >= 0) {
        SetParamValue(model, kParamCurrentChain, model.currentProgram, -1, true);
        SetParamValue(model, kParamChainVariation, model.currentProgram, -1, true);
        Chain_Select(model, false, MenuFlags(kChooserFlags));
        if (!GetLink().IsOff()) {
            GetLink().SendParamToUnit(model.instanceNumber, kParamCurrentChain);
            GetLink().SendParamToUnit(model.instanceNumber, kParamChainVariation);
        }
    }
    Program_Select(model, result, MenuFlags(kChooserFlags));
    return result;
}
