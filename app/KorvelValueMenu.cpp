// The main object: the value menus of the parameter controls. A value menu offers "Reset" and
// then, by the parameter's value list and range, its notes and keys in octave submenus with key
// learn, or a selection of its values; the menu context keeps what each item stands for until
// the handler has read the choice.
//
// Sections:
//   value texts and rules
//   building
//   the handler
//   showing

#include "app/Korvel.h"

#include "app/MenuItems.h"
#include "model/GlobalState.h"
#include "model/LinkCommand.h"
#include "model/ParamAccess.h"
#include "model/ParamChange.h"
#include "model/ParamTable.h"
#include "model/ParamText.h"

#include <algorithm>
#include <string>

// ---- value texts and rules

namespace {

constexpr const char* kResetItem = "Reset";
constexpr const char* kLearnKeyItem = "press MIDI key...";
constexpr const char* kLearnKeysItem = "press MIDI keys, up to 5 ...";
constexpr const char* kNoNoteItem = "- (no note) -";
constexpr const char* kNoKeyItem = "- (no key) -";
constexpr const char* kKeysSubmenu = "k1 .. k5";
constexpr const char* kWaitingText = "waiting for MIDI note...";

// A chosen or reset value: refresh, info line, send.
constexpr int kValueFlags = kChangeRefresh | kChangeInfo | kChangeSend;
constexpr int kHeldKeys = 5;
constexpr int kPitchClasses = 12;
constexpr int kOctave = 12;
constexpr int kHighestNote = 127;
constexpr int kNoteSubmenus = 11;
// Value offsets of the first octave submenu: drum keys after "-" and k1 .. k5, notes after "---".
constexpr int kDrumKeyNoteOffset = 6;
constexpr int kNoteOrNoneOffset = 1;
// "Chuck strum mode" of the velocity row, and the velocities offered for it.
constexpr int kChuckVelocityMode = 3;
constexpr int kChuckVelocities[] = {15, 31, 47, 63, 64, 80, 96, 112};
// Ranges shown in steps of eight: those that end at 127 or 64.
constexpr int kEighthsMax = 127;
constexpr int kEighthsMaxShort = 64;
constexpr int kEighth = 8;
// 'Gate' is offered at 10, 20, ...: the ninth value counted from its minimum of 1, then every tenth.
constexpr int kGateFirstOffset = 9;
constexpr int kTenth = 10;
// Ranges of this size and more are shown in tenths.
constexpr int kTenthsFromMax = 30;

// The text of a value in the offset form, without unit.
std::string ValueText(const InstanceModel& instance, int param, int offset) {
    char text[64];
    FormatParamValue(instance, param, text, sizeof text, offset, false);
    return text;
}

bool IsNoteList(int list) {
    return list <= kListNoteName && list >= kListPitchClass;
}

// The first value of the steps of eight: 0, or the first multiple of eight in the range.
int EighthsBase(const ParamInfo_t& def) {
    return def.min <= 0 ? 0 : (def.min + kEighth - 1) / kEighth * kEighth;
}

// The value of value item u, by the rule; false when there is none.
bool RuleValue(ValueMenuRule rule, const ParamInfo_t& def, int u, int& value) {
    switch (rule) {
    case ValueMenuRule::Every: value = u + def.min; return true;
    case ValueMenuRule::ChuckVelocity:
        if (u >= int(std::size(kChuckVelocities))) return false;
        value = kChuckVelocities[u];
        return true;
    case ValueMenuRule::Eighths: value = EighthsBase(def) + u * kEighth; return true;
    case ValueMenuRule::Gate: value = u * kTenth + kTenth; return true;
    case ValueMenuRule::Tenths: value = u * kTenth + def.min; return true;
    case ValueMenuRule::None: return false;
    }
    return false;
}

// Appends an item placed before the value items and records what it is.
PopupMenuItem* AddKindItem(ParamMenuContext& c, int kind, const char* text, PopupMenu* submenu = nullptr) {
    if (c.kindCount >= ParamMenuContext::kMaxKinds) return nullptr;
    c.kinds[c.kindCount++] = kind;
    if (kind == kValueItemSeparator) return PopupMenu_AddSeparator(c.top);
    if (submenu) return PopupMenu_AddSubmenu(c.top, text, submenu);
    return PopupMenu_AddTextItem(c.top, text);
}

} // namespace

// ---- building

namespace {

// Notes and keys: "- (no note) -" and the pitch classes, or "- (no key) -", the held keys and
// the notes in one submenu per octave, each opened at a "C".
void BuildNoteItems(ParamMenuContext& c, const InstanceModel& m, int offset) {
    const int list = c.def.valueList;
    const int p = c.param;
    if (list == kListPitchClass) {
        c.rule = ValueMenuRule::Every;
        AddMenuItem(c.top, kNoNoteItem, offset == 0);
        for (int i = 1; i <= std::min(kPitchClasses, c.def.max - c.def.min); ++i)
            AddMenuItem(c.top, ValueText(m, p, i), offset == i);
        return;
    }
    int next = 0; // the first value not yet placed
    if (list == kListDrumKey || list == kListNoteOrNone || list == kListNoteOrNone4) {
        PopupMenuItem* noKey = AddKindItem(c, kValueItemNoKey, kNoKeyItem);
        if (list != kListDrumKey && offset == 0) CheckMenuItem(noKey);
        next = 1;
        c.valueOffset = list == kListNoteOrNone ? kNoteOrNoneOffset : 0;
    }
    if (list == kListDrumKey) {
        PopupMenu& keys = c.submenus[c.submenusUsed++];
        AddKindItem(c, kValueItemKeys, kKeysSubmenu, &keys);
        for (int key = 1; key <= kHeldKeys; ++key) AddMenuItem(keys, ValueText(m, p, key));
        next = kHeldKeys + 1;
        c.valueOffset = kDrumKeyNoteOffset;
    }
    c.firstNoteSubmenu = c.submenusUsed;
    PopupMenu* octave = nullptr;
    PopupMenuItem* octaveEntry = nullptr;
    for (int i = next; i <= kHighestNote; ++i) {
        const std::string text = ValueText(m, p, i);
        if (text[0] == 'C' && text.compare(0, 2, "C#") != 0) {
            if (c.submenusUsed == ParamMenuContext::kSubmenuCount) break;
            octave = &c.submenus[c.submenusUsed++];
            const std::string title =
                text + " .. " + ValueText(m, p, std::min(i + kOctave - 1, kHighestNote));
            octaveEntry = PopupMenu_AddSubmenu(c.top, title.c_str(), octave);
        }
        if (!octave) continue;
        AddMenuItem(*octave, text, offset == i);
        if (offset == i) CheckMenuItem(octaveEntry);
    }
}

// A selection of the values, by the range: the chuck velocities, steps of eight, the gate
// tenths, tenths, or every value.
void BuildValueItems(ParamMenuContext& c, const InstanceModel& m, int value) {
    const ParamInfo_t& def = c.def;
    const int p = c.param;
    const int offset = value - def.min;
    const int span = def.max - def.min;
    const bool chuckVelocity =
        m.opMode == kModeGuitarStrum && p == GuitarParam(kGuitarChuckStrumValue) &&
        GetParamValue(m, GuitarParam(kGuitarChuckStrumMode), m.currentProgram, true) == kChuckVelocityMode;
    if (def.valueList == kListChordType) {
        c.rule = ValueMenuRule::Every;
    } else if (chuckVelocity) {
        c.rule = ValueMenuRule::ChuckVelocity;
        for (int v : kChuckVelocities) AddMenuItem(c.top, ValueText(m, p, v - def.min), value == v);
        return;
    } else if (def.max == kEighthsMax || def.max == kEighthsMaxShort) {
        c.rule = ValueMenuRule::Eighths;
        for (int v = EighthsBase(def); v <= def.max; v += kEighth)
            AddMenuItem(c.top, ValueText(m, p, v - def.min), value >= v && value < v + kEighth);
        return;
    } else if (p == kParamGate) {
        c.rule = ValueMenuRule::Gate;
        for (int i = kGateFirstOffset; i <= span; i += kTenth)
            AddMenuItem(c.top, ValueText(m, p, i), offset >= i && offset < i + kTenth);
        return;
    } else if (def.max >= kTenthsFromMax) {
        c.rule = ValueMenuRule::Tenths;
        for (int i = 0; i <= span; i += kTenth)
            AddMenuItem(c.top, ValueText(m, p, i), offset >= i && offset < i + kTenth);
        return;
    } else {
        c.rule = ValueMenuRule::Every;
    }
    for (int i = 0; i <= span; ++i) {
        std::string text = ValueText(m, p, i);
        if (!text.empty() && text[0] == '^') text.erase(0, 1);
        AddMenuItem(c.top, text, offset == i);
    }
}

} // namespace

void Korvel::BuildValueMenu() {
    ParamMenuContext& c = menuContext_;
    const InstanceModel* model = GetInstance(c.instance);
    if (!model) return;
    const int value = GetParamValue(*model, c.param, model->currentProgram, true);
    if (IsNoteList(c.def.valueList)) {
        c.keyLearn = 1;
        const bool fixedKey = c.param == FixedInputKeyParam(0) && model->opMode == kModeFixedKeys;
        AddKindItem(c, kValueItemKeyLearn, fixedKey ? kLearnKeysItem : kLearnKeyItem);
        AddKindItem(c, kValueItemSeparator, "");
        BuildNoteItems(c, *model, value - c.def.min);
        return;
    }
    AddKindItem(c, kValueItemSeparator, "");
    BuildValueItems(c, *model, value);
}

// ---- the handler

void Korvel::DoValueMenuCommand() {
    ParamMenuContext& c = menuContext_;
    InstanceModel* model = GetInstance(c.instance);
    if (!model) return;
    const int list = c.def.valueList;
    if (c.keyLearn && list != kListPitchClass) {
        if (list == kListDrumKey && c.submenus[0].chosenIndex >= 0) {
            StoreParam(*model, c.param, c.submenus[0].chosenIndex + 1, kValueFlags);
            return;
        }
        for (int i = 0; i < kNoteSubmenus && c.firstNoteSubmenu + i < ParamMenuContext::kSubmenuCount; ++i) {
            const int k = c.submenus[c.firstNoteSubmenu + i].chosenIndex;
            if (k < 0) continue;
            StoreParam(*model, c.param, std::min(k + kOctave * i + c.valueOffset, kHighestNote), kValueFlags);
            return;
        }
    }
    const int t = c.top.chosenIndex;
    if (t < 0) return;
    int value = 0;
    if (t < c.kindCount) {
        switch (c.kinds[t]) {
        case kValueItemReset: value = c.def.def; break;
        case kValueItemNoKey: value = c.def.min; break;
        case kValueItemKeyLearn: {
            // The unit reports the next key played; until then the instance waits for it.
            model->keyWaitParam = c.param;
            model->keyWaitList = c.def.valueList;
            ShowStatusMessage(kWaitingText);
            const auto p = uint16_t(c.param);
            const auto l = uint16_t(c.def.valueList);
            const uint8_t payload[4] = {uint8_t(p & 0xFF), uint8_t(p >> 8), uint8_t(l & 0xFF),
                                        uint8_t(l >> 8)};
            SendMenuMessage(kCmdKeyWait, payload);
            return;
        }
        default: return;
        }
    } else if (!RuleValue(c.rule, c.def, t - c.kindCount, value)) {
        return;
    }
    StoreParam(*model, c.param, value, kValueFlags);
}

// ---- showing

void Korvel::ShowValueMenu(IRECT* rect, InstanceModel& instance, int param, const ParamInfo_t& def) {
    ParamMenuContext& c = menuContext_;
    c.Clear();
    c.param = int16_t(param);
    c.instance = instance.instanceNumber;
    c.def = def;
    AddKindItem(c, kValueItemReset, kResetItem);
    BuildValueMenu();
    if (PopUp(c.top, rect)) DoValueMenuCommand();
    c.Clear();
}

void Korvel::ShowStrumValueMenu(IRECT* rect, int param) {
    InstanceModel& model = Current();
    if (model.opMode != kModeGuitarStrum) return;
    ShowValueMenu(rect, model, param, GetParamDef(model, param));
}
