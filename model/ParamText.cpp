// Parameter values as texts and back.
//
// Sections:
//   1. Text helpers: buffer copy, numbers, note names, the special lists
//   2. Value texts
//   3. Control texts and names
//   4. Parsing typed texts

#include "model/ParamText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "model/GlobalState.h"
#include "model/ParamAccess.h"
#include "model/ParamTable.h"

namespace {

// ---------------------------------------------------------------------------------------------
// 1. Text helpers

constexpr const char* kPitchClasses[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// An entry's place is its stored value, so new names cannot go in the middle. SpecialText keeps
// offset 0 for "---" and subtracts 1, so offset 4 picks entry 3, "Maj".
constexpr const char* kChordTypes[] = {
    "4",    "5",      "5 add(b9)", "Maj",    "m",         "dim", "dim7",    "aug",  "aug6",  "(b5)",  "sus2",
    "sus4", "7sus4",  "7",         "7 add6", "Maj7",      "m7",  "m7 add6", "mM7",  "6",     "6(b5)", "m6",
    "add2", "m add2", "add4",      "m add4", "m add(b5)", "9",   "m9",      "Maj9", "9sus2", "m11"};
// A missing comma would join two neighbouring names and shift the ones after them; the count check
// turns that into a compile error.
static_assert(std::size(kChordTypes) == 32);

// Minor and major alternate for each pitch class, so an entry is twice the pitch class, plus 1 for
// major. Offset 8 gives entry 7, "D# Maj".
constexpr const char* kSimpleChords[] = {
    "C m",  "C Maj",  "C# m", "C# Maj", "D m",  "D Maj",  "D# m", "D# Maj", "E m",  "E Maj",  "F m", "F Maj",
    "F# m", "F# Maj", "G m",  "G Maj",  "G# m", "G# Maj", "A m",  "A Maj",  "A# m", "A# Maj", "B m", "B Maj"};
static_assert(std::size(kSimpleChords) == 24);

// Copies a text into a caller's buffer, cut at a UTF-8 character boundary when it is too long.
void CopyOut(char* out, size_t size, std::string_view text) {
    // With a size of 0 the size - 1 below would wrap to a huge length, so nothing is written, not
    // even the NUL.
    if (!out || size == 0) return;
    size_t length = text.size();
    // A text of exactly `size` bytes is cut too, because the NUL needs the last place.
    if (length >= size) {
        // text[length] is the first byte dropped. While it is a continuation byte the cut would
        // split a character, so the cut moves back to the lead byte. With size 8 and a two-byte
        // character at bytes 6 and 7, length goes from 7 to 6 and the whole character is left out.
        length = size - 1;
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    }
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

std::string Int(int value) {
    return std::to_string(value);
}

// A prefix and a number. Appended rather than written "+" + Int(v): GCC 12 warns (-Wrestrict)
// about the inlined insert of that form, wrongly.
std::string Prefixed(const char* prefix, int value) {
    std::string text = prefix;
    text += Int(value);
    return text;
}

// "+%d" for a positive value, "%d" otherwise.
std::string SignedInt(int value) {
    return value > 0 ? Prefixed("+", value) : Int(value);
}

// printf's "%0W.Pf" with '.' as the decimal point whatever the locale.
std::string Fixed(double value, int precision, int width = 0) {
    // The largest float has 39 digits before the point, so 64 places hold a float setting with its
    // sign and two decimals. to_chars writes no NUL, hence the string is built from the end
    // pointer it returns.
    char digits[64];
    const auto result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision);
    std::string text(digits, result.ptr);
    // Infinity and NaN come back as words, which must not be padded with zeros.
    if (!std::isfinite(value)) return text;
    // The width counts the sign, and the zeros go behind it: -3.5 with precision 2 and width 7 is
    // "-3.50" first and then "-003.50".
    const size_t signLength = text[0] == '-' ? 1 : 0;
    if (text.size() < static_cast<size_t>(width))
        text.insert(signLength, static_cast<size_t>(width) - text.size(), '0');
    return text;
}

std::string NoteText(int note) {
    // Outside 0..127 there is no name; a negative note would also give a negative remainder and
    // read before the table.
    if (note < 0 || note > 127) return Int(note);
    // With an octave numbering of 0, note 60 has pitch class 0 and octave 60 / 12 - 2 = 3, so it
    // reads "C3".
    return std::string(kPitchClasses[note % 12]) + Int(note / 12 - 2 + OctaveNumbering());
}

// Entry `entry` of a table of names, or the plain number when it lies outside.
template <size_t N>
std::string TableText(const char* const (&table)[N], int entry, int number) {
    // `number` is passed apart from `entry` because the callers shift the entry by one for "---",
    // while the fallback has to show the value itself.
    return entry >= 0 && entry < static_cast<int>(N) ? table[entry] : Int(number);
}

// v is the offset form and picks the text; e, the real value, serves as the number shown when a
// table has no entry. An empty result means no text, and ValueText turns it into "n/a".
std::string SpecialText(const ParamInfo_t& row, int v) {
    const int e = v + row.min;
    switch (row.valueList) {
    case kListNoteName: return NoteText(v);
    case kListDrumKey:
        // Offset 0 is no key, 1..5 are "k1".."k5", and notes start at offset 6. Offset 42 is
        // therefore note 36, "C1" with an octave numbering of 0.
        if (v == 0) return "-";
        if (v >= 1 && v <= 5) return Prefixed("k", v);
        return v > 5 ? NoteText(v - 6) : Int(e);
    case kListNoteOrNone:
    // Offset 0 is taken by "---", so the notes sit one higher: offset 61 is note 60.
    case kListNoteOrNone4: return v == 0 ? "---" : NoteText(v - 1);
    case kListPitchClass: return v < 1 ? "---" : TableText(kPitchClasses, v - 1, e);
    case kListChordType: return v < 1 ? "---" : TableText(kChordTypes, v - 1, e);
    case kListSimpleChord: return v < 1 ? "---" : TableText(kSimpleChords, v - 1, e);
    case kListProgramCount: return Int(v + 8);
    case kListSkinName: {
        const char* name = SkinName(v);
        // The name may be null, which a std::string cannot be built from.
        return name ? name : "";
    }
    default: return "";
    }
}

// In this lane the bits skip one list entry, which ValueSetText makes up for when it turns bits
// into texts.
bool IsOneStringBitLane(const InstanceModel& instance, int index) {
    return instance.opMode == kModeGuitarStrum && IsLaneParam(index) && LaneOfParam(index) == 0;
}

// ---------------------------------------------------------------------------------------------
// 2. Value texts

// The number form of a value e = v + min.
std::string NumberText(const InstanceModel& instance, int index, const ParamInfo_t& row, int e) {
    // Lane 4 in these two modes has its own number forms, chosen further down by the gate lane
    // mode of the current program.
    const bool gateLane = IsLaneParam(index) && LaneOfParam(index) == 4 &&
                          (instance.opMode == kModeArpeggiator || instance.opMode == kModeFixedKeys);
    const int gateLaneMode = instance.CurProgramParams().bytes[kProgGateLaneMode];
    // This test comes before the other forms, so a zero in a lane reads "-" even where the gate
    // lane would show a factor of 1.00.
    if (IsLaneParam(index) && e == 0) return "-";
    if (index >= kParamMetaChainI1 && index <= kParamMetaChainI8) {
        if (e == -1) return "-";
        // One number holds two kinds of target around the -1 for none: 0 is "C1" and 3 is "C4",
        // while -2 is "P1" and -5 is "P4".
        return e >= 0 ? Prefixed("C", e + 1) : Prefixed("P", -e - 1);
    }
    // These values are stored from 0 and shown from 1, so a stored 0 reads "1".
    if (row.valueList == kListDashThenNumbers || index == kParamCurrentProgram ||
        index == kParamCtrlProgramChange)
        return Int(e + 1);
    // Chain values below -1 stand for a program to switch to, as Chain_FollowProgram reads them,
    // so they have no chain number to show.
    if (index == kParamCurrentChain && e < -1) return "---";
    if (row.kind == kKindFactor) {
        const int byte = static_cast<int8_t>(e);
        // The two divisors make both ends come out even: 64 / 64 is "1.00" and 127 / 63.5 is
        // "2.00". The cast to a signed byte comes first, so 128..255 count as negative.
        return Fixed(byte <= 64 ? byte / 64.0 : byte / 63.5, 2);
    }
    if (gateLane && gateLaneMode == 0) {
        // Sixteen units double the length: 16 gives "2.00", -16 gives "0.50" and 64 gives "16.0".
        // From 10 on one decimal is dropped to keep the text at four characters for two-digit
        // results.
        const double x = std::pow(2.0, e / 16.0);
        return x < 10 ? Fixed(x, 2) : Fixed(x, 1);
    }
    if (gateLane && gateLaneMode == 2) return e == 100 ? "A" : Int(e);
    // A plus sign appears where the row goes down to -2 or lower. A row starting at -1 or 0 shows
    // its positive values unsigned.
    return row.min <= -2 ? SignedInt(e) : Int(e);
}

// The text of one value in the offset form v; `replaceNegative` reads a negative v as the current
// value.
std::string ValueText(const InstanceModel& instance, int index, int v, bool withUnit,
                      bool replaceNegative = true) {
    const ParamInfo_t row = GetParamDef(instance, index);
    // Without `replaceNegative` a negative offset is formatted as it stands. ParamControlText
    // needs that for a playing chain below -1, which would otherwise show the stored value
    // instead.
    if (v < 0 && replaceNegative) v = GetParamValue(instance, index, instance.currentProgram, true) - row.min;
    std::string text;
    if (row.valueList > 0) {
        // The list is asked for offsets 0..kValueTextMax; beyond them, or where the list has no
        // text, `text` stays empty and the number form below fills it.
        if (v >= 0 && v <= kValueTextMax) text = ValueListText(row.valueList, v);
    } else if (row.valueList < 0) {
        text = SpecialText(row, v);
        // Special lists do not fall back to the number form, since "n/a" is set before the test
        // for an empty text.
        if (text.empty()) text = "n/a";
    }
    if (text.empty()) text = NumberText(instance, index, row, v + row.min);
    if (withUnit && row.unit[0]) text += std::string(" ") + row.unit;
    // In this mode the value is a threshold with two sides: offset 63 gets "<= " and offset 64
    // gets ">= ". The prefix is part of the text, so MatchParamText expects it in a typed text as
    // well.
    if (instance.opMode == kModeGuitarStrum && index == GuitarParam(kGuitarChuckStrumValue) &&
        instance.bank.bytes[kBankChuckStrumMode] == 3)
        text = (v < 64 ? "<= " : ">= ") + text;
    return text;
}

// The text of a value that may be a bit set (v holds the bits for a bit-set row).
std::string ValueSetText(const InstanceModel& instance, int index, int v, bool listAll) {
    const ParamInfo_t row = GetParamDef(instance, index);
    // Unlike ValueText, this has no way to keep a negative v: it is replaced by the current value
    // before the bits are looked at.
    if (v < 0) v = GetParamValueOffset(instance, index);
    if (row.kind != kKindBitSet) {
        const bool hasText = row.kind == kKindByte || row.kind == kKindStepByte || row.kind == kKindInt ||
                             row.kind == kKindFactor;
        return hasText ? ValueText(instance, index, v, false) : "";
    }
    const bool oneString = IsOneStringBitLane(instance, index);
    // With no bit set, this lane reads "-", while other bit sets give an empty text.
    if (oneString && v == 0) return "-";
    std::string text;
    int setBits = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (!(v & (1 << bit))) continue;
        ++setBits;
        if (!text.empty()) {
            // The compact form stops at the second set bit. Bits 0 and 2 of a list "k1", "k2",
            // "k3" give "k1*", and with `listAll` they give "k1,k3".
            if (!listAll) {
                text += "*";
                break;
            }
            text += ",";
        }
        // In the one-string lane offset 2 has no bit of its own, so bits 2 and up stand for the
        // next offset: bit 2 reads entry 3.
        const int j = oneString && bit >= 2 ? bit + 1 : bit;
        const int e = row.min + j;
        std::string item;
        if (row.valueList > 0)
            item = ValueListText(row.valueList, j);
        else if (IsLaneParam(index) && !listAll && e == row.neutral)
            item = "-";
        else
            item = row.min < 0 ? SignedInt(e) : Int(e);
        if (listAll || setBits == 1) text += item;
    }
    return text;
}

// The row must have a kind from 6 to 9, because the kind indexes the format table unchecked;
// TextWithUnit makes sure of that. Kind 6 shows 2.5 as "002.50" and kind 7 shows it as "2.5".
std::string FloatSettingText(int index, const ParamInfo_t& row) {
    // Width and precision by kind (6..9); negative values take one more place for the sign.
    static constexpr int kFormats[4][2] = {{6, 2}, {3, 1}, {4, 2}, {3, 0}};
    const int* format = kFormats[row.kind - kKindFloat6];
    const float value = GetSettingFloat(index);
    std::string text = Fixed(value, format[1], value >= 0 ? format[0] : format[0] + 1);
    if (!text.empty() && row.unit[0]) text += std::string(" ") + row.unit;
    return text;
}

// Kinds without a case here, step bytes among them, give an empty text. That is why
// ParamControlText sends lanes to ParamValueToText before it gets here.
std::string TextWithUnit(const InstanceModel& instance, int index) {
    const ParamInfo_t row = GetParamDef(instance, index);
    const int v = GetParamValueOffset(instance, index);
    switch (row.kind) {
    case kKindByte:
    case kKindInt:
    case kKindFactor: return ValueText(instance, index, v, true);
    case kKindBitSet: {
        // ValueSetText leaves the unit out, so it is added here; for the plain kinds ValueText
        // does it.
        std::string text = ValueSetText(instance, index, v, false);
        if (row.unit[0]) text += std::string(" ") + row.unit;
        return text;
    }
    case kKindFloat6:
    case kKindFloat7:
    case kKindFloat8:
    case kKindFloat9: return FloatSettingText(index, row);
    default: return "";
    }
}

// A text without the row's unit and without trailing blanks.
std::string WithoutUnit(const ParamInfo_t& row, const char* text) {
    std::string s = text ? text : "";
    // An empty unit has to be skipped: find would report it at position 0 and the whole text would
    // be erased.
    if (row.unit[0]) {
        const size_t at = s.find(row.unit);
        // Everything from the first occurrence of the unit is dropped, including what follows it.
        if (at != std::string::npos) s.erase(at);
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// 2. Value texts (interface)

void NoteName(int note, char* out, size_t size) {
    CopyOut(out, size, NoteText(note));
}

void SpecialListText(const ParamInfo_t& row, char* out, size_t size, int v) {
    CopyOut(out, size, SpecialText(row, v));
}

void FormatParamValue(const InstanceModel& instance, int index, char* out, size_t size, int v,
                      bool withUnit) {
    CopyOut(out, size, ValueText(instance, index, v, withUnit));
}

void FormatParamValueSet(const InstanceModel& instance, int index, char* out, size_t size, int v,
                         bool listAll) {
    CopyOut(out, size, ValueSetText(instance, index, v, listAll));
}

void ParamValueToText(const InstanceModel& instance, int index, char* out, size_t size, bool listAll) {
    const int32_t kind = GetParamDef(instance, index).kind;
    // The range test relies on the kinds from byte to factor being numbered in a row. Float kinds
    // lie outside it and get "n/a" here.
    const bool hasText = kind >= kKindByte && kind <= kKindFactor;
    CopyOut(out, size,
            hasText ? ValueSetText(instance, index, GetParamValueOffset(instance, index), listAll) : "n/a");
}

void ParamValueToTextUnit(const InstanceModel& instance, int index, char* out, size_t size) {
    CopyOut(out, size, TextWithUnit(instance, index));
}

// ---------------------------------------------------------------------------------------------
// 3. Control texts and names

void ParamControlText(const InstanceModel& instance, int index, char* out, size_t size) {
    // While the playing chain differs from the chosen one, the control shows both as "playing >
    // chosen". The + 1 turns the playing chain into the offset form, so -1 becomes offset 0.
    if (index == kParamCurrentChain && instance.playingChain != instance.bank.bytes[kBankCurrentChain]) {
        CopyOut(out, size,
                ValueText(instance, kParamCurrentChain, instance.playingChain + 1, false, false) + " > " +
                    TextWithUnit(instance, kParamCurrentChain));
        return;
    }
    if (index == kParamChainVariation &&
        instance.VariationInEffect() != instance.bank.bytes[kBankChainVariation]) {
        CopyOut(out, size,
                ValueText(instance, kParamChainVariation, instance.VariationInEffect() + 1, false, false) +
                    " > " + TextWithUnit(instance, kParamChainVariation));
        return;
    }
    if (IsLaneParam(index)) {
        ParamValueToText(instance, index, out, size, false);
        return;
    }
    std::string text = TextWithUnit(instance, index);
    // Of a text marked with '^' the first word remains, without the mark: "^1/8 x" has its blank
    // at 4, so 3 characters from position 1 give "1/8". Without a blank the count is huge and the
    // rest of the text is kept.
    if (text.size() > 2 && text[0] == '^') text = text.substr(1, text.find(' ') - 1);
    CopyOut(out, size, text);
}

void GetParamName(const InstanceModel& instance, int index, char* out, size_t size) {
    const ParamInfo_t row = GetParamDef(instance, index);
    char number[16];
    if (!row.name[0]) {
        std::snprintf(number, sizeof number, "%03d", index);
        CopyOut(out, size, std::string("- reserved - (") + number + ")");
        return;
    }
    std::string name = row.name;
    if (IsLaneParam(index)) {
        // Steps count from 0 inside and from 1 in names, so the first step of a lane ends in "01".
        std::snprintf(number, sizeof number, "%02d", StepOfParam(index) + 1);
        name += number;
    }
    CopyOut(out, size, name);
}

// ---------------------------------------------------------------------------------------------
// 4. Parsing typed texts

std::optional<int32_t> MatchParamText(const InstanceModel& instance, int index, const char* text) {
    const ParamInfo_t row = GetParamDef(instance, index);
    const std::string typed = WithoutUnit(row, text);
    // The search formats each value of the row and compares it with the typed text, so whatever
    // ValueText shows can be typed back. The comparison is exact, case included, and the lowest
    // value wins when two share a text.
    for (int v = 0; v <= row.max - row.min; ++v)
        if (ValueText(instance, index, v, false) == typed) return row.min + v;
    if (row.kind == kKindInt) {
        int32_t value = 0;
        // from_chars takes no leading plus sign, so it is skipped, unless it is the whole text.
        const char* first = typed.data() + (typed.size() > 1 && typed[0] == '+' ? 1 : 0);
        const char* last = typed.data() + typed.size();
        const auto result = std::from_chars(first, last, value);
        // The number has to reach the end of the text, so "12x" is refused rather than read as 12.
        // The result is not held to the row's range here.
        if (result.ec == std::errc() && result.ptr == last && first != last) return value;
    }
    if (IsFloatKind(row.kind)) {
        if (const std::optional<float> value = ParseSettingFloat(index, text)) {
            const double x = *value;
            // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
            return static_cast<int32_t>(x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5));
        }
    }
    return std::nullopt;
}

int32_t ParamTextToValue(const InstanceModel& instance, int index, const char* text) {
    // A 0 can mean a match with value 0 or no match; MatchParamText tells the two apart.
    return MatchParamText(instance, index, text).value_or(0);
}

std::optional<float> ParseSettingFloat(int index, const char* text) {
    // Float settings are looked up without an instance, so the static row is enough.
    const ParamInfo_t& row = GetParamDefStatic(index);
    if (!IsFloatKind(row.kind)) return std::nullopt;
    std::string typed = WithoutUnit(row, text);
    size_t start = 0;
    while (start < typed.size() && typed[start] == ' ') ++start;
    // Leading blanks and a plus sign are skipped by hand because from_chars accepts neither.
    if (start < typed.size() && typed[start] == '+') ++start;
    const char* first = typed.data() + start;
    const char* last = typed.data() + typed.size();
    float value = 0;
    // The fixed format leaves an exponent unread, so "1e3" stops at the 'e' and fails the test for
    // the end of the text. Words such as "inf" do parse, which is why the value is also tested for
    // being finite.
    const auto result = std::from_chars(first, last, value, std::chars_format::fixed);
    if (first == last || result.ec != std::errc() || result.ptr != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}
