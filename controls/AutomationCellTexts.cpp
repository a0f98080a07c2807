/*
 * Turns one automation item into the list of cell texts to draw. AutomationCellTexts wraps the
 * caller's array in a CellList and writes the cells common to all items; InputCells and
 * OutputCells then add those the item's types call for, the latter handing on to a function for
 * parameters, SysEx or other MIDI output. The count returned is the number of Put calls made. The
 * bytes of a SysEx body are handled apart, through MessageByteCount and MessageByteText.
 */
#include "controls/AutomationCellTexts.h"

#include "model/AutomationState.h"
#include "model/GlobalState.h"
#include "model/ParamText.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kMaxLength = kAutomationMessageSize + 2; // F0, the body, F7

// Relies on the controller types being consecutive, "CC" to "NRPN-W"; meta-chains and unknown
// types fall outside.
bool IsInputController(int type) {
    return type >= kAutoInCC && type <= kAutoInNRPNW;
}

// Collects the cells of one item.
class CellList {
  public:
    explicit CellList(AutomationCellText* out) : out_(out) {}

    // A new cell at (line, column) with a formatted text.
    template <typename... Args>
    AutomationCellText& Put(int line, int column, const char* format, Args... args) {
        // The caller's array must have room for one more cell. Assigning a fresh cell clears any
        // dim flag or text an earlier use of the array left there.
        AutomationCellText& cell = out_[count_++];
        cell = AutomationCellText{};
        cell.line = line;
        cell.column = column;
        // Longer text is cut to 63 characters and a terminator; the loop below leaves zero bytes
        // as they are, so the string still ends there.
        std::snprintf(cell.text, sizeof cell.text, format, args...);
        // Captions come from files and the unit: a line break would draw the rest of the text
        // on the rows below.
        for (char& c : cell.text)
            if ((c > 0 && c < ' ') || c == '\x7F') c = ' ';
        return cell;
    }
    void Text(int line, int column, const char* text) { Put(line, column, "%s", text); }
    void Number(int line, int column, int value) { Put(line, column, "%03d", value); }
    // "- -" when the byte holds its "none" value, else the number.
    void NumberOrNone(int line, int column, int value, bool none, bool dim) {
        if (none) {
            Put(line, column, "%s", "- -").dim = true;
        } else {
            Put(line, column, "%03d", value).dim = dim;
        }
    }
    int Count() const { return count_; }

  private:
    AutomationCellText* out_; // room for every cell
    int count_ = 0;           // cells written
};

void InputCells(CellList& cells, const AutomationItem& item) {
    const int type = item.inType;
    cells.Text(0, 1, TableText(kInputTypeNames, type));
    if (type == kAutoInMChain) {
        if (item.inNumber == 0) {
            cells.Text(0, 2, "---");
        } else {
            cells.Put(0, 2, "M%02d", int{item.inNumber});
        }
        // A meta-chain is described by its number alone, so the port, channel and range cells stay
        // unwritten.
        return;
    }
    cells.Text(0, 2, item.inPort == -1 ? "any" : TableText(kInputPortNames, item.inPort));
    if (!IsInputController(type)) return;
    if (item.inChannel == -1) {
        cells.Text(0, 3, "all");
    } else {
        cells.Put(0, 3, "%02d", item.inChannel + 1);
    }
    cells.Number(0, 4, item.inNumber);
    cells.Number(0, 5, item.inMax);
    cells.Number(1, 5, item.inMin);
    // Plain "CC" shows no LSB whatever the byte holds; for the other types 255 means none, and the
    // LSB of "CC-W" is dimmed.
    cells.NumberOrNone(1, 4, item.inLsb, type == kAutoInCC || item.inLsb == 255, type == kAutoInCCW);
}

void ParameterCells(CellList& cells, const AutomationItem& item) {
    char name[48];
    GetParamName(CurrentInstance(), ItemParameter(item), name, sizeof name);
    cells.Put(0, 7, "%02d: %s", ItemParameter(item), name);
    if (item.outPort == -2) {
        cells.Text(1, 8, "all");
    } else if (item.outPort == -1) {
        cells.Text(1, 8, "cur");
    } else {
        cells.Put(1, 8, "i:%d", item.outPort + 1);
    }
    cells.Number(1, 9, item.outMin);
    cells.Number(1, 10, item.outMax);
    cells.Number(1, 11, item.current);
}

void SysExCells(CellList& cells, const AutomationItem& item) {
    cells.Text(1, 6, "");
    cells.Put(0, 8, "%02d", int{item.outChannel});
    // For a meta-chain the two limits change places: outMin 10 and outMax 100 show as 100 in
    // column 9 and 010 in column 10.
    const bool metaChain = item.inType == kAutoInMChain;
    cells.Number(0, 9, metaChain ? item.outMax : item.outMin);
    cells.Number(0, 10, metaChain ? item.outMin : item.outMax);
    // A message of 13 bytes or more, so with at least 11 in its body, gets no current-value cell.
    if (item.outChannel <= 12) cells.Number(1, 11, item.current);
}

void MidiCells(CellList& cells, const AutomationItem& item) {
    const int type = item.outType;
    if (type <= kAutoOutBankProgram) cells.Put(0, 8, "%02d", item.outChannel + 1);
    cells.NumberOrNone(0, 9, item.outNumber, item.outNumber == -1, false);
    cells.NumberOrNone(1, 9, item.outLsb, item.outLsb == 255, type == kAutoOutCCW);
    cells.Number(0, 10, item.outMax);
    const bool wide = type == kAutoOutCCW || type == kAutoOutRPNW || type == kAutoOutNRPNW;
    if (item.inType != kAutoInMChain || wide) cells.Number(1, 10, item.outMin);
    if (AutomationOutput_Find(item) >= 0) cells.Number(1, 11, item.current);
}

void OutputCells(CellList& cells, const AutomationItem& item) {
    const int type = item.outType;
    char name[kCellTextSize];
    OutputTypeText(type, name, sizeof name);
    cells.Text(0, 6, name);
    const bool known = type >= kAutoOutPar && type <= kAutoOutLastTemplate;
    if (!known) return; // "NONE" and types outside the table show only their type
    if ((type == kAutoOutPar || IsMidiOutputType(type)) && item.inType != kAutoInMChain)
        cells.Text(1, 7, TableText(kModeNames, item.mode));
    if (type == kAutoOutPar) {
        ParameterCells(cells, item);
        // For a parameter outPort is an instance choice, so the function must return before it is
        // looked up as a port name.
        return;
    }
    cells.Text(0, 7, TableText(kOutputPortNames, item.outPort));
    if (type == kAutoOutSysEx) {
        SysExCells(cells, item);
    } else {
        MidiCells(cells, item);
    }
}

} // namespace

const char* TableText(std::span<const char* const> table, int index) {
    return index >= 0 && index < int(table.size()) ? table[size_t(index)] : "n/a";
}

void OutputTypeText(int type, char* out, int size) {
    // The template lookup comes first, and the table serves the types it returns null for; there
    // type -2 becomes index 0, "NONE".
    if (const SysExDeviceTemplate* device = GetSysExTemplate(type - kAutoOutTemplate)) {
        // The precision stops the read at the end of the name array, so a name that fills it needs
        // no terminator.
        std::snprintf(out, size_t(size), "%.*s", int(sizeof device->name), device->name);
    } else {
        std::snprintf(out, size_t(size), "%s", TableText(kOutputTypeNames, type - kAutoOutNone));
    }
}

int AutomationCellTexts(const AutomationItem& item, int row, AutomationCellText* out) {
    CellList cells(out);
    cells.Number(0, 0, row + 1);
    if (item.used == 0) cells.Text(1, 0, "off");
    cells.Put(1, 1, "%.*s", kAutomationCaptionSize, item.caption);
    InputCells(cells, item);
    OutputCells(cells, item);
    return cells.Count();
}

int MessageByteCount(const AutomationItem& item) {
    // The upper limit keeps every index below the count inside message; a length of 6 gives 4
    // bytes, and 2 or less gives 0.
    return std::max(std::min<int>(item.outChannel, kMaxLength) - 2, 0);
}

void MessageByteText(uint8_t byte, char* out, int size) {
    switch (byte) {
    case kSysExValueHigh: std::snprintf(out, size_t(size), "vH"); return;
    case kSysExValueLow: std::snprintf(out, size_t(size), "vL"); return;
    case kSysExChecksum: std::snprintf(out, size_t(size), "cS"); return;
    default:
        // The placeholders are matched above, so a byte of 10 gives "0A" here and the remaining
        // values over 127 give "na".
        if (byte <= 127) {
            std::snprintf(out, size_t(size), "%02X", byte);
        } else {
            std::snprintf(out, size_t(size), "na");
        }
    }
}
