/*
 * Appends entries to popup menus in call order and ticks them.
 */
#include "app/MenuItems.h"

void AddMenuItems(PopupMenu& menu, std::span<const char* const> texts, int submenuAt, PopupMenu* submenu) {
    for (size_t i = 0; i < texts.size(); ++i) {
        // Tested first, so a null text never reaches the calls below; the separator still uses up
        // an index, which submenuAt has to count.
        if (texts[i] == nullptr)
            PopupMenu_AddSeparator(menu);
        else if (int(i) == submenuAt && submenu != nullptr)
            PopupMenu_AddSubmenu(menu, texts[i], submenu);
        else
            PopupMenu_AddTextItem(menu, texts[i]);
    }
}

PopupMenuItem* AddMenuItem(PopupMenu& menu, const std::string& text, bool checked) {
    PopupMenuItem* item = PopupMenu_AddTextItem(menu, text.c_str());
    if (checked) CheckMenuItem(item);
    return item;
}

void CheckMenuItem(PopupMenuItem* item) {
    // Null stands for an append that failed, and the tick is then dropped.
    if (item != nullptr) item->flags |= kMenuItemChecked;
}
