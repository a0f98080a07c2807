// The main object: the right-press router of the parameter controls; the chain, chain variation,
// meta-chain, page and chain name menus with their commands; what every menu shares; and the
// editor window's menu hooks.
//
// Sections:
//   shared: showing a menu, change flags, storing a value, link messages, the menus of a list
//   router
//   chain, chain variation and meta-chain menus
//   page menu
//   chain name menu
//   hooks

#include "app/Korvel.h"

#include "app/KorvelSupport.h"
#include "app/MenuItems.h"
#include "editor/EditorMenuHooks.h"
#include "framework/IGraphics.h"
#include "link/UnitLink.h"
#include "model/Chains.h"
#include "model/EditClipboard.h"
#include "model/EditOps.h"
#include "model/GlobalState.h"
#include "model/LinkCommand.h"
#include "model/ParamAccess.h"
#include "model/ParamChange.h"
#include "model/ParamTable.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr const char* kNoChainText = "Can't change parameter,\r\nsince current Chain is '---'";
// A value chosen or reset from a menu: refresh, info line, send.
constexpr int kMenuValueFlags = kChangeRefresh | kChangeInfo | kChangeSend;
// A chain, variation or meta-chain chosen from a "Select" submenu switches at once.
constexpr int kMenuSelectFlags = kMenuValueFlags | kChangeImmediate;
// The first entry of the chain, variation and meta-chain menus.
constexpr MenuCommand kResetItem = 0;

// The parameters a right press cannot change while no chain is in effect: the variation, the
// chain's send settings and program sequence, and the variation's conditions.
bool NeedsChain(int param) {
    return param == kParamChainVariation || (param >= kParamSendPatchNum && param <= kParamChainProg8) ||
           (param >= kFirstConditionParam && param <= kLastConditionParam);
}

// "%02d: %s" with the number counted from 1 and a name of a 48-byte field.
std::string NumberedName(int number, const char* name) {
    char text[kNameSize + 8];
    std::snprintf(text, sizeof text, "%02d: %s", number + 1, BoundedText(name, kNameSize).c_str());
    return text;
}

} // namespace

// ---- shared: showing a menu, change flags, storing a value, link messages, the menus of a list

// The menu opens at the rectangle as the graphics' scale gives it; true when something was chosen.
bool Korvel::PopUp(PopupMenu& menu, const IRECT* rect) {
    IGraphics* graphics = GetGraphics();
    if (!graphics || !rect) return false;
    IRECT at = *rect;
    graphics->UnscaleRect(&at);
    return graphics->ShowPopupMenu(&menu, &at) != nullptr;
}

int Korvel::MenuFlags(int flags) {
    return GetLink().IsOff() ? flags & ~kChangeSend : flags;
}

void Korvel::StoreParam(InstanceModel& instance, int param, int value, int flags) {
    SetParamValue(instance, param, instance.currentProgram, value, true);
    ApplyParamChange(instance, param, MenuFlags(flags));
}

void Korvel::SendMenuMessage(int command, std::span<const uint8_t> payload) {
    if (GetLink().IsOff()) return;
    SendLinkMessage(command, Current().instanceNumber, payload);
}

void Korvel::SendEditMessage(int command, bool sendsImage, std::span<const uint8_t> payload) {
    if (!sendsImage) return SendMenuMessage(command, payload);
    uint8_t image[sizeof(EditClipboard)];
    Clipboard_GetImage(image);
    SendMenuMessage(command, image);
}

std::optional<MenuCommand> Korvel::PopUpSelectMenu(IRECT* rect, PopupMenu& menu, const PopupMenu& choices,
                                                   const MenuSelect& select) {
    InstanceModel& model = Current();
    if (!PopUp(menu, rect)) return std::nullopt;
    if (choices.chosenIndex < 0) return menu.chosenIndex;
    StoreParam(model, select.param, choices.chosenIndex + select.firstValue, select.flags);
    return std::nullopt;
}

void Korvel::ShowListMenu(IRECT* rect, const ListMenu& list, PopupMenu& choices) {
    PopupMenu menu;
    AddMenuItem(menu, "Reset");
    PopupMenu_AddSubmenu(menu, list.selectText, &choices);
    PopupMenu_AddSeparator(menu);
    AddEditEntries(menu, list.edits);
    const MenuSelect select{list.param, list.firstChoice, kMenuSelectFlags};
    if (const std::optional<MenuCommand> command = PopUpSelectMenu(rect, menu, choices, select))
        DoListMenuCommand(list, *command);
}

// The edits run on the list's current slot; where there is none (no chain in effect, no
// meta-chain) the model refuses them, and the unit gets the command all the same, with -1.
void Korvel::DoListMenuCommand(const ListMenu& list, MenuCommand command) {
    if (command == kResetItem) return StoreParam(Current(), list.param, list.resetValue, kMenuValueFlags);
    RunMenuEdit(list.slots, PopupMenuEdit(command));
}

void Korvel::RunMenuEdit(SlotListKind list, std::optional<SlotEdit> edit) {
    if (!edit) return;
    const SlotAddress at = CurrentSlot(list, Current());
    const EditMessage message = EditMessageOf(*edit, at);
    if (message.command == 0) return;
    SlotEdit_Run(*edit, at);
    SendEditMessage(message.command, message.sendsImage, message.Payload());
}

// ---- router

void Korvel::ShowParamPopupMenu(int instance, IRECT* rect, int param) {
    InstanceModel* target = instance == -1 ? &Current() : GetInstance(instance);
    if (!target || !IsParamIndex(param)) return;
    InstanceModel& model = *target;
    if (model.ChainInEffect() < 0 && NeedsChain(param)) {
        ShowStatusMessageTimed(kNoChainText);
        return;
    }
    if (param == kParamPatternPage) return ShowPageMenu(rect);
    if (param == kParamCurrentChain) return ShowChainMenu(rect);
    if (param == kParamChainVariation) return ShowChainVarMenu(rect);
    if (model.opMode == kModeDrumLane && param == kParamDrumLaneSelected) return ShowDrumLaneMenu(rect);
    if (model.opMode == kModeGuitarStrum && param >= kFirstModeParam && param <= GuitarParam(kGuitarCapo) &&
        param != GuitarParam(kGuitarOneStringPoly))
        return ShowStrumValueMenu(rect, param);
    if (param == kParamCurMetaChain) return ShowMetaChainMenu(rect);
    if (param >= kParamChainProg1 && param <= kParamChainProg8) {
        const int program = ShowProgramChooserMenu(rect, param, false);
        if (program >= kChoseNoProgram) StoreParam(Current(), param, program, kMenuValueFlags);
        return;
    }
    ShowValueMenu(rect, model, param,
                  GetChainVarParamDef(model, param, model.playingChain, model.playingVariation));
}

// ---- chain, chain variation and meta-chain menus

namespace {

// The menus of the chains, the chain variations and the meta-chains: their list, "Select ..."
// entry, edit entries, and the parameter with its "Reset" value and the value of the first
// "Select ..." choice. The variation choices stand for -1 (the chain's own settings) to 2; the
// meta-chains' "Reset" makes the first meta-chain current.
constexpr EditEntryTexts kChainEdits{"Copy ...", "Delete", "Initialize", "Initialize all chains",
                                     "Clone till the last"};
const ListMenu kChainMenu{kChainSlots, "Select Chain", kChainEdits, kParamCurrentChain, -1, 0};
constexpr EditEntryTexts kVariationEdits{"Copy ...", "Delete ", "Initialize", "Init all chain variations",
                                         "Clone till the last"};
const ListMenu kVariationMenu{
    kVariationSlots, "Select chainVar", kVariationEdits, kParamChainVariation, -1, -1};
constexpr EditEntryTexts kMetaChainEdits{"Copy ...", "Delete", "Initialize", "Initialize all meta-chains"};
const ListMenu kMetaChainMenu{
    kMetaChainSlots, "Select Meta-chain", kMetaChainEdits, kParamCurMetaChain, 0, 0};
constexpr const char* kDefaultVariation = "default variation";

} // namespace

void Korvel::ShowChainMenu(IRECT* rect) {
    const InstanceModel& model = Current();
    PopupMenu chains;
    const int selected = GetParamValue(model, kParamCurrentChain, model.currentProgram, true);
    for (int i = 0; i < model.ChainCount(); ++i)
        AddMenuItem(chains, NumberedName(i, model.chains[i].name), i == selected);
    ShowListMenu(rect, kChainMenu, chains);
}

void Korvel::DoChainMenuCommand(MenuCommand command) {
    DoListMenuCommand(kChainMenu, command);
}

void Korvel::ShowChainVarMenu(IRECT* rect) {
    const InstanceModel& model = Current();
    PopupMenu variations;
    const int selected = GetParamValue(model, kParamChainVariation, model.currentProgram, true);
    AddMenuItem(variations, kDefaultVariation);
    for (int k = 1; k <= kVariationCount; ++k)
        AddMenuItem(variations, "chain variation " + std::to_string(k), selected == k - 1);
    ShowListMenu(rect, kVariationMenu, variations);
}

void Korvel::DoChainVarMenuCommand(MenuCommand command) {
    DoListMenuCommand(kVariationMenu, command);
}

void Korvel::ShowMetaChainMenu(IRECT* rect) {
    PopupMenu metaChains;
    const int current = CurrentMetaChain();
    const int count = std::clamp(int(MetaChains().count), 1, kMetaChainCount);
    for (int i = 0; i < count; ++i)
        AddMenuItem(metaChains, NumberedName(i, MetaChainNameTable().names[i]), i == current);
    ShowListMenu(rect, kMetaChainMenu, metaChains);
}

void Korvel::DoMetaChainMenuCommand(MenuCommand command) {
    DoListMenuCommand(kMetaChainMenu, command);
}

// ---- page menu

namespace {

constexpr const char* kPageItems[] = {"Copy ...", "Paste", nullptr, "Initialize"};
enum PageMenuEntry : MenuCommand { kPageCopy = 0, kPagePaste = 1, kPageInitialize = 3 };

} // namespace

void Korvel::ShowPageMenu(IRECT* rect) {
    PopupMenu menu;
    AddMenuItems(menu, kPageItems);
    if (PopUp(menu, rect)) DoPageMenuCommand(menu.chosenIndex);
}

// The shown page of the current program.
void Korvel::DoPageMenuCommand(MenuCommand command) {
    const InstanceModel& model = Current();
    const int page = model.shownPage;
    const int program = model.currentProgram;
    const int instance = model.instanceNumber;
    const uint8_t payload[3] = {uint8_t(page), uint8_t(program), uint8_t(instance)};
    switch (command) {
    case kPageCopy:
        Page_CopyCmd(page, program, instance);
        SendEditMessage(kCmdPageCopy, true, {});
        break;
    case kPagePaste:
        Page_PasteCmd(page, program, instance);
        SendMenuMessage(kCmdPagePaste, payload);
        break;
    case kPageInitialize:
        Page_InitializeCmd(page, program, instance);
        SendMenuMessage(kCmdPageInitialize, payload);
        break;
    default: break;
    }
}

// ---- chain name menu

namespace {

constexpr MenuCommand kNameReset = 0;
constexpr MenuCommand kNameFromProgram = 2;

} // namespace

// Neither item goes to the unit.
void Korvel::ShowChainNameMenu(IRECT* rect) {
    InstanceModel& model = Current();
    const int chain = model.ChainInEffect();
    if (chain < 0) {
        ShowStatusMessageTimed(kNoChainText);
        return;
    }
    const int program = model.currentProgram;
    PopupMenu menu;
    AddMenuItem(menu, "Reset");
    PopupMenu_AddSeparator(menu);
    AddMenuItem(menu, "Copy name from prog. " + std::to_string(program + 1));
    if (!PopUp(menu, rect)) return;
    if (menu.chosenIndex == kNameReset) {
        std::snprintf(model.chains[chain].name, kNameSize, "Chain %02d", chain + 1);
        Editor().RefreshChainName();
    } else if (menu.chosenIndex == kNameFromProgram) {
        const bool hasProgram = program >= 0 && program < kProgramCount;
        Chain_SetName(model, chain, hasProgram ? model.programNames[program] : "");
    }
}

// ---- hooks

void Korvel::ConnectMenus(EditorMenuHooks& menus) {
    menus.showParamPopupMenu = [this](int instance, IRECT* rect, int param) {
        ShowParamPopupMenu(instance, rect, param);
    };
    menus.showDrumLaneSoloMenu = [this](IRECT* rect, int param) { ShowDrumLaneSoloMenu(rect, param); };
    menus.showProgramMenu = [this](IRECT* rect) { ShowProgramMenu(rect); };
    menus.showChainNameMenu = [this](IRECT* rect) { ShowChainNameMenu(rect); };
    menus.showInstanceSoloMenu = [this](IRECT* rect, int instance) { ShowInstanceSoloMenu(rect, instance); };
    menus.showStepLaneMenu = [this](IRECT* rect, int param, bool velocityArea, int value) {
        ShowStepLaneMenu(rect, param, velocityArea, value);
    };
    menus.showProgramChooser = [this](IRECT* rect, int param) { ShowProgramChooserMenu(rect, param, true); };
}
