#pragma once
// What the value menu of a parameter is built from and what its handler reads back: the
// parameter and its definition, the menu with its submenus, and what each item before the value
// items stands for.

#include "framework/PopupMenu.h"
#include "model/ParamInfo.h"

#include <cstdint>

// What an item placed before the value items does.
enum ValueMenuItemKind : int {
    kValueItemSeparator = 1,
    kValueItemReset = 2,    // the definition's default
    kValueItemKeyLearn = 3, // wait for a key played on the unit
    kValueItemNoKey = 4,    // the definition's minimum
    kValueItemKeys = 6,     // the submenu of the held keys k1 .. k5
};

// Which value each item after the item kinds stands for, item u counted from the first of them.
enum class ValueMenuRule : uint8_t {
    None,          // none: the values sit in the submenus
    Every,         // u + minimum
    ChuckVelocity, // 15, 31, 47, 63, then 64, 80, 96, 112
    Eighths,       // 8 u
    Gate,          // 10 u + 10
    Tenths,        // 10 u + minimum
};

struct ParamMenuContext {
    static constexpr int kSubmenuCount = 12;
    static constexpr int kMaxKinds = 8;

    // Back to an empty menu for parameter 0.
    void Clear();

    int16_t param = 0;                        // the parameter the menu sets
    int8_t instance = 0;                      // the instance whose value it sets
    ParamInfo_t def;                          // the parameter's definition as the menu shows it
    PopupMenu top;                            // the menu shown
    PopupMenu submenus[kSubmenuCount];        // "k1 .. k5" and the octave submenus, in that order
    int submenusUsed = 0;                     // submenus given to an item so far
    uint8_t keyLearn = 0;                     // 1: a note or key list, whose values sit in submenus
    int firstNoteSubmenu = 0;                 // the submenu of the lowest octave
    int valueOffset = 0;                      // the value of that submenu's first entry
    int kinds[kMaxKinds] = {};                // ValueMenuItemKind of each item before the value items
    int kindCount = 0;                        // items before the value items
    ValueMenuRule rule = ValueMenuRule::None; // the value items' values
};
