/*
 * Turns text typed into a cell of the automation list into an edit of one item.
 * Automation_SetCellText takes the item from its caller but the cell from the shared cursor, so
 * the cursor has to stand on the cell being typed before the call. Caption and current value have
 * paths of their own; other cells go through small readers that return a number or nothing, and
 * only a number reaches Automation_SetCellValue. Text that a reader rejects leaves the item as it
 * was.
 */
#include "model/AutomationText.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <optional>

#include "model/AutomationColumns.h"
#include "model/AutomationEdit.h"

namespace {

// The position in a name table is the stored value, so the order must not change: CC reads as 0
// and MChain as 6. Output names count from kAutoOutNone instead.
constexpr const char* kInputTypeNames[] = {"CC", "CC-W", "RPN", "RPN-W", "NRPN", "NRPN-W", "MChain"};
constexpr const char* kOutputTypeNames[] = {"NONE",  "PAR",  "CC",     "CC-W",   "RPN",
                                            "RPN-W", "NRPN", "NRPN-W", "B-PROG", "SysEx"};
constexpr const char* kInputPortNames[] = {"din.1", "din.2", "Dev.1", "Dev.2", "PC.1", "PC.2"};
constexpr const char* kOutputPortNames[] = {"din.A", "din.B", "din.C", "din.D", "Dev.A", "Dev.B",
                                            "Dev.C", "Dev.D", "PC.A",  "PC.B",  "PC.C",  "PC.D"};
constexpr int kNumberCeiling = 1000000; // typed numbers saturate here; every cell range is smaller

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
bool EqualsIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        if (LowerAscii(*a) != LowerAscii(*b)) return false;
    }
    // Both texts have to end together, so CC does not match CC-W.
    return *a == *b;
}
bool EqualsAny(const char* text, std::initializer_list<const char*> forms) {
    return std::any_of(forms.begin(), forms.end(),
                       [text](const char* form) { return std::strcmp(text, form) == 0; });
}

// Decimal number at the start of the text; 0 when it does not start with a digit.
int ReadDecimal(const char* text) {
    int n = 0;
    // Limiting each step keeps long input from overflowing the int. Reading stops at the first
    // other character, so 12ab gives 12.
    for (; IsDigit(*text); ++text) n = std::min(n * 10 + (*text - '0'), kNumberCeiling);
    return n;
}

// Hexadecimal number with an optional minus sign; 0 when no digit follows.
int ReadHex(const char* text) {
    const bool negative = *text == '-';
    if (negative) ++text;
    int n = 0;
    for (;; ++text) {
        const char c = LowerAscii(*text);
        int digit = 0;
        if (IsDigit(c)) {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            break;
        }
        n = std::min(n * 16 + digit, kNumberCeiling);
    }
    return negative ? -n : n;
}

template <size_t N>
std::optional<int> ReadName(const char* text, const char* const (&names)[N], int first) {
    for (size_t i = 0; i < N; ++i) {
        if (EqualsIgnoringCase(text, names[i])) return first + static_cast<int>(i);
    }
    return std::nullopt;
}

// A number at least `lowest`, taken as n + offset.
std::optional<int> ReadNumber(const char* text, int lowest, int offset) {
    const int n = ReadDecimal(text);
    // Text without a leading digit reads as 0: it is rejected where the lowest value is 1 and
    // taken as 0 where the lowest is 0. With offset -1, a typed 16 is stored as 15.
    if (n < lowest) return std::nullopt;
    return n + offset;
}

// M7 and 7 both give 7, a dash gives 0, and 16 is rejected.
std::optional<int> ReadMetaChain(const char* text) {
    if (text[0] == '-' || text[0] == '0') return 0;
    if (*text == 'M' || *text == 'm') ++text;
    if (*text == '0') ++text;
    const int n = ReadDecimal(text);
    if (n >= 1 && n <= 15) return n;
    return std::nullopt;
}

// I:3, I3 and 3 all give index 2. The result -1 stands for the current instance and -2 for all,
// the value Automation_ApplyItemValue tests for.
std::optional<int> ReadInstance(const char* text) {
    const char* p = text;
    if (*p == 'I' || *p == 'i') ++p;
    if (*p == ':') ++p;
    const int n = ReadDecimal(p);
    if (IsDigit(*p) && n >= 1 && n <= 8) return n - 1;
    if (EqualsIgnoringCase(text, "cur") || std::strcmp(text, "0") == 0) return -1;
    if (EqualsIgnoringCase(text, "all")) return -2;
    return std::nullopt;
}

// A message byte as the signed value the cell stores: -1 "vH", -2 "vL", -3 "cS".
std::optional<int> ReadMessageByte(const char* text) {
    // The names are tried before the hex reader, which would take the c of cS as the digit 12.
    if (EqualsAny(text, {"vH", "vh", "VH"})) return -1;
    if (EqualsAny(text, {"vL", "vl", "VL"})) return -2;
    if (EqualsAny(text, {"cS", "cs", "CS"})) return -3;
    // Zero needs its own spellings because ReadHex also returns 0 for unreadable text. After that,
    // FF is limited to 127 and -5 to -3.
    if (EqualsAny(text, {"0", "00"})) return 0;
    const int n = ReadHex(text);
    if (n == 0) return std::nullopt;
    return std::clamp(n, -3, 127);
}

void TypeCaption(int record, const char* text) {
    AutomationState& s = Automation();
    AutomationItem& item = s.items[record];
    const int length = SetItemCaption(item, text[0] != '\0' ? text : "no name");
    // The message names the cursor's display row, low byte first, while the caption itself is
    // stored by record.
    uint8_t payload[4 + kAutomationCaptionSize] = {
        kAutoEditCaption, static_cast<uint8_t>(s.cursor.row & 0xFF),
        static_cast<uint8_t>((s.cursor.row >> 8) & 0xFF), static_cast<uint8_t>(length)};
    std::memcpy(payload + 4, item.caption, static_cast<size_t>(length));
    Automation_Send(payload, 4 + length);
}

// "Cur": applied straight to the parameter or the output; no cell edit is sent.
void TypeCurrentValue(int record, const char* text) {
    AutomationItem& item = Automation().items[record];
    const int n = ReadDecimal(text);
    // Zero is also what unreadable text gives, so it is ignored together with values above 127.
    if (n < 1 || n > 127) return;
    if (item.outType == kAutoOutPar) {
        Automation_ApplyItemValue(item, static_cast<float>(n));
    } else if (item.outType >= 0 && item.outType <= kAutoOutLastTemplate) {
        // The output range may be stored with outMin above outMax, so the bounds are ordered
        // first: with 100 and 20, a typed 127 becomes 100.
        const int v =
            std::clamp<int>(n, std::min(item.outMin, item.outMax), std::max(item.outMin, item.outMax));
        const int16_t index = AutomationOutput_Find(item);
        Automation_SetOutputValue(item, index >= 0 ? &Automation().outputs[index] : nullptr, v, 0);
    }
}

// The value a cell's text stands for.
std::optional<int> ReadCellValue(int line, int column, const char* caption, const AutomationItem& item,
                                 const char* text) {
    // Cells of the lower line start at 12. Where a column changes its meaning with the item's
    // types, the caption or the output type picks the reader.
    switch (line * kAutomationColumns + column) {
    case 1: return ReadName(text, kInputTypeNames, 0);
    case 2:
        return std::strcmp(caption, "MChain") == 0 ? ReadMetaChain(text) : ReadName(text, kInputPortNames, 0);
    case 3: return ReadNumber(text, 1, -1);
    case 4:
    case 5: return ReadNumber(text, 0, 0);
    case 6: return ReadName(text, kOutputTypeNames, kAutoOutNone);
    case 7:
        return std::strcmp(caption, "PARAM") == 0 ? ReadNumber(text, 0, 0)
                                                  : ReadName(text, kOutputPortNames, 0);
    case 8: return std::strcmp(caption, "Len") == 0 ? ReadNumber(text, 1, 0) : ReadNumber(text, 1, -1);
    case 9:
    case 10: return ReadNumber(text, 1, 0);
    case kAutomationColumns + 4:
    case kAutomationColumns + 5: return ReadNumber(text, 0, 0);
    case kAutomationColumns + 6:
        if (item.outType != kAutoOutSysEx) return std::nullopt;
        return ReadMessageByte(text);
    case kAutomationColumns + 8:
        if (item.outType != kAutoOutPar) return std::nullopt;
        return ReadInstance(text);
    case kAutomationColumns + 9:
    case kAutomationColumns + 10: return ReadNumber(text, 1, 0);
    default: return std::nullopt;
    }
}

} // namespace

void Automation_SetCellText(int record, const char* text) {
    if (record < 0 || record >= kAutomationItemMax || !text) return;
    const AutomationState& s = Automation();
    const int line = s.cursor.line;
    const int column = s.cursor.column;
    const AutomationColumn* cell = Automation_Cell(s.columns, line, column);
    if (!cell || !cell->shown) return;
    if (line == 1 && column == 1) {
        TypeCaption(record, text);
        return;
    }
    if (line == 1 && column == 11) {
        TypeCurrentValue(record, text);
        return;
    }
    const std::optional<int> value = ReadCellValue(line, column, cell->caption, s.items[record], text);
    if (value) Automation_SetCellValue(record, 0, *value, nullptr);
}
