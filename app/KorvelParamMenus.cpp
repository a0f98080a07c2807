// The main object: the right-press router of the parameter controls; the chain, chain variation,
// meta-chain, page and chain name menus with their commands; what every menu shares; and the
// editor window's menu hooks.
//
// Sections:
//   shared: showing a menu, change flags, storing a value, link messages
//   router
//   chain menu
//   chain variation menu
//   meta-chain menu
//   page menu
//   chain name menu
//   hooks

#include "app/Korvel.h"

#include "app/KorvelSupport.h"
#include "app/MenuItems.h"
#include "editor/EditorMenuHooks.h"
#include "framework/IGraphics.h"
#include "link/LinkCommand.h"
#include "link/UnitLink.h"
#include "model/Chains.h"
#include "model/EditClipboard.h"
#include "model/EditOps.h"
#include "model/GlobalState.h"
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
// The edits that take flags: refresh and a status message.
constexpr int kMenuEditFlags = kChangeRefresh | kChangeStatus;
// The meta-chain "Reset" makes the first meta-chain current.
constexpr int kFirstMetaChain = 0;

// The parameters a right press cannot change while no chain is in effect: the variation, the
// chain's send settings and program sequence, and the variation's conditions.
bool NeedsChain(int param) {
    return param == kParamChainVariation || (param >= kParamSendPatchNum && param <= kParamChainProg8) ||
           (param >= kFirstConditionParam && param <= kLastConditionParam);
}

// The current meta-chain when it is one of the meta-chains there are, else -1.
int CurrentMetaChain() {
    const MetaChainTable& table = MetaChains();
    const int count = std::clamp(int(table.count), 1, kMetaChainCount);
    return table.current >= 0 && table.current < count ? table.current : -1;
}

// "%02d: %s" with the number counted from 1 and a name of a 48-byte field.
std::string NumberedName(int number, const char* name) {
    char text[kNameSize + 8];
    std::snprintf(text, sizeof text, "%02d: %s", number + 1, BoundedText(name, kNameSize).c_str());
    return text;
}

} // namespace

// ---- shared: showing a menu, change flags, storing a value, link messages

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

// ---- chain menu

namespace {

constexpr const char* kChainItems[] = {"Reset",
                                       "Select Chain",
                                       nullptr,
                                       "Copy ...",
                                       "Paste",
                                       "Duplicate",
                                       "Insert initial",
                                       "Delete",
                                       nullptr,
                                       "Initialize",
                                       "Initialize all chains",
                                       "Clone till the last"};
constexpr int kSelectItem = 1; // the "Select" submenu of the chain, variation and meta-chain menus

// An edit of the chain in effect (-1 none, which the operations refuse) and the command after it.
struct ChainEdit {
    MenuCommand item;
    void (*run)(InstanceModel& instance, int chain);
    uint8_t command;
    bool sendsImage; // the clipboard image instead of {chain, instance}
};

const ChainEdit kChainEdits[] = {
    {3, [](InstanceModel& m, int c) { Chain_CopyCmd(c, m.instanceNumber); }, kCmdChainCopy, true},
    {4, [](InstanceModel& m, int c) { Chain_PasteCmd(c, m.instanceNumber); }, kCmdChainPaste, false},
    {5, [](InstanceModel& m, int c) { Chain_DuplicateCmd(c, m.instanceNumber); }, kCmdChainDuplicate, false},
    {6, [](InstanceModel& m, int c) { Chain_InsertEmpty(m, c, kMenuEditFlags); }, kCmdChainInsert, false},
    {7, [](InstanceModel& m, int c) { Chain_DeleteCmd(c, m.instanceNumber); }, kCmdChainDelete, false},
    {9, [](InstanceModel& m, int c) { Chain_Initialize(m, c, kMenuEditFlags); }, kCmdChainInitialize, false},
    {11, [](InstanceModel& m, int c) { Chain_CloneCmd(c, m.instanceNumber); }, kCmdChainClone, false},
};
constexpr MenuCommand kChainInitializeAll = 10;

} // namespace

void Korvel::ShowChainMenu(IRECT* rect) {
    InstanceModel& model = Current();
    PopupMenu menu;
    PopupMenu chains;
    AddMenuItems(menu, kChainItems, kSelectItem, &chains);
    const int selected = GetParamValue(model, kParamCurrentChain, model.currentProgram, true);
    for (int i = 0; i < model.ChainCount(); ++i)
        AddMenuItem(chains, NumberedName(i, model.chains[i].name), i == selected);
    if (!PopUp(menu, rect)) return;
    if (chains.chosenIndex >= 0)
        StoreParam(model, kParamCurrentChain, chains.chosenIndex, kMenuSelectFlags);
    else
        DoChainMenuCommand(menu.chosenIndex);
}

// A chain edit runs on the chain in effect; without one the model refuses it, and the unit gets
// the command all the same, with chain -1.
void Korvel::DoChainMenuCommand(MenuCommand command) {
    InstanceModel& model = Current();
    const uint8_t instance = uint8_t(model.instanceNumber);
    if (command == 0) {
        StoreParam(model, kParamCurrentChain, -1, kMenuValueFlags);
        return;
    }
    if (command == kChainInitializeAll) {
        Chain_InitializeAllCmd(instance);
        const uint8_t payload[1] = {instance};
        SendMenuMessage(kCmdChainInitializeAll, payload);
        return;
    }
    const int chain = model.ChainInEffect();
    for (const ChainEdit& edit : kChainEdits) {
        if (edit.item != command) continue;
        edit.run(model, chain);
        const uint8_t payload[2] = {uint8_t(chain), instance};
        SendEditMessage(edit.command, edit.sendsImage, payload);
        return;
    }
}

// ---- chain variation menu

namespace {

constexpr const char* kChainVarItems[] = {"Reset",
                                          "Select chainVar",
                                          nullptr,
                                          "Copy ...",
                                          "Paste",
                                          "Duplicate",
                                          "Insert initial",
                                          "Delete ",
                                          nullptr,
                                          "Initialize",
                                          "Init all chain variations",
                                          "Clone till the last"};
constexpr const char* kDefaultVariation = "default variation";

// An edit of the variation in effect (-1 the chain's own settings) of the chain in effect.
struct VariationEdit {
    MenuCommand item;
    void (*run)(InstanceModel& instance, int chain, int variation);
    uint8_t command;
    bool sendsImage; // the clipboard image instead of {chain, variation, instance}
};

const VariationEdit kVariationEdits[] = {
    {3, [](InstanceModel& m, int c, int v) { ChainVar_CopyCmd(c, v, m.instanceNumber); }, kCmdVariationCopy,
     true},
    {4, [](InstanceModel& m, int c, int v) { ChainVar_PasteCmd(c, v, m.instanceNumber); }, kCmdVariationPaste,
     false},
    {5, [](InstanceModel& m, int c, int v) { ChainVar_DuplicateCmd(c, v, m.instanceNumber); },
     kCmdVariationDuplicate, false},
    {6, [](InstanceModel& m, int c, int v) { ChainVar_InsertEmpty(m, c, v, kMenuEditFlags); },
     kCmdVariationInsert, false},
    {7, [](InstanceModel& m, int c, int v) { ChainVar_DeleteCmd(c, v, m.instanceNumber); },
     kCmdVariationDelete, false},
    {9, [](InstanceModel& m, int c, int v) { ChainVar_Initialize(m, c, v, kMenuEditFlags); },
     kCmdVariationInitialize, false},
    {11, [](InstanceModel& m, int c, int v) { ChainVar_CloneCmd(c, v, m.instanceNumber); },
     kCmdVariationClone, false},
};
constexpr MenuCommand kVariationInitializeAll = 10;

} // namespace

void Korvel::ShowChainVarMenu(IRECT* rect) {
    InstanceModel& model = Current();
    PopupMenu menu;
    PopupMenu variations;
    AddMenuItems(menu, kChainVarItems, kSelectItem, &variations);
    const int selected = GetParamValue(model, kParamChainVariation, model.currentProgram, true);
    AddMenuItem(variations, kDefaultVariation);
    for (int k = 1; k <= kVariationCount; ++k)
        AddMenuItem(variations, "chain variation " + std::to_string(k), selected == k - 1);
    if (!PopUp(menu, rect)) return;
    if (variations.chosenIndex >= 0)
        StoreParam(model, kParamChainVariation, variations.chosenIndex - 1, kMenuSelectFlags);
    else
        DoChainVarMenuCommand(menu.chosenIndex);
}

// The edits run on the variation in effect of the chain in effect; without a chain the model
// refuses them, and the unit gets the command all the same, with chain -1.
void Korvel::DoChainVarMenuCommand(MenuCommand command) {
    InstanceModel& model = Current();
    const uint8_t instance = uint8_t(model.instanceNumber);
    if (command == 0) {
        StoreParam(model, kParamChainVariation, -1, kMenuValueFlags);
        return;
    }
    const int chain = model.ChainInEffect();
    const int variation = model.VariationInEffect();
    if (command == kVariationInitializeAll) {
        ChainVar_InitializeAllCmd(chain, instance);
        const uint8_t payload[2] = {uint8_t(chain), instance};
        SendMenuMessage(kCmdVariationInitializeAll, payload);
        return;
    }
    for (const VariationEdit& edit : kVariationEdits) {
        if (edit.item != command) continue;
        edit.run(model, chain, variation);
        const uint8_t payload[3] = {uint8_t(chain), uint8_t(variation), instance};
        SendEditMessage(edit.command, edit.sendsImage, payload);
        return;
    }
}

// ---- meta-chain menu

namespace {

constexpr const char* kMetaChainItems[] = {"Reset",
                                           "Select Meta-chain",
                                           nullptr,
                                           "Copy ...",
                                           "Paste",
                                           "Duplicate",
                                           "Insert initial",
                                           "Delete",
                                           nullptr,
                                           "Initialize",
                                           "Initialize all meta-chains"};

// An edit of the current meta-chain (-1 none, which the operations refuse).
struct MetaChainEdit {
    MenuCommand item;
    void (*run)(int metaChain);
    uint8_t command;
    bool sendsImage; // the clipboard image instead of {meta-chain}
};

const MetaChainEdit kMetaChainEdits[] = {
    {3, [](int m) { MetaChain_CopyCmd(m); }, kCmdMetaChainCopy, true},
    {4, [](int m) { MetaChain_PasteCmd(m); }, kCmdMetaChainPaste, false},
    {5, [](int m) { MetaChain_DuplicateCmd(m); }, kCmdMetaChainDuplicate, true},
    {6, [](int m) { MetaChain_InsertInitial(m, kMenuEditFlags); }, kCmdMetaChainInsert, false},
    {7, [](int m) { MetaChain_DeleteCmd(m); }, kCmdMetaChainDelete, false},
    {9, [](int m) { MetaChain_Initialize(m, kMenuEditFlags); }, kCmdMetaChainInitialize, false},
};
constexpr MenuCommand kMetaChainInitializeAll = 10;

} // namespace

void Korvel::ShowMetaChainMenu(IRECT* rect) {
    PopupMenu menu;
    PopupMenu metaChains;
    AddMenuItems(menu, kMetaChainItems, kSelectItem, &metaChains);
    const int current = CurrentMetaChain();
    const int count = std::clamp(int(MetaChains().count), 1, kMetaChainCount);
    for (int i = 0; i < count; ++i)
        AddMenuItem(metaChains, NumberedName(i, MetaChainNameTable().names[i]), i == current);
    if (!PopUp(menu, rect)) return;
    if (metaChains.chosenIndex >= 0)
        StoreParam(Current(), kParamCurMetaChain, metaChains.chosenIndex, kMenuSelectFlags);
    else
        DoMetaChainMenuCommand(menu.chosenIndex);
}

// The edits run on the current meta-chain; with none (or one beyond the count) the model
// refuses them, and the unit gets the command all the same, with meta-chain -1.
void Korvel::DoMetaChainMenuCommand(MenuCommand command) {
    if (command == 0) {
        StoreParam(Current(), kParamCurMetaChain, kFirstMetaChain, kMenuValueFlags);
        return;
    }
    if (command == kMetaChainInitializeAll) {
        MetaChain_InitializeAllCmd();
        SendMenuMessage(kCmdMetaChainInitializeAll);
        return;
    }
    const int metaChain = CurrentMetaChain();
    for (const MetaChainEdit& edit : kMetaChainEdits) {
        if (edit.item != command) continue;
        edit.run(metaChain);
        const uint8_t payload[1] = {uint8_t(metaChain)};
        SendEditMessage(edit.command, edit.sendsImage, payload);
        return;
    }
}

// ---- page menu

namespace {

constexpr const char* kPageItems[] = {"Copy ...", "Paste", nullptr, "Initialize"};
constexpr MenuCommand kPageCopy = 0;
constexpr MenuCommand kPagePaste = 1;
constexpr MenuCommand kPageInitialize = 3;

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
