#pragma once
// The popup menus of the automation list: the list commands, and the menu of a cell with the
// entry of the cell's present value checked. A chosen entry is read back as the value the cell
// takes (or the command to run).

#include "framework/PopupMenu.h"
#include "model/AutomationItem.h"

#include <optional>

class AutomationCellMenu {
  public:
    enum class Kind {
        None,     // the cell has no menu
        Commands, // the list commands; the value is the command 0..6
        EditName, // the caption's "edit name"
        Value,    // the value is the cell's new value
    };

    AutomationCellMenu();
    ~AutomationCellMenu();
    AutomationCellMenu(const AutomationCellMenu&) = delete;
    AutomationCellMenu& operator=(const AutomationCellMenu&) = delete;

    // The seven list commands.
    void BuildCommands();
    // The menu of the cell at (line, column) of an item; `byteIndex` is the message byte under the
    // pointer in the SysEx body. Returns what the menu is for.
    Kind BuildCell(const AutomationItem& item, int line, int column, int byteIndex);

    PopupMenu& Menu() { return top_; }
    // What the chosen entry stands for, given the menu that holds it (as ShowPopupMenu returns
    // it); none when nothing of this menu was chosen.
    std::optional<int> ChosenValue(const PopupMenu* chosen) const;

  private:
    static constexpr int kGroups = 8;     // submenus of sixteen values, 0 .. 127
    static constexpr int kGroupSize = 16; //

    void Clear();
    // Adds the entries of a name table, the one at `checked` marked.
    void AddNames(const char* const* names, int count, int checked);
    void AddText(const char* text, bool checked);
    // The eight submenus of the values 0 .. 127, titled and listed in hexadecimal and decimal
    // (message bytes) or in decimal only; the entry of `current` and its submenu marked.
    void AddValueGroups(int current, bool hexadecimal);

    PopupMenu top_;             // the menu shown
    PopupMenu groups_[kGroups]; // its submenus, when it has them
    int offset_ = 0;            // value of the top menu's first entry
};
