/*
 * Builds the automation list's popup menus and turns a picked entry back into a number. The
 * builders empty the menu, then append entries in ascending value order, so that an entry's index
 * plus offset_ is its value; the values 0 to 127 sit in submenus, where group and index give the
 * value instead. ChosenValue reads offset_ as the last build left it, so it has to be called
 * before another menu is built.
 */
#include "controls/AutomationCellMenu.h"

#include "controls/AutomationCellTexts.h"
#include "model/AutomationState.h"
#include "model/GlobalState.h"
#include "model/ParamText.h"

#include <cstdio>

namespace {

// The position here is the command number ChosenValue returns, since offset_ stays 0 for this
// menu: "delete" is 5.
constexpr const char* kCommandNames[] = {"add new ...", "reassign ...", "clone",     "send CC",
                                         "send all",    "delete",       "delete all"};
constexpr const char* kPlaceholderNames[] = {"cS (checkSum)", "vL (Lo byte / LSB)", "vH (Hi byte / MSB)"};
constexpr int kPlaceholderFirst = -3; // value of "cS"; "vL" -2, "vH" -1
constexpr int kLastListedParam = 582; // the parameter menu lists 0 .. 582
constexpr int kChannels = 16;         // MIDI channels
constexpr int kMetaChains = 16;       // meta-chains 1 .. 16 after "---"
constexpr int kShortestMessage = 6;   // the length menu lists 06 .. 16
constexpr int kLongestMessage = 16;   //
constexpr int kInstanceChoices = 8;   // "instance: 1" .. "instance: 8"
constexpr int kInstanceFirst = -2;    // value of "all instances"; "cur" -1
constexpr int kOutputTypeFirst = -2;  // value of "NONE"
constexpr int kUserSysExEntry = 9;    // "SysEx: User defined" follows "B-PROG"

template <size_t N>
constexpr int Count(const char* const (&)[N]) {
    return int(N);
}

// The instance whose parameter names a "PAR" item's menu lists.
const InstanceModel& ItemInstance(const AutomationItem& item) {
    // A "PAR" item keeps its instance choice in outPort, which can also be -2 or -1; when
    // GetInstance gives null, the current instance supplies the names.
    const InstanceModel* instance = GetInstance(item.outPort);
    return instance ? *instance : CurrentInstance();
}

// The value the "Cur" cell shows as present: byte 31, or the shared output record's value.
int CurrentValue(const AutomationItem& item) {
    // The -1 for a missing shared record lies outside every value group, so AddValueGroups marks
    // nothing.
    if (!IsMidiOutputType(item.outType)) return item.current;
    const int16_t index = AutomationOutput_Find(item);
    return index >= 0 ? Automation().outputs[index].value : -1;
}

} // namespace

AutomationCellMenu::AutomationCellMenu() = default;

AutomationCellMenu::~AutomationCellMenu() {
    Clear();
}

void AutomationCellMenu::Clear() {
    PopupMenu_Init(top_);
    PopupMenu_InitElement(groups_, kGroups);
    offset_ = 0;
}

void AutomationCellMenu::AddText(const char* text, bool checked) {
    if (PopupMenuItem* entry = PopupMenu_AddTextItem(top_, text); entry && checked)
        entry->flags |= kMenuItemChecked;
}

// A `checked` outside 0 .. count - 1 marks no entry: BuildCommands passes -1 for that, and an
// input port of -1 ("any") has the same result.
void AutomationCellMenu::AddNames(const char* const* names, int count, int checked) {
    for (int i = 0; i < count; ++i) AddText(names[i], i == checked);
}

// Each value sits at index v - first of its group. With current = 50, the entry at index 2 of
// group 3 (48 .. 63) is marked, and so is that group's title. A placeholder byte such as 253 or a
// missing value of -1 marks neither.
void AutomationCellMenu::AddValueGroups(int current, bool hexadecimal) {
    char text[64];
    for (int g = 0; g < kGroups; ++g) {
        const int first = g * kGroupSize, last = first + kGroupSize - 1;
        PopupMenu& group = groups_[g];
        for (int v = first; v <= last; ++v) {
            if (hexadecimal) {
                std::snprintf(text, sizeof text, "0x%02X (%03d)", v, v);
            } else {
                std::snprintf(text, sizeof text, "%03d", v);
            }
            PopupMenuItem* entry = PopupMenu_AddTextItem(group, text);
            if (entry && v == current) entry->flags |= kMenuItemChecked;
        }
        if (hexadecimal) {
            std::snprintf(text, sizeof text, "0x%02X .. 0x%02X (%03d .. %03d)", first, last, first, last);
        } else {
            std::snprintf(text, sizeof text, "%03d .. %03d", first, last);
        }
        PopupMenuItem* entry = PopupMenu_AddSubmenu(top_, text, &group);
        if (entry && current >= first && current <= last) entry->flags |= kMenuItemChecked;
    }
}

void AutomationCellMenu::BuildCommands() {
    Clear();
    AddNames(kCommandNames, Count(kCommandNames), -1);
}

AutomationCellMenu::Kind AutomationCellMenu::BuildCell(const AutomationItem& item, int line, int column,
                                                       int byteIndex) {
    Clear();
    char text[64];
    const int type = item.outType;
    switch (line * kAutomationColumns + column) {
    case 1: AddNames(kInputTypeNames, Count(kInputTypeNames), item.inType); return Kind::Value;
    case 2:
        if (item.inType == kAutoInMChain) {
            AddText("---", item.inNumber == 0);
            for (int m = 1; m <= kMetaChains; ++m) {
                std::snprintf(text, sizeof text, "M%02d", m);
                AddText(text, item.inNumber == m);
            }
        } else {
            AddNames(kInputPortNames, Count(kInputPortNames), item.inPort);
        }
        return Kind::Value;
    case 3:
        for (int c = 0; c < kChannels; ++c) {
            std::snprintf(text, sizeof text, "channel %02d", c + 1);
            AddText(text, item.inChannel == c);
        }
        return Kind::Value;
    case 6:
        offset_ = kOutputTypeFirst;
        for (int t = kAutoOutNone; t <= kAutoOutLastTemplate; ++t) {
            // Entry and type differ by 2: type -2 is entry 0, type 7 is entry 9, and the device
            // templates follow from entry 10.
            const int entry = t - kOutputTypeFirst;
            if (entry < kUserSysExEntry) {
                std::snprintf(text, sizeof text, "%s", kOutputTypeNames[entry]);
            } else if (entry == kUserSysExEntry) {
                std::snprintf(text, sizeof text, "SysEx: User defined");
            } else {
                char name[16]; // a device name has at most 8 characters
                OutputTypeText(t, name, sizeof name);
                std::snprintf(text, sizeof text, "SysEx: %s", name);
            }
            AddText(text, t == type);
        }
        return Kind::Value;
    case 7:
        if (type == kAutoOutPar) {
            const InstanceModel& instance = ItemInstance(item);
            for (int p = 0; p <= kLastListedParam; ++p) {
                GetParamName(instance, p, text, sizeof text);
                AddText(text, p == ItemParameter(item));
            }
        } else {
            AddNames(kOutputPortNames, Count(kOutputPortNames), item.outPort);
        }
        return Kind::Value;
    case 8:
        // For a SysEx item outChannel is the message length, not a channel: entry 0 stands for 6
        // bytes, entry 10 for 16.
        if (type == kAutoOutSysEx) {
            offset_ = kShortestMessage;
            for (int length = kShortestMessage; length <= kLongestMessage; ++length) {
                std::snprintf(text, sizeof text, "%02d", length);
                AddText(text, item.outChannel == length);
            }
        } else {
            for (int c = 0; c < kChannels; ++c) {
                std::snprintf(text, sizeof text, "channel %02d", c + 1);
                AddText(text, item.outChannel == c);
            }
        }
        return Kind::Value;
    case kAutomationColumns + 1: AddText("edit name", false); return Kind::EditName;
    case kAutomationColumns + 6: {
        // The index is checked against the shown bytes before message is read: a length of 10
        // allows byteIndex 0 .. 7.
        const int count = MessageByteCount(item);
        if (type != kAutoOutSysEx || byteIndex < 0 || byteIndex >= count) return Kind::None;
        const int byte = item.message[byteIndex];
        // Placeholders are stored as unsigned bytes but chosen as negative numbers: 253 marks
        // "cS", whose entry 0 reads back as -3. They must come before the value groups, as offset_
        // counts from the top menu's first entry.
        offset_ = kPlaceholderFirst;
        for (int p = 0; p < Count(kPlaceholderNames); ++p)
            AddText(kPlaceholderNames[p], byte == uint8_t(kPlaceholderFirst + p));
        AddValueGroups(byte, true);
        return Kind::Value;
    }
    case kAutomationColumns + 7: AddNames(kModeNames, Count(kModeNames), item.mode); return Kind::Value;
    case kAutomationColumns + 8:
        if (type != kAutoOutPar) return Kind::None;
        // The two special choices come before the instances: "instance: 1" is entry 2, and 2 - 2
        // gives outPort 0.
        offset_ = kInstanceFirst;
        AddText("all instances", item.outPort == -2);
        AddText("cur (current inst.)", item.outPort == -1);
        for (int i = 0; i < kInstanceChoices; ++i) {
            std::snprintf(text, sizeof text, "instance: %d", i + 1);
            AddText(text, item.outPort == i);
        }
        return Kind::Value;
    case kAutomationColumns + 11: AddValueGroups(CurrentValue(item), false); return Kind::Value;
    default: return Kind::None;
    }
}

// A submenu's value needs no offset_: entry 2 of group 3 is 3 * 16 + 2 = 50. A null menu, a
// negative index or a menu that is not this object's gives no value.
std::optional<int> AutomationCellMenu::ChosenValue(const PopupMenu* chosen) const {
    if (chosen == nullptr || chosen->chosenIndex < 0) return std::nullopt;
    if (chosen == &top_) return chosen->chosenIndex + offset_;
    for (int g = 0; g < kGroups; ++g) {
        if (chosen == &groups_[g]) return g * kGroupSize + chosen->chosenIndex;
    }
    return std::nullopt;
}
