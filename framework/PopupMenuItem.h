#pragma once
// One entry of a popup menu: its text, the submenu it opens and its flags.

#include "framework/HeapString.h"

struct PopupMenu;

enum PopupMenuItemFlags : int {
    kMenuItemGreyed = 1,
    kMenuItemDisabled = 2,
    kMenuItemChecked = 4,
    kMenuItemSeparator = 8, // shown as a separator whatever its text
};

struct PopupMenuItem {
    HeapString text;              // the entry's text
    PopupMenu* submenu = nullptr; // the submenu the entry opens, or none; not owned
    int flags = 0;                // PopupMenuItemFlags
};

// Sets the text (copied) and the flags; no submenu.
void PopupMenuItem_Init(PopupMenuItem& item, const char* text, int flags);
// Sets the text (copied) and the submenu the entry opens; flags 0.
void PopupMenuItem_InitSubmenu(PopupMenuItem& item, const char* text, PopupMenu* submenu);
