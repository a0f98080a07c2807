/*
 * Derives the caption, item byte, value range and visibility of the cells that present an
 * automation item from its input and output types. kRules lists the possible cells, and
 * Automation_BuildColumns copies the first match for each position into an array. That array is
 * the caller's own or the shared one in Automation(), which Automation_ShowSelected rebuilds when
 * the item's types differ from those it was built for. For kAutoOutPar the range has to be set
 * after the build, since the build itself writes 0..1.
 */
#include "model/AutomationColumns.h"

#include "model/ParamNames.h"

#include <cstring>

namespace {

// Input classes: the cells of line 0 and the lower "LSB" depend on them.
enum InputClass : uint8_t {
    // Each class is a single bit, so a rule can name several and one AND tests them all.
    kInputController = 1, // "CC", "CC-W"
    kInputNumbered = 2,   // "RPN" .. "NRPN-W" and any other type but "MChain"
    kInputMetaChain = 4,  // "MChain"
    kInputNotMeta = kInputController | kInputNumbered,
    kInputAny = kInputNotMeta | kInputMetaChain,
};

// Output types as bits: bit t + 2 for t = -2..10.
constexpr uint16_t Out(int type) {
    // Type -2 gives bit 0 and type 10 gives bit 12. A type below -2 would shift by a negative
    // count, which is undefined, so MatchesOutput checks the range before calling this.
    return static_cast<uint16_t>(1u << (type + 2));
}
constexpr uint16_t kOutAny = 0xFFFF; // also types outside -2..10
constexpr uint16_t kOutPar = Out(kAutoOutPar);
constexpr uint16_t kOutSysEx = Out(kAutoOutSysEx);
constexpr uint16_t kOutBankProgram = Out(kAutoOutBankProgram);
constexpr uint16_t kOutTemplates = Out(8) | Out(9) | Out(10);
constexpr uint16_t kOutChannelled = Out(0) | Out(1) | Out(2) | Out(3) | Out(4) | Out(5) | Out(6); // 0..6
constexpr uint16_t kOutMidi = kOutChannelled | kOutTemplates; // 0..6, 8..10
// Kept apart because the MSB cell of kOutBankProgram goes down to -1, while that of the other
// kinds starts at 0.
constexpr uint16_t kOutMidiNoBank = kOutMidi & ~kOutBankProgram;
constexpr uint16_t kOutSent = kOutMidi | kOutSysEx; // 0..10
constexpr uint16_t kOutNumbered = Out(2) | Out(3) | Out(4) | Out(5);
constexpr uint16_t kOutWide = Out(1) | Out(3) | Out(5); // the 14-bit kinds

// One possible cell; the first rule that matches a position wins.
struct ColumnRule {
    int8_t line;
    int8_t column;
    uint8_t inputs;   // InputClass bits
    uint16_t outputs; // output type bits
    bool shortOnly;   // only for short SysEx messages
    const char* caption;
    uint8_t itemByte;
    int16_t min;
    int16_t max;
    bool shown = true;
    bool parRange = false; // range of the "PAR" parameter
};

constexpr uint8_t kNone = kNoItemByte;

constexpr ColumnRule kRules[] = {
    {0, 0, kInputAny, kOutAny, false, "Num", kNone, 0, 0},
    {0, 1, kInputAny, kOutAny, false, "INPUT:", kItemInType, 0, 6},
    {0, 2, kInputMetaChain, kOutAny, false, "MChain", kItemInNumber, 0, 16},
    {0, 2, kInputNotMeta, kOutAny, false, "PORT", kItemInPort, 0, 5},
    {0, 3, kInputNotMeta, kOutAny, false, "CH", kItemInChannel, -1, 15},
    {0, 4, kInputNotMeta, kOutAny, false, "MSB", kItemInNumber, 0, 127},
    {0, 5, kInputNotMeta, kOutAny, false, "Max", kItemInMax, 0, 127},
    {0, 6, kInputAny, kOutAny, false, "OUT:", kItemOutType, -2, 10},
    {0, 7, kInputAny, kOutPar, false, "PARAM", kItemParameter, kParamPatchVer + 1, kParamCtrlPolyPressure},
    {0, 7, kInputAny, kOutSent, false, "PORT", kItemOutPort, 0, 11},
    {0, 8, kInputAny, kOutSysEx, false, "Len", kItemOutChannel, 6, 16},
    {0, 8, kInputAny, kOutChannelled, false, "CH", kItemOutChannel, 0, 15},
    {0, 9, kInputNotMeta, kOutSysEx, false, "Min", kItemOutMin, 0, 127},
    {0, 9, kInputMetaChain, kOutSysEx, false, "vHi", kItemOutMax, 0, 127},
    {0, 9, kInputAny, kOutBankProgram, false, "MSB", kItemOutNumber, -1, 127},
    {0, 9, kInputAny, kOutMidiNoBank, false, "MSB", kItemOutNumber, 0, 127},
    {0, 10, kInputNotMeta, kOutSysEx, false, "Max", kItemOutMax, 0, 127},
    {0, 10, kInputMetaChain, kOutSysEx, false, "vLo", kItemOutMin, 0, 127},
    {0, 10, kInputNotMeta, kOutMidi, false, "Max", kItemOutMax, 0, 127},
    {0, 10, kInputMetaChain, kOutBankProgram, false, "PRG", kItemOutMax, 0, 127},
    {0, 10, kInputMetaChain, kOutMidiNoBank, false, "vHi", kItemOutMax, 0, 127},

    {1, 1, kInputAny, kOutAny, false, "Caption", kNone, 0, 0},
    {1, 4, kInputController, kOutAny, false, "LSB", kItemInLsb, 0, 127, false},
    {1, 4, kInputNumbered, kOutAny, false, "LSB", kItemInLsb, 0, 127},
    {1, 5, kInputNotMeta, kOutAny, false, "Min", kItemInMin, 0, 127},
    {1, 6, kInputAny, kOutSysEx, false, "sysEx body", kNone, 0, 0},
    {1, 7, kInputAny, kOutPar, false, "MODE", kItemMode, 0, 3},
    {1, 7, kInputNotMeta, kOutMidi, false, "MODE", kItemMode, 0, 3},
    {1, 8, kInputAny, kOutPar, false, "Inst", kItemOutPort, -2, 7},
    {1, 9, kInputAny, kOutPar, false, "Min", kItemOutMin, 0, 1, true, true},
    {1, 9, kInputAny, kOutBankProgram, false, "LSB", kItemOutLsb, -1, 127},
    {1, 9, kInputAny, kOutNumbered, false, "LSB", kItemOutLsb, 0, 127},
    {1, 9, kInputAny, kOutMidi, false, "LSB", kItemOutLsb, 0, 127, false},
    {1, 10, kInputAny, kOutPar, false, "Max", kItemOutMax, 0, 1, true, true},
    {1, 10, kInputNotMeta, kOutMidi, false, "Min", kItemOutMin, 0, 127},
    {1, 10, kInputMetaChain, kOutWide, false, "vLo", kItemOutMin, 0, 127},
    {1, 11, kInputAny, kOutPar, false, "Cur", kItemOutChannel, 0, 1, true, true},
    {1, 11, kInputAny, kOutSysEx, true, "Cur", kItemCurrent, 0, 127},
    {1, 11, kInputAny, kOutMidi, false, "Cur", kNone, 0, 1},
};

uint8_t ClassOfInput(int type) {
    if (type == kAutoInMChain) return kInputMetaChain;
    // Types not named here count as numbered, so an unknown input type gets the shown LSB cell.
    return type == kAutoInCC || type == kAutoInCCW ? kInputController : kInputNumbered;
}

bool MatchesOutput(uint16_t outputs, int type) {
    // Tested ahead of the range, so these rules also accept a type such as 11, which every other
    // mask rejects.
    if (outputs == kOutAny) return true;
    return type >= kAutoOutNone && type <= kAutoOutLastTemplate && (outputs & Out(type)) != 0;
}

} // namespace

const AutomationColumn* Automation_Cell(const AutomationColumn (&columns)[kAutomationCells], int line,
                                        int column) {
    if (line < 0 || line >= kAutomationLines || column < 0 || column >= kAutomationColumns) return nullptr;
    return &columns[line * kAutomationColumns + column];
}

void Automation_BuildColumns(AutomationColumn (&columns)[kAutomationCells], int inputType, int outputType,
                             bool isShort) {
    // Cells that no rule claims keep these defaults, so nothing is left over from an earlier pair
    // of types.
    for (AutomationColumn& cell : columns) cell = AutomationColumn{};
    bool taken[kAutomationCells] = {};
    const uint8_t inputClass = ClassOfInput(inputType);
    for (const ColumnRule& rule : kRules) {
        const int index = rule.line * kAutomationColumns + rule.column;
        if (taken[index] || (rule.inputs & inputClass) == 0 || !MatchesOutput(rule.outputs, outputType))
            continue;
        // Skips before the position is marked as taken, which leaves it open to a later rule.
        if (rule.shortOnly && !isShort) continue;
        taken[index] = true;
        AutomationColumn& cell = columns[index];
        // Copies at most one character less than the field holds, leaving its last byte as the
        // reset above set it.
        std::strncpy(cell.caption, rule.caption, sizeof(cell.caption) - 1);
        cell.itemByte = rule.itemByte;
        cell.shown = rule.shown ? 1 : 0;
        cell.min = rule.min;
        cell.max = rule.max;
    }
}

// Gives the Min, Max and Cur cells the same bounds. It writes to those positions whatever they
// hold, so it must follow a build for kAutoOutPar; after another build it would overwrite, for
// example, the 0..127 of an LSB cell.
void Automation_SetParRange(AutomationColumn (&columns)[kAutomationCells], int min, int max) {
    for (const ColumnRule& rule : kRules) {
        if (!rule.parRange) continue;
        AutomationColumn& cell = columns[rule.line * kAutomationColumns + rule.column];
        cell.min = static_cast<int16_t>(min);
        cell.max = static_cast<int16_t>(max);
    }
}

void Automation_BuildItemColumns(AutomationColumn (&columns)[kAutomationCells], const AutomationItem& item) {
    // For SysEx, outChannel holds the length: 13 still counts as short and gets the "Cur" cell, 14
    // does not. No other output has a shortOnly rule, so the flag has no effect there.
    Automation_BuildColumns(columns, item.inType, item.outType, item.outChannel <= 13);
    if (item.outType == kAutoOutPar) Automation_SetParRange(columns, item.outMin, item.outMax);
}

void Automation_SetColumns(int inputType, int outputType, bool isShort) {
    AutomationState& s = Automation();
    Automation_BuildColumns(s.columns, inputType, outputType, isShort);
    // The types are recorded along with the cells because Automation_ShowSelected compares them to
    // decide whether to rebuild; cells changed without them would be taken for current.
    s.columnInputType = inputType;
    s.columnOutputType = outputType;
}

void Automation_ShowSelected(const AutomationItem* item) {
    AutomationState& s = Automation();
    // A null item stands for the one on the cursor's row; if that row has none either, the cells
    // for types 0 and 0 are used.
    if (!item) item = Automation_RowItem(s.cursor.row);
    if (!item) {
        if (s.columnInputType != 0 || s.columnOutputType != 0) Automation_SetColumns(0, 0, false);
        return;
    }
    if (item->inType != s.columnInputType || item->outType != s.columnOutputType) {
        Automation_SetColumns(item->inType, item->outType, item->outChannel <= 13);
    }
    // Needed even when the rebuild was skipped: two items of the same types can have different
    // bounds, say 0..1 and 10..90. After a rebuild it replaces the 0..1 from the rules.
    if (item->outType == kAutoOutPar) Automation_SetParRange(s.columns, item->outMin, item->outMax);
}
