#pragma once
// The edit entries that the program, chain, variation and meta-chain menus share. A popup menu
// of a list has three entries of its own ("Reset", "Select ..." and a separator, or the two file
// entries and a separator), then the edit entries; the main menu's "Chain", "Chain variation"
// and "Meta-chain" submenus are edit entries alone, and its "Program" submenu is the program
// menu without "Clone till the last". One list says which edit each entry runs, in all of them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "framework/MenuCommand.h"
#include "framework/PopupMenu.h"
#include "model/EditOps.h"
#include "model/InstanceModel.h"

// The texts of a menu's edit entries where the menus differ; "Paste", "Duplicate" and "Insert
// initial" read the same in all of them.
struct EditEntryTexts {
    const char* copy;
    const char* remove;
    const char* initialize;
    const char* initializeAll;   // the program menus: "Shuffle steps", which is no edit, in its place
    const char* clone = nullptr; // nullptr: the menu has no clone entry, its last
};

// A popup menu of a list: "Reset", the "Select ..." submenu of the list's slots and a
// separator, then the edit entries. "Reset" sets the parameter to `resetValue`, a choice of the
// submenu to the choice + `firstChoice`.
struct ListMenu {
    SlotListKind slots;
    const char* selectText;
    EditEntryTexts edits;
    int param;
    int resetValue;
    int firstChoice;
};

// Appends the edit entries.
void AddEditEntries(PopupMenu& menu, const EditEntryTexts& texts);
// Appends the program menu's entries: the two file entries, a separator and the edit entries,
// with "Clone till the last" or (the main menu's "Program" submenu) without.
void AddProgramEntries(PopupMenu& menu, bool withClone);

// The entries a popup menu of a list has of its own before its edit entries.
inline constexpr MenuCommand kOwnEntries = 3;
// The edit of an entry: of a popup menu, by its number, and of the main menu's "Chain", "Chain
// variation" and "Meta-chain" submenus; none for an entry of the menu's own or a separator.
std::optional<SlotEdit> PopupMenuEdit(MenuCommand command);
std::optional<SlotEdit> SubmenuEdit(int entry);

// The current meta-chain, -1 when there is none or it lies beyond the count.
int CurrentMetaChain();
// The slot the menus' edits of a list act on: the current program, the chain or variation in
// effect (-1 none), the current meta-chain.
SlotAddress CurrentSlot(SlotListKind list, const InstanceModel& instance);

// The link message after an edit from a menu: the edit's command, and the clipboard image (a
// copy, and the duplicate of a meta-chain) or the payload {chain (variations), slot (but for
// initialise-all), instance (but for meta-chains)}.
struct EditMessage {
    uint8_t command = 0;     // 0: the list's menus have no such edit
    bool sendsImage = false; // the clipboard image, not the payload
    uint8_t payload[3] = {}; //
    size_t size = 0;         // bytes of the payload
    std::span<const uint8_t> Payload() const { return {payload, size}; }
};
EditMessage EditMessageOf(SlotEdit edit, const SlotAddress& at);
