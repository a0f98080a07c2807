/*
 * Turns a menu tree into platform entries with command ids, and a chosen id back into the menu
 * that holds it. Both directions walk the tree with a running counter and pass a menu's whole
 * range before entering its submenus, so they must keep the same order or a choice lands on the
 * wrong entry.
 */
#include "framework/MenuCommand.h"

namespace {

PlatformMenu Build(const PopupMenu& menu, int& counter) {
    const int count = PopupMenu_ItemCount(menu);
    const int base = counter;
    // Three top entries take 0 .. 2, so a two-entry submenu reached next takes 3 .. 4.
    counter += count;
    PlatformMenu out(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        const PopupMenuItem& item = *PopupMenu_Item(menu, k);
        PlatformMenuItem& entry = out[size_t(k)];
        entry.id = base + k;
        if (item.flags & kMenuItemSeparator) {
            entry.separator = true;
            continue;
        }
        entry.text = PopupMenu_ShownText(menu, k);
        entry.checked = (item.flags & kMenuItemChecked) != 0;
        if (item.submenu != nullptr) {
            entry.opensSubmenu = true;
            entry.submenu = Build(*item.submenu, counter);
        } else {
            entry.enabled = (item.flags & (kMenuItemGreyed | kMenuItemDisabled)) == 0;
        }
    }
    return out;
}

// Walks the submenus in the order Build numbered them; counter is the first id not yet passed.
PopupMenu* Search(PopupMenu& menu, int id, int& counter) {
    const int count = PopupMenu_ItemCount(menu);
    for (int k = 0; k < count; ++k) {
        PopupMenuItem& item = *PopupMenu_Item(menu, k);
        // Build gives no ids to a submenu behind a separator, so it must be skipped here too.
        if ((item.flags & kMenuItemSeparator) || item.submenu == nullptr) continue;
        PopupMenu& sub = *item.submenu;
        const int base = counter;
        counter += PopupMenu_ItemCount(sub);
        // Earlier ranges are already ruled out, so id is at least base: in 3 .. 4, id 4 is index
        // 1.
        if (id < counter) {
            sub.chosenIndex = id - base;
            return &sub;
        }
        if (PopupMenu* found = Search(sub, id, counter)) return found;
    }
    return nullptr;
}

} // namespace

PlatformMenu BuildMenuHandle(const PopupMenu& menu) {
    int counter = 0;
    return Build(menu, counter);
}

PopupMenu* FindMenuCommand(PopupMenu& menu, int id) {
    if (id < 0) return nullptr;
    int counter = PopupMenu_ItemCount(menu);
    if (id < counter) {
        menu.chosenIndex = id;
        return &menu;
    }
    return Search(menu, id, counter);
}
