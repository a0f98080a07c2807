#pragma once
// A popup menu built for one showing: its entries, the submenus they open and a numbering mode
// that puts each entry's position in front of its text. The window side shows it
// (IGraphics::ShowPopupMenu) and reports the choice as the menu that holds the chosen entry
// with its chosen index set (see framework/MenuCommand.h). Submenus belong to whoever made them,
// not to the entry that opens them.

#include "framework/HeapBuf.h"
#include "framework/PopupMenuItem.h"

#include <string>

// Numbering modes: the entry's 1-based position (separators and submenu entries count) put in
// front of its text with "%1d: %s", "%02d: %s" or "%03d: %s".
enum PopupMenuNumbering : int {
    kMenuNumberingNone = 0,
    kMenuNumbering1 = 1,
    kMenuNumbering2 = 2,
    kMenuNumbering3 = 3
};

struct PopupMenu {
    PopupMenu() = default;
    ~PopupMenu();
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    int numbering = kMenuNumberingNone; // PopupMenuNumbering
    int chosenIndex = -1;               // set by the window side on the menu holding the choice
    HeapBuf items{nullptr, 0, 0, 4096}; // PopupMenuItem pointers in display order, owned
};

// Numbering 0, chosen index -1, no entries (entries held before are deleted).
void PopupMenu_Init(PopupMenu& menu);
// The same for each of `count` menus of an array.
void PopupMenu_InitElement(PopupMenu* menus, int count);

// Appends an entry made with new; the menu takes it over. When the list cannot grow the entry
// is deleted, the menu is left as it was and none is returned.
PopupMenuItem* PopupMenu_AddItem(PopupMenu& menu, PopupMenuItem* item);
// Appends a plain entry (flags 0) and returns it, so the caller can set its flags.
PopupMenuItem* PopupMenu_AddTextItem(PopupMenu& menu, const char* text);
// Appends an entry that opens the submenu.
PopupMenuItem* PopupMenu_AddSubmenu(PopupMenu& menu, const char* text, PopupMenu* submenu);
// Appends a separator: empty text, flags 8.
PopupMenuItem* PopupMenu_AddSeparator(PopupMenu& menu);
// Sets the checked flag on entry `index` and clears it on every other entry.
void PopupMenu_CheckItemAlone(PopupMenu& menu, int index);
// Deletes the entries from the last to the first and frees the list; submenus are left alone.
void PopupMenu_Destroy(PopupMenu& menu);

int PopupMenu_ItemCount(const PopupMenu& menu);
// Entry `index`, or none outside the list.
PopupMenuItem* PopupMenu_Item(const PopupMenu& menu, int index);
// The text entry `index` is shown with: its own text, numbered by the menu's mode.
std::string PopupMenu_ShownText(const PopupMenu& menu, int index);
