#pragma once
// Building the main object's popup menus from tables of entry texts.

#include "framework/PopupMenu.h"

#include <span>
#include <string>

// Appends one entry per text in order, a separator for nullptr; the entry at `submenuAt` opens
// `submenu`.
void AddMenuItems(PopupMenu& menu, std::span<const char* const> texts, int submenuAt = -1,
                  PopupMenu* submenu = nullptr);
// Appends a plain entry, ticked when `checked`; returns it (none when the list cannot grow).
PopupMenuItem* AddMenuItem(PopupMenu& menu, const std::string& text, bool checked = false);
// Ticks an entry.
void CheckMenuItem(PopupMenuItem* item);

// A "Select ..." submenu: the parameter a choice of it sets, the value of its first entry, and
// the flags the change is applied with.
struct MenuSelect {
    int param;
    int firstValue;
    int flags;
};
