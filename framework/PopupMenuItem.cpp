/*
 * Sets an entry's text, submenu and flags together, so an entry filled again keeps none of its
 * earlier values.
 */
#include "framework/PopupMenuItem.h"

#include <cstring>

namespace {

void SetText(HeapString& string, const char* text) {
    // Null text counts as empty, since strlen must not be given null.
    const int length = text ? int(std::strlen(text)) : 0;
    if (length > 0)
        String_SetAt(string, 0, text, length);
    else
        String_SetAt(string, 0, "", 0);
}

} // namespace

void PopupMenuItem_Init(PopupMenuItem& item, const char* text, int flags) {
    SetText(item.text, text);
    item.submenu = nullptr;
    item.flags = flags;
}

void PopupMenuItem_InitSubmenu(PopupMenuItem& item, const char* text, PopupMenu* submenu) {
    SetText(item.text, text);
    item.submenu = submenu;
    item.flags = 0;
}
