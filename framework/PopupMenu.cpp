/*
 * Keeps a menu's entries as owned pointers in a byte buffer, whose used size divided by the
 * pointer size is the entry count. The adding functions make an entry, fill it and pass it to
 * PopupMenu_AddItem, which appends or deletes it. PopupMenu_Destroy deletes the entries and serves
 * both the destructor and PopupMenu_Init.
 */
#include "framework/PopupMenu.h"

#include <cstdio>

namespace {

PopupMenuItem** Slots(const PopupMenu& menu) {
    return static_cast<PopupMenuItem**>(menu.items.data);
}

} // namespace

PopupMenu::~PopupMenu() {
    PopupMenu_Destroy(*this);
}

void PopupMenu_Init(PopupMenu& menu) {
    PopupMenu_Destroy(menu);
    menu.numbering = kMenuNumberingNone;
    menu.chosenIndex = -1;
}

void PopupMenu_InitElement(PopupMenu* menus, int count) {
    for (int i = 0; menus != nullptr && i < count; ++i) PopupMenu_Init(menus[i]);
}

PopupMenuItem* PopupMenu_AddItem(PopupMenu& menu, PopupMenuItem* item) {
    if (item == nullptr) return nullptr;
    const int count = PopupMenu_ItemCount(menu);
    const int bytes = (count + 1) * int(sizeof(PopupMenuItem*));
    HeapBuf_Resize(menu.items, bytes);
    // The used size shows whether the list grew: a third entry with 8-byte pointers needs 24
    // bytes. The caller has already given the entry up, so without a slot it must be deleted here.
    if (menu.items.used != bytes) {
        delete item;
        return nullptr;
    }
    Slots(menu)[count] = item;
    return item;
}

PopupMenuItem* PopupMenu_AddTextItem(PopupMenu& menu, const char* text) {
    auto* item = new PopupMenuItem;
    PopupMenuItem_Init(*item, text, 0);
    return PopupMenu_AddItem(menu, item);
}

PopupMenuItem* PopupMenu_AddSubmenu(PopupMenu& menu, const char* text, PopupMenu* submenu) {
    auto* item = new PopupMenuItem;
    PopupMenuItem_InitSubmenu(*item, text, submenu);
    return PopupMenu_AddItem(menu, item);
}

PopupMenuItem* PopupMenu_AddSeparator(PopupMenu& menu) {
    auto* item = new PopupMenuItem;
    PopupMenuItem_Init(*item, "", kMenuItemSeparator);
    return PopupMenu_AddItem(menu, item);
}

void PopupMenu_CheckItemAlone(PopupMenu& menu, int index) {
    const int count = PopupMenu_ItemCount(menu);
    for (int i = 0; i < count; ++i) {
        PopupMenuItem& item = *Slots(menu)[i];
        // An index that matches no entry, such as -1, leaves nothing checked.
        item.flags = i == index ? item.flags | kMenuItemChecked : item.flags & ~kMenuItemChecked;
    }
}

void PopupMenu_Destroy(PopupMenu& menu) {
    // The entries go first, while the buffer still holds the pointers to them.
    for (int i = PopupMenu_ItemCount(menu) - 1; i >= 0; --i) delete Slots(menu)[i];
    HeapBuf_Resize(menu.items, 0);
}

int PopupMenu_ItemCount(const PopupMenu& menu) {
    return menu.items.data ? menu.items.used / int(sizeof(PopupMenuItem*)) : 0;
}

PopupMenuItem* PopupMenu_Item(const PopupMenu& menu, int index) {
    if (index < 0 || index >= PopupMenu_ItemCount(menu)) return nullptr;
    return Slots(menu)[index];
}

std::string PopupMenu_ShownText(const PopupMenu& menu, int index) {
    const PopupMenuItem* item = PopupMenu_Item(menu, index);
    if (item == nullptr) return {};
    const char* text = String_Get(item->text);
    static const char* const kFormats[] = {"%1d: %s", "%02d: %s", "%03d: %s"};
    if (menu.numbering < kMenuNumbering1 || menu.numbering > kMenuNumbering3) return text;
    const char* format = kFormats[menu.numbering - 1];
    // This call only measures; the second writes the text and its terminator, which the resize
    // then drops. Mode 2 at index 4 with "Save" gives "05: Save", length 8.
    const int length = std::snprintf(nullptr, 0, format, index + 1, text);
    if (length <= 0) return text;
    std::string shown(size_t(length) + 1, '\0');
    std::snprintf(shown.data(), shown.size(), format, index + 1, text);
    shown.resize(size_t(length));
    return shown;
}
