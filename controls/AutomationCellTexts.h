#pragma once
// The texts the automation list shows for an item: which of its two lines of twelve cells carry
// a text for the item's input and output types, and what each says. Every name comes from a
// table with "n/a" for an index outside it, and a SysEx message is read only within its record.

#include "model/AutomationItem.h"

#include <span>

inline constexpr int kCellTextSize = 64; // "%02d: " with the longest parameter name fits

// One cell with a text.
struct AutomationCellText {
    int line = 0;
    int column = 0;
    bool dim = false;              // a "- -" placeholder or a derived LSB, drawn at brightness 10
    char text[kCellTextSize] = {}; // empty for the SysEx body, whose bytes are drawn one by one
};

// The name tables of the list and of its menus.
inline constexpr const char* kInputTypeNames[] = {"CC", "CC-W", "RPN", "RPN-W", "NRPN", "NRPN-W", "MChain"};
// Output types -2 .. 7.
inline constexpr const char* kOutputTypeNames[] = {"NONE",  "PAR",  "CC",     "CC-W",   "RPN",
                                                   "RPN-W", "NRPN", "NRPN-W", "B-PROG", "SysEx"};
inline constexpr const char* kInputPortNames[] = {"din.1", "din.2", "Dev.1", "Dev.2", "PC.1", "PC.2"};
inline constexpr const char* kOutputPortNames[] = {"din.A", "din.B", "din.C", "din.D", "Dev.A", "Dev.B",
                                                   "Dev.C", "Dev.D", "PC.A",  "PC.B",  "PC.C",  "PC.D"};
inline constexpr const char* kModeNames[] = {"Norm", "Dec1", "Inc1", "Togl"};

// Entry `index` of a name table; "n/a" outside it.
const char* TableText(std::span<const char* const> table, int index);
// The name of an output type: the table, a device template's name, or "n/a".
void OutputTypeText(int type, char* out, int size);

// Writes the texts of the item shown in display row `row` into `out` (room for every cell of
// both lines); returns how many were written. The SysEx body is one entry with an empty text.
int AutomationCellTexts(const AutomationItem& item, int row, AutomationCellText* out);

// Message bytes of a "SysEx" item that are shown and edited: its length less F0 and F7, with the
// length limited to what the record holds; 0 below 3.
int MessageByteCount(const AutomationItem& item);
// The text of a message byte: "%02X" for 0..127, "vH", "vL", "cS" for the placeholders, "na" for
// any other value. `out` holds at least 3 characters.
void MessageByteText(uint8_t byte, char* out, int size);
