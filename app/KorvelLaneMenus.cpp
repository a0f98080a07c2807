// The main object: the drum lane menu and the drum lane solo menu of the drum sequencer, the
// step lane menu of the matrix editor, and the instance solo menu.
//
// Sections:
//   drum lane menu
//   drum lane solo menu
//   step lane menu
//   instance solo menu

#include "app/Korvel.h"

#include "app/MenuItems.h"
#include "link/UnitLink.h"
#include "model/EditOps.h"
#include "model/GlobalState.h"
#include "model/LinkCommand.h"
#include "model/OpsSupport.h"
#include "model/ParamAccess.h"
#include "model/ParamChange.h"
#include "model/ParamTable.h"
#include "model/ParamText.h"
#include "model/ProgramOps.h"
#include "model/StepLaneOps.h"

#include <cstdio>
#include <optional>
#include <span>
#include <string>

namespace {

// A value chosen from a menu: refresh, info line, send.
constexpr int kMenuValueFlags = kChangeRefresh | kChangeInfo | kChangeSend;

// The offset counts up from the parameter's minimum and is not the value itself, so a caller
// holding a value subtracts the minimum first. The text is copied into the returned string before
// the local buffer goes away.
std::string ValueText(const InstanceModel& instance, int param, int offset) {
    char text[64];
    FormatParamValue(instance, param, text, sizeof text, offset, false);
    return text;
}

} // namespace

// ---- drum lane menu

namespace {

// The command constants below are positions in this table with the nullptr separators counted:
// "Paste drum notes" is 5 because a separator takes place 2. Inserting or moving an entry means
// renumbering them.
constexpr const char* kDrumLaneItems[] = {"Reset",
                                          "Select lane",
                                          nullptr,
                                          "Copy drum notes / lane ...",
                                          "Copy drum notes / all lanes ...",
                                          "Paste drum notes",
                                          nullptr,
                                          "Reset drum notes / all lanes"};
constexpr int kLaneSubmenuItem = 1;
constexpr MenuCommand kDrumLaneReset = 0;
constexpr MenuCommand kCopyLaneNotes = 3;
constexpr MenuCommand kCopyAllNotes = 4;
constexpr MenuCommand kPasteNotes = 5;
constexpr MenuCommand kResetAllNotes = 7;
// The selected drum lane changes: refresh and send.
constexpr int kDrumLaneFlags = kChangeRefresh | kChangeSend;
// Both ends count, hence the + 1. The reset loop adds 0 up to this number to kDrumNote1, so the
// note fields must stay consecutive.
constexpr int kDrumNotes = kDrumNote5 - kDrumNote1 + 1;

} // namespace

// Offers nothing outside drum lane mode. The lane submenu is filled in lane order, so the index
// chosen there is the lane number.
void Korvel::ShowDrumLaneMenu(IRECT* rect) {
    InstanceModel& model = Current();
    if (model.opMode != kModeDrumLane) return;
    PopupMenu menu;
    PopupMenu lanes;
    AddMenuItems(menu, kDrumLaneItems, kLaneSubmenuItem, &lanes);
    const int selected = GetParamValue(model, kParamDrumLaneSelected, model.currentProgram, true);
    for (int lane = 0; lane < kLaneCount; ++lane)
        AddMenuItem(lanes, ValueText(model, kParamDrumLaneSelected, lane), lane == selected);
    const MenuSelect select{kParamDrumLaneSelected, 0, kDrumLaneFlags};
    // A lane picked in the submenu is stored inside PopUpSelectMenu, which then returns no
    // command. Just a choice from the top menu reaches DoDrumLaneMenuCommand.
    if (const std::optional<MenuCommand> command = PopUpSelectMenu(rect, menu, lanes, select))
        DoDrumLaneMenuCommand(*command);
}

// The drum notes of the current program and the selected drum lane; the note edits are not
// sent to the unit.
void Korvel::DoDrumLaneMenuCommand(MenuCommand command) {
    InstanceModel& model = Current();
    const int program = model.currentProgram;
    const int lane = GetParamValue(model, kParamDrumLaneSelected, program, true);
    switch (command) {
    // Reset here concerns the selection: it goes back to the first lane and leaves the notes
    // alone.
    case kDrumLaneReset: StoreParam(model, kParamDrumLaneSelected, 0, kDrumLaneFlags); break;
    case kCopyLaneNotes: DrumNotes_CopyCmd(program, model.instanceNumber, lane, false); break;
    case kCopyAllNotes: DrumNotes_CopyCmd(program, model.instanceNumber, lane, true); break;
    case kPasteNotes: DrumNotes_Copy(model, program, lane); break;
    case kResetAllNotes: {
        // Walks every lane and note and stores the default from the parameter table, not a common
        // constant, so defaults may differ from note to note.
        for (int drumLane = 0; drumLane < kLaneCount; ++drumLane)
            for (int note = 0; note < kDrumNotes; ++note) {
                const int param = DrumParam(drumLane, kDrumNote1 + note);
                SetParamValue(model, param, program, GetParamDefStatic(param).def, false);
            }
        char text[64];
        // Programs count from 0 inside and from 1 on screen: program 4 is shown as P005.
        std::snprintf(text, sizeof text, "Reset drum notes %sP%03d", InstancePrefix(model).c_str(),
                      program + 1);
        ShowStatusMessageTimed(text);
        // One refresh after the loop covers the whole edit instead of one per note. The send flag
        // is left out on purpose of the rule above.
        ApplyParamChange(model, kParamDrumLaneSelected, kChangeRefresh);
        break;
    }
    default: break;
    }
}

// ---- drum lane solo menu

namespace {

// Menu positions again: the separator after the first item takes 1, so "Muted" is 2 and "Un-muted"
// is 3.
constexpr MenuCommand kSoloItem = 0;
constexpr MenuCommand kMutedItem = 2;
constexpr MenuCommand kUnmutedItem = 3;

// The drum lane whose 'Active' parameter this is, or -1.
int DrumLaneOfActive(int param) {
    for (int lane = 0; lane < kLaneCount; ++lane)
        if (param == DrumParam(lane, kDrumActive)) return lane;
    return -1;
}

} // namespace

// Solo is held as two parameters, an on/off flag and the selected lane it applies to, so both are
// read to tell whether this very lane is soloed. A parameter that is no lane's 'Active' opens no
// menu.
void Korvel::ShowDrumLaneSoloMenu(IRECT* rect, int param) {
    InstanceModel& model = Current();
    const int lane = DrumLaneOfActive(param);
    if (model.opMode != kModeDrumLane || lane < 0) return;
    const int program = model.currentProgram;
    const bool solo = GetParamValue(model, kParamDrumLaneSolo, program, true) == 1;
    const int selected = GetParamValue(model, kParamSelectedLane, program, true);
    const int active = GetParamValue(model, param, program, true);
    PopupMenu menu;
    AddMenuItem(menu, solo && lane == selected ? "Un-solo" : "Solo");
    PopupMenu_AddSeparator(menu);
    AddMenuItem(menu, "Muted", active == 0);
    AddMenuItem(menu, "Un-muted", active == 1);
    if (!PopUp(menu, rect)) return;
    switch (menu.chosenIndex) {
    case kSoloItem:
        // With lane 2 soloed, the item on lane 2 turns solo off. On lane 4 it stores 4 as the
        // selected lane and leaves the flag on, so the solo moves there.
        if (solo) {
            if (lane == selected)
                StoreParam(model, kParamDrumLaneSolo, 0, kMenuValueFlags);
            else
                StoreParam(model, kParamSelectedLane, lane, kMenuValueFlags);
        } else {
            // The lane is selected before solo goes on, so the change to solo already finds the
            // right lane. This first store just refreshes; the info line and the send come with
            // the second.
            if (lane != selected) StoreParam(model, kParamSelectedLane, lane, kChangeRefresh);
            StoreParam(model, kParamDrumLaneSolo, 1, kMenuValueFlags);
        }
        break;
    case kMutedItem:
    case kUnmutedItem:
        // Muting or un-muting by hand ends a running solo first, whichever lane it was on, and
        // then writes this lane's own state.
        if (solo) StoreParam(model, kParamDrumLaneSolo, 0, kChangeRefresh);
        StoreParam(model, param, menu.chosenIndex == kUnmutedItem ? 1 : 0, kMenuValueFlags);
        break;
    default: break;
    }
}

// ---- step lane menu

namespace {

// What an item does, kept apart from its position, because the lanes have menus of different
// length and order. The switch in ShowStepLaneMenu works on these values alone.
enum class LaneAction {
    None, // a separator
    SetAll,
    Reset,
    Quantize,
    DrumResetVelocity,
    DrumQuantizeVelocity,
    VelocityUp,
    VelocityDown,
    MuteAll,
    FlipKeys,
    ShiftUp,
    ShiftDown,
};

// Text and action sit together, so items can be reordered within a table without touching the code
// that runs them.
struct LaneItem {
    const char* text; // nullptr for a separator
    LaneAction action;
};

constexpr LaneItem kSeparator = {nullptr, LaneAction::None};
constexpr LaneItem kShiftUp = {"Shift values up", LaneAction::ShiftUp};
constexpr LaneItem kShiftDown = {"Shift values down", LaneAction::ShiftDown};
constexpr LaneItem kMuteAll = {"Mute all steps", LaneAction::MuteAll};

constexpr LaneItem kVelocityItems[] = {{"Reset velocity", LaneAction::Reset},
                                       {"Quantize velocity", LaneAction::Quantize},
                                       kSeparator,
                                       kShiftUp,
                                       kShiftDown};
constexpr LaneItem kGateItems[] = {{"Reset gate/step", LaneAction::Reset},
                                   {"Quantize gate/step", LaneAction::Quantize},
                                   kSeparator,
                                   kShiftUp,
                                   kShiftDown};
constexpr LaneItem kChanceItems[] = {{"Reset chance/step", LaneAction::Reset},
                                     {"Quantize chance/step", LaneAction::Quantize},
                                     kSeparator,
                                     kShiftUp,
                                     kShiftDown};
constexpr LaneItem kShiftItems[] = {kShiftUp, kShiftDown};
constexpr LaneItem kKeySelectItems[] = {
    kShiftUp, kShiftDown, kSeparator, {"Flip keys k1 .. k5", LaneAction::FlipKeys}};
constexpr LaneItem kMuteItems[] = {kMuteAll};
// Drum steps have a velocity beside their value, so these entries use the velocity actions and
// leave the plain Reset and Quantize to the other modes.
constexpr LaneItem kDrumItems[] = {{"Quantize velocity", LaneAction::DrumQuantizeVelocity},
                                   {"Reset velocity", LaneAction::DrumResetVelocity},
                                   kSeparator,
                                   {"Velocity up", LaneAction::VelocityUp},
                                   {"Velocity down", LaneAction::VelocityDown},
                                   kSeparator,
                                   kMuteAll};

// 'Gate lane mode' values with items of their own.
constexpr int kGateTimeMode = 0;
constexpr int kGateChanceMode = 2;
// Shift amounts: velocity and gate time in eighths, chances in fives, the rest by one.
constexpr int kShiftEighth = 8;
constexpr int kShiftChance = 5;
constexpr int kShiftOne = 1;
// The velocity a drum lane is reset to, and the step of its velocity up and down.
constexpr int kDrumResetVelocity = 64;
constexpr int kVelocityStep = 8;
// The "Flip keys" command names the key-select lane.
constexpr int kFlipLane = kLaneKeySelect;
// Items before the lane's own: "Set all steps to ..." and a separator.
constexpr int kLaneItemsFrom = 2;

// Defined by exclusion: any mode that is neither drum lane nor guitar strum counts, including a
// number outside the known modes.
bool IsArpMode(int mode) {
    return mode != kModeDrumLane && mode != kModeGuitarStrum;
}

// The order of the tests decides. Drum mode comes first and has one list for all lanes; velocity
// and step type come before the strum test, so they keep their items there. The gate time lane in
// chance mode thus gets kChanceItems in an arpeggiator mode but kShiftItems in strum mode. The
// spans point to constants, so they stay valid after the return.
std::span<const LaneItem> LaneItems(int mode, int lane, int gateMode) {
    if (mode == kModeDrumLane) return kDrumItems;
    if (lane == kLaneVelocity) return kVelocityItems;
    if (lane == kLaneStepType) return kMuteItems;
    if (mode == kModeGuitarStrum) return kShiftItems;
    if (lane == kLaneKeySelect) return kKeySelectItems;
    if (lane == kLaneGateTime && gateMode == kGateTimeMode) return kGateItems;
    if (lane == kLaneGateTime && gateMode == kGateChanceMode) return kChanceItems;
    return kShiftItems;
}

// Velocity moves by 8 in whatever mode. The gate lane depends on its own mode and on an
// arpeggiator mode being active: with chances it moves by 5 there, but by 1 in strum mode.
int ShiftAmount(int mode, int lane, int gateMode) {
    if (lane == kLaneVelocity) return kShiftEighth;
    if (lane == kLaneGateTime && IsArpMode(mode)) {
        if (gateMode == kGateTimeMode) return kShiftEighth;
        if (gateMode == kGateChanceMode) return kShiftChance;
    }
    return kShiftOne;
}

} // namespace

// The step-lane payload {lane, program, instance}, with the value byte where there is one.
void Korvel::SendLaneCommand(int command, int lane, std::optional<uint8_t> value) {
    const InstanceModel& model = Current();
    uint8_t payload[4] = {uint8_t(lane), uint8_t(model.currentProgram), uint8_t(model.instanceNumber), 0};
    // The optional separates a value of 0 from no value: muting with 0 sends four bytes,
    // quantizing sends three.
    if (value) payload[3] = *value;
    SendMenuMessage(command, std::span<const uint8_t>(payload, value ? 4 : 3));
}

// Each edit is made twice, once in the model through a StepLane function and once as a command to
// the unit, so both must get the same lane and amount. The pressed step supplies the value and the
// lane; the edit itself covers the lane from its first step.
void Korvel::ShowStepLaneMenu(IRECT* rect, int stepParam, bool velocityArea, int value) {
    if (!IsLaneParam(stepParam)) return;
    InstanceModel& model = Current();
    const int lane = LaneOfParam(stepParam);
    const int base = LaneParam(lane, 0);
    const int program = model.currentProgram;
    const int instance = model.instanceNumber;
    const int mode = model.opMode;
    const bool drum = mode == kModeDrumLane;
    const int gateMode = GetParamValue(model, kParamGateLaneMode, program, true);
    const ParamInfo_t def = GetParamDef(model, stepParam);
    // In drum mode a press in the velocity area makes the first item about velocity, so both its
    // text and its action must follow this flag.
    const bool velocityValue = drum && velocityArea;

    PopupMenu menu;
    // ValueText wants an offset, so with a minimum of 1 a value of 4 is passed as 3. A velocity is
    // printed as the bare number.
    const std::string shown =
        velocityValue ? std::to_string(value) : ValueText(model, stepParam, value - def.min);
    AddMenuItem(menu, "Set all steps to '" + shown + "'");
    PopupMenu_AddSeparator(menu);
    const std::span<const LaneItem> items = LaneItems(mode, lane, gateMode);
    for (const LaneItem& item : items)
        if (item.text)
            AddMenuItem(menu, item.text);
        else
            PopupMenu_AddSeparator(menu);
    if (!PopUp(menu, rect)) return;
    const int chosen = menu.chosenIndex;
    LaneAction action = LaneAction::None;
    if (chosen == 0)
        action = LaneAction::SetAll;
    else if (chosen >= kLaneItemsFrom && chosen - kLaneItemsFrom < int(items.size()))
        action = items[size_t(chosen - kLaneItemsFrom)].action;

    auto setAll = [&](int to) {
        StepLane_SetAll(base, program, instance, to);
        SendLaneCommand(kCmdLaneSetAll, lane, uint8_t(to));
    };
    auto setVelocity = [&](int velocity) {
        StepLane_SetVelocity(base, program, instance, velocity);
        // Sends the velocity read back from the pressed step after the edit, not the one asked
        // for, so the unit receives what the model holds.
        SendLaneCommand(kCmdLaneSetVelocity, lane, uint8_t(GetStepVelocity(model, stepParam, program)));
    };
    auto addVelocity = [&](int change) {
        StepLane_AddVelocity(base, program, instance, change);
        // A negative change travels as its low byte: -8 is sent as 248. The receiver has to read
        // it as signed.
        SendLaneCommand(kCmdLaneAddVelocity, lane, uint8_t(change));
    };
    auto shift = [&](int amount) {
        StepLane_Shift(base, program, instance, amount);
        // Same signed byte as for velocity: shifting chances down by 5 sends 251.
        SendLaneCommand(kCmdLaneShift, lane, uint8_t(amount));
    };
    switch (action) {
    case LaneAction::SetAll:
        if (velocityValue)
            setVelocity(value);
        else
            setAll(value);
        break;
    case LaneAction::Reset: setAll(def.def); break;
    // In drum mode the steps go to the parameter's default; in the other modes they go to 0.
    case LaneAction::MuteAll: setAll(drum ? def.def : 0); break;
    case LaneAction::DrumResetVelocity: setVelocity(kDrumResetVelocity); break;
    case LaneAction::Quantize:
        StepLane_Quantize(base, program, instance);
        SendLaneCommand(kCmdLaneQuantize, lane);
        break;
    case LaneAction::DrumQuantizeVelocity:
        StepLane_QuantizeVelocity(base, program, instance);
        SendLaneCommand(kCmdLaneQuantizeVelocity, lane);
        break;
    case LaneAction::VelocityUp: addVelocity(kVelocityStep); break;
    case LaneAction::VelocityDown: addVelocity(-kVelocityStep); break;
    case LaneAction::FlipKeys:
        StepLane_FlipKeys(base, program, instance);
        // The lane can be fixed because this item is in the key-select list alone, and LaneItems
        // hands that list out for that lane only.
        SendLaneCommand(kCmdLaneFlipKeys, kFlipLane);
        break;
    case LaneAction::ShiftUp: shift(ShiftAmount(mode, lane, gateMode)); break;
    case LaneAction::ShiftDown: shift(-ShiftAmount(mode, lane, gateMode)); break;
    // Reached by a separator's index or one outside the table; nothing is changed or sent.
    case LaneAction::None: break;
    }
}

// ---- instance solo menu

namespace {

constexpr MenuCommand kSoloOn = 0;
constexpr MenuCommand kSoloOff = 1;

} // namespace

// Solo on for another instance also makes it current: with the link on the unit is asked to
// switch and the editor follows its answer; with it off the switch happens here.
void Korvel::ShowInstanceSoloMenu(IRECT* rect, int instance) {
    // An instance that does not exist gets no menu.
    if (!GetInstance(instance)) return;
    PopupMenu menu;
    AddMenuItem(menu, "solo: On");
    AddMenuItem(menu, "solo: Off");
    if (!PopUp(menu, rect)) return;
    const int chosen = menu.chosenIndex;
    if (chosen != kSoloOn && chosen != kSoloOff) return;
    InstanceModel& model = Current();
    // The solo mode is stored through the instance current at this moment, before any switch to
    // the pressed one.
    StoreParam(model, kParamSoloMode, chosen == kSoloOn ? 1 : 0, kMenuValueFlags);
    // Turning solo off, or soloing the instance already shown, needs no switch.
    if (chosen != kSoloOn || instance == model.instanceNumber) return;
    if (!GetLink().IsOff()) {
        // The parameter number goes high byte first: 0x0123 would be sent as 01 23, followed by
        // the instance. The function returns after sending, so the model is not switched here as
        // well.
        const uint8_t payload[3] = {uint8_t(kParamInstance >> 8), uint8_t(kParamInstance & 0xFF),
                                    uint8_t(instance)};
        SendMenuMessage(kCmdParamValue, payload);
        return;
    }
    SetParamValue(model, kParamInstance, model.currentProgram, instance, true);
    ApplyParamChange(model, kParamInstance, kChangeRefresh);
}
