/*
 * Builds the edit part of the slot menus and turns a chosen entry back into an edit, a slot and a
 * link message. One ordered table serves both directions: entries are appended in its order, and a
 * chosen number is looked up at the same position. CurrentSlot then takes the address from the
 * model's current state, and EditMessageOf joins edit and address into a command and its bytes.
 * The edit itself is not run here, nor is the message sent.
 */
#include "app/EditMenus.h"

#include <algorithm>
#include <iterator>

#include "model/GlobalState.h"
#include "model/LinkCommand.h"

namespace {

// The edit entries in their order, with the separator (none) before the initialise entries.
constexpr std::optional<SlotEdit> kEditEntries[] = {
    kSlotCopy,    kSlotPaste,      kSlotDuplicate,     kSlotInsert, kSlotDelete,
    std::nullopt, kSlotInitialize, kSlotInitializeAll, kSlotClone,
};

// The link command after each edit, by list and edit; 0 where the list's menus have no such
// edit (the programs' initialise-all, the meta-chains' clone).
constexpr uint8_t kEditCommands[kSlotListKindCount][kSlotEditCount] = {
    {kCmdProgramCopy, kCmdProgramPaste, kCmdProgramDuplicate, kCmdProgramInsert, kCmdProgramDelete,
     kCmdProgramInitialize, 0, kCmdProgramClone},
    {kCmdChainCopy, kCmdChainPaste, kCmdChainDuplicate, kCmdChainInsert, kCmdChainDelete, kCmdChainInitialize,
     kCmdChainInitializeAll, kCmdChainClone},
    {kCmdVariationCopy, kCmdVariationPaste, kCmdVariationDuplicate, kCmdVariationInsert, kCmdVariationDelete,
     kCmdVariationInitialize, kCmdVariationInitializeAll, kCmdVariationClone},
    {kCmdMetaChainCopy, kCmdMetaChainPaste, kCmdMetaChainDuplicate, kCmdMetaChainInsert, kCmdMetaChainDelete,
     kCmdMetaChainInitialize, kCmdMetaChainInitializeAll, 0},
};

const char* EntryText(SlotEdit edit, const EditEntryTexts& texts) {
    switch (edit) {
    case kSlotCopy: return texts.copy;
    case kSlotPaste: return "Paste";
    case kSlotDuplicate: return "Duplicate";
    case kSlotInsert: return "Insert initial";
    case kSlotDelete: return texts.remove;
    case kSlotInitialize: return texts.initialize;
    case kSlotInitializeAll: return texts.initializeAll;
    case kSlotClone: return texts.clone;
    case kSlotEditCount: break;
    }
    return nullptr;
}

// The separator holds position 5 and gives no edit, just as a number out of range does: entry 4 is
// delete, entry 6 initialise.
std::optional<SlotEdit> EditAt(int entry) {
    if (entry < 0 || entry >= int(std::size(kEditEntries))) return std::nullopt;
    return kEditEntries[entry];
}

} // namespace

void AddEditEntries(PopupMenu& menu, const EditEntryTexts& texts) {
    // An entry with a null text is skipped and leaves no gap, so only the last one may lack its
    // text; a null further up would shift the later entries off their table positions.
    for (const std::optional<SlotEdit>& edit : kEditEntries) {
        if (!edit)
            PopupMenu_AddSeparator(menu);
        else if (const char* text = EntryText(*edit, texts))
            PopupMenu_AddTextItem(menu, text);
    }
}

void AddProgramEntries(PopupMenu& menu, bool withClone) {
    PopupMenu_AddTextItem(menu, "Load from file (*.fxp)");
    PopupMenu_AddTextItem(menu, "Save to file (*.fxp)");
    PopupMenu_AddSeparator(menu);
    AddEditEntries(menu, {"Copy ... ", "Delete", "Initialize", "Shuffle steps",
                          withClone ? "Clone till the last" : nullptr});
}

std::optional<SlotEdit> PopupMenuEdit(MenuCommand command) {
    // Command 3 becomes entry 0, copy, and command 9 entry 6, initialise; commands 0 to 2 turn
    // negative and give no edit.
    return EditAt(command - kOwnEntries);
}

std::optional<SlotEdit> SubmenuEdit(int entry) {
    return EditAt(entry);
}

int CurrentMetaChain() {
    const MetaChainTable& table = MetaChains();
    // A count of 0 is raised to 1, so meta-chain 0 can be current even then.
    const int count = std::clamp(int(table.count), 1, kMetaChainCount);
    return table.current >= 0 && table.current < count ? table.current : -1;
}

SlotAddress CurrentSlot(SlotListKind list, const InstanceModel& instance) {
    const int number = instance.instanceNumber;
    switch (list) {
    case kProgramSlots: return {list, number, -1, instance.currentProgram};
    case kChainSlots: return {list, number, -1, instance.ChainInEffect()};
    case kVariationSlots: return {list, number, instance.ChainInEffect(), instance.VariationInEffect()};
    case kMetaChainSlots: return {list, number, -1, CurrentMetaChain()};
    case kSlotListKindCount: break;
    }
    return {list, number};
}

EditMessage EditMessageOf(SlotEdit edit, const SlotAddress& at) {
    EditMessage message;
    // Both values index the command table below, so one out of range returns early with command 0
    // and no payload.
    if (edit < 0 || edit >= kSlotEditCount || at.list < 0 || at.list >= kSlotListKindCount) return message;
    message.command = kEditCommands[at.list][edit];
    message.sendsImage = edit == kSlotCopy || (edit == kSlotDuplicate && at.list == kMetaChainSlots);
    // The order of these three steps is the byte order: pasting variation 5 of chain 2 on instance
    // 0 gives {2, 5, 0}, while initialise-all gives {2, 0} there and no bytes for meta-chains.
    if (at.list == kVariationSlots) message.payload[message.size++] = uint8_t(at.chain);
    if (edit != kSlotInitializeAll) message.payload[message.size++] = uint8_t(at.slot);
    if (at.list != kMetaChainSlots) message.payload[message.size++] = uint8_t(at.instance);
    return message;
}
