/*
 * Decides which chain variation fits the notes held at the moment, and puts a condition into
 * words. ChainVar_Evaluate asks ChainVar_FindMatching, which walks the variations and their
 * conditions; ConditionHolds turns a condition's input number into integers or a chord name and
 * passes them to ChainCondition_Test or ChainCondition_TestText. Both tests fetch the operands
 * themselves through ConditionOf, so they depend on the same chain staying in effect during the
 * search. Only a result that differs from the bank's chain variation byte is stored and applied.
 */
#include "model/ChainConditions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/HeldNotes.h"
#include "model/ParamAccess.h"
#include "model/ParamChange.h"
#include "model/ParamNames.h"
#include "model/ParamTable.h"
#include "model/ParamText.h"

namespace {

// ChainCondition_Test rejects other numbers by comparing with the first and last entry, so an
// operator added at the end has to widen that check too.
enum ConditionOperator : int { kOpEqual, kOpNotEqual, kOpAtLeast, kOpAtMost, kOpInRange, kOpOutOfRange };

// Condition `condition` of variation `variation` of the chain in effect; nullptr when there is none.
const ChainCondition* ConditionOf(const InstanceModel& instance, int variation, int condition) {
    // The chain is looked up anew on each call, and callers have to cope with nullptr.
    const ChainRecord* chain = instance.ChainInEffectRecord();
    if (!chain || variation < 0 || variation >= kVariationCount || condition < 0 ||
        condition >= kConditionCount)
        return nullptr;
    return &chain->variations[variation].conditions[condition];
}

// The input keys the engine holds, sorted by key, with their velocities.
struct InputKeys {
    int keys[kHeldNoteCount] = {};
    int velocities[kHeldNoteCount] = {};
    int count = 0;
};

InputKeys HeldInputKeys(const InstanceModel& instance) {
    // Entries with state 0 are left out. A copy is sorted, not the engine's list, because
    // ConditionHolds relies on ascending keys: keys[0] is the lowest note and keys[1] the next.
    // KeyListCount must not exceed kHeldNoteCount, the size of the copy.
    const KeyList& list = instance.keyProcessor.lists[1];
    NoteEvent held[kHeldNoteCount];
    int count = 0;
    for (int i = 0; i < KeyListCount(list); ++i)
        if (list.notes[i].state != 0) held[count++] = list.notes[i];
    std::sort(held, held + count, [](const NoteEvent& a, const NoteEvent& b) { return a.key < b.key; });
    InputKeys input;
    for (int i = 0; i < count; ++i) {
        input.keys[i] = held[i].key;
        input.velocities[i] = held[i].velocity;
    }
    input.count = count;
    return input;
}

// Whether condition `condition` of variation `variation` holds for the input's current data.
bool ConditionHolds(const InstanceModel& instance, int variation, int condition, int input, int op) {
    const InputKeys keys = HeldInputKeys(instance);
    const ChordRecord& chord = instance.keyProcessor.chords[0];
    const ChordRecord& simpleChord = instance.keyProcessor.chords[1];
    int data[kHeldNoteCount];
    int count = 0;
    switch (input) {
    case 0:
    case 1:
        // Input 1 drops the octave: key 64 becomes 64 % 12 = 4.
        for (int i = 0; i < keys.count; ++i) data[count++] = input == 0 ? keys.keys[i] : keys.keys[i] % 12;
        break;
    case 2:
        if (chord.root >= 0) data[count++] = chord.root % 12;
        break;
    case 3:
        // A negative index is tested as the text "none" and does not fail outright.
        return ChainCondition_TestText(instance, variation, condition, op,
                                       chord.index >= 0 ? chord.name : "none");
    case 4: return ChainCondition_TestText(instance, variation, condition, op, simpleChord.name);
    case 5: data[count++] = keys.count; break;
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11: {
        // Inputs 6 to 8 take the lowest, second and third key, 9 to 11 the same keys without
        // octave. Input 10 gives k = 4 % 3 = 1, so keys[1] % 12; with fewer than two keys there is
        // no data.
        const int k = (input - 6) % 3;
        if (keys.count > k) data[count++] = input < 9 ? keys.keys[k] : keys.keys[k] % 12;
        break;
    }
    case 12:
    case 13:
        // With no keys, min_element would return the end pointer, which must not be read.
        if (keys.count > 0) {
            const int* first = keys.velocities;
            const int* last = keys.velocities + keys.count;
            data[count++] = input == 12 ? *std::min_element(first, last) : *std::max_element(first, last);
        }
        break;
    case 14: data[count++] = instance.aftertouch; break;
    default: break;
    }
    // The count has to be checked here, because ChainCondition_Test returns true on an empty list
    // for the operators other than kOpEqual.
    return count > 0 && ChainCondition_Test(instance, variation, condition, op, data, count);
}

// The control text of a condition field; a "^" text is shortened to its symbol.
std::string FieldText(const InstanceModel& instance, int index) {
    char text[64];
    ParamValueToText(instance, index, text, sizeof text, false);
    std::string field = text;
    if (field.empty() || field[0] != '^') return field;
    // For "^>= at least" the blank is at 3, so substr(1, 2) gives ">=".
    const size_t blank = field.find(' ');
    return field.substr(1, blank == std::string::npos ? std::string::npos : blank - 1);
}
} // namespace

int ChainVar_FindMatching(const InstanceModel& instance) {
    int result = -1;
    // The search does not stop at the first hit: when variations 0 and 2 both hold, the result is
    // 2.
    for (int variation = 0; variation < kVariationCount; ++variation) {
        bool holds = true;
        for (int condition = 0; condition < kConditionCount && holds; ++condition) {
            const ChainCondition* record = ConditionOf(instance, variation, condition);
            const int input = record ? record->input : -1;
            const int op = record ? record->op : 0;
            // An unset second condition counts as met. An unset first one is still tested, finds
            // no data and fails, so such a variation is not chosen.
            if (condition == 1 && input == -1) continue;
            holds = ConditionHolds(instance, variation, condition, input, op);
        }
        if (holds) result = variation;
    }
    return result;
}

void ChainVar_Evaluate(InstanceModel& instance, int flags) {
    const int variation = ChainVar_FindMatching(instance);
    // Without this exit, an unchanged result would be refreshed and sent again on each call.
    if (variation == instance.Bank(kBankChainVariation)) return;
    instance.bank.bytes[kBankChainVariation] = static_cast<int8_t>(variation);
    ApplyParamChange(instance, kParamChainVariation, kChangeRefresh | (flags & kChangeSend));
}

bool ChainCondition_Test(const InstanceModel& instance, int variation, int condition, int op,
                         const int* values, int count) {
    if (op < kOpEqual || op > kOpOutOfRange) return false;
    const ChainCondition* record = ConditionOf(instance, variation, condition);
    const int low = record ? record->valueLo : -1;
    const int middle = record ? record->valueMid : -1;
    const int high = record ? record->valueHi : -1;
    // The first value is compared even when negative; the other two take part only from 0 upwards.
    const auto matches = [&](int x) {
        return x == low || (middle >= 0 && x == middle) || (high >= 0 && x == high);
    };
    // The bounds may be stored in either order: 72 and 60 accept 60 to 72.
    const auto inRange = [&](int x) { return x >= std::min(low, middle) && x <= std::max(low, middle); };
    // Equality needs one matching value, the other operators need all values to pass, hence the
    // different start. For keys 60 and 64 against 64, kOpEqual gives true and kOpNotEqual false.
    bool result = op != kOpEqual;
    for (int i = 0; i < count; ++i) {
        const int x = values[i];
        switch (op) {
        case kOpEqual: result = result || matches(x); break;
        case kOpNotEqual: result = result && !matches(x); break;
        case kOpAtLeast: result = result && x >= low; break;
        case kOpAtMost: result = result && x <= low; break;
        case kOpInRange: result = result && inRange(x); break;
        case kOpOutOfRange: result = result && !inRange(x); break;
        default: break;
        }
    }
    return result;
}

bool ChainCondition_TestText(const InstanceModel& instance, int variation, int condition, int op,
                             const char* text) {
    if (!text || !*text) return false;
    char texts[3][64] = {};
    const ChainCondition* record = ConditionOf(instance, variation, condition);
    if (record) {
        const int8_t values[3] = {record->valueLo, record->valueMid, record->valueHi};
        // The value fields of condition 1 lie kConditionFields parameters after those of condition
        // 0.
        const int first = kParamCondValueLo1 + kConditionFields * condition;
        for (int f = 0; f < 3; ++f) {
            const ParamInfo_t row =
                GetChainVarParamDef(instance, first + f, instance.playingChain, variation);
            // Positions count from the row's minimum: with a minimum of -1, a stored 3 becomes 4.
            SpecialListText(row, texts[f], sizeof texts[f], values[f] - row.min);
        }
    }
    const auto equals = [&](int f) { return std::strcmp(text, texts[f]) == 0; };
    if (op == kOpEqual) return equals(0) || (texts[1][0] && equals(1)) || (texts[2][0] && equals(2));
    if (op == kOpNotEqual) return !equals(0) && !equals(1) && !equals(2);
    return false;
}

void ChainVar_ConditionText(const InstanceModel& instance, int chain, int variation, int condition, char* out,
                            size_t size) {
    if (size == 0) return;
    out[0] = '\0';
    if (chain < 0 || variation < 0 || condition < 0 || condition >= kConditionCount) return;
    const int input = kParamCondInput1 + kConditionFields * condition;
    std::string text;
    if (GetParamValue(instance, input, instance.currentProgram, false) == -1) {
        text = "- no condition -";
    } else {
        const std::string name = FieldText(instance, input);
        const std::string op = FieldText(instance, input + 1);
        const std::string low = FieldText(instance, input + 2);
        const std::string middle = FieldText(instance, input + 3);
        if (op == "[]" || op == "![]") {
            text = name + (op == "[]" ? " in range [" : " not in range [") + low + " .. " + middle + "]";
        } else {
            std::string values;
            for (const std::string& value : {low, middle, FieldText(instance, input + 4)}) {
                // Empty texts and texts starting with '-' count as unset: "C", "---" and "E" are
                // joined to "C, E".
                if (value.empty() || value[0] == '-') continue;
                values += (values.empty() ? "" : ", ") + value;
            }
            text = name + " " + op + " " + (values.empty() ? "'---'" : values);
        }
    }
    std::snprintf(out, size, "%s", text.c_str());
}
