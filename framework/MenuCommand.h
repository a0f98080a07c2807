#pragma once
// What a popup menu's choice is, and how a menu tree becomes the platform's menu and back.
//
// A choice is the index of the chosen entry within the menu that holds it, counted from 0
// (separators and submenu entries count), or -1 when nothing was chosen. The platform's menu
// carries command ids numbered in one sequence over the whole tree: a menu takes the next range
// of ids when it is reached, before its entries are added, so the top menu's entries have the
// ids 0 .. n - 1 and each submenu takes the next range, depth first in entry order.

#include "framework/PopupMenu.h"
#include "platform/PlatformDialogs.h"

using MenuCommand = int;
inline constexpr MenuCommand kNoMenuCommand = -1;

// The platform's menu for the tree: texts numbered by each menu's mode, separators, greyed
// (flag 1 or 2) and checked entries, submenus (whose entries show the checked flag only).
PlatformMenu BuildMenuHandle(const PopupMenu& menu);

// The menu of the tree that holds the entry with the command id, with its chosen index set;
// none for an id outside the tree.
PopupMenu* FindMenuCommand(PopupMenu& menu, int id);
