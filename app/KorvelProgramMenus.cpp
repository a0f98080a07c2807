// The main object: the program menu with its commands and the step shuffle, and the program
// chooser.

#include "app/Korvel.h"

#include "app/MenuItems.h"
#include "app/ProgramRandom.h"
#include "formats/FileCommands.h"
#include "link/UnitLink.h"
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

// The program menu's entries that are no edits.
enum ProgramMenuEntry : MenuCommand { kProgramLoad = 0, kProgramSave = 1, kProgramShuffle = 10 };

} // namespace

void Korvel::DoProgramMenuCommand(MenuCommand command) {
    if (command == kProgramLoad) return LoadProgramCmd();
    if (command == kProgramSave) return SaveProgramCmd();
    if (command == kProgramShuffle) return ShuffleSteps();
    RunMenuEdit(kProgramSlots, PopupMenuEdit(command));
}

void Korvel::ShowProgramMenu(IRECT* rect) {
    PopupMenu menu;
    AddProgramEntries(menu, true);
    if (PopUp(menu, rect)) DoProgramMenuCommand(menu.chosenIndex);
}

namespace {

// A step shuffle makes a quarter of the steps swaps.
constexpr int kStepsPerSwap = 4;

} // namespace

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
