// The automation tables.
//
// Sections:
//   1. Rows and records
//   2. Input lists
//   3. Output records
//   4. Values
//   5. Inserting, deleting and learned items

#include "model/AutomationState.h"

#include <algorithm>
#include <cmath>

#include "model/GlobalState.h"
#include "model/ParamAccess.h"
#include "model/ParamChange.h"
#include "model/ParamTable.h"

namespace {

AutomationState gAutomation;

bool IsRecord(int record) {
    return record >= 0 && record < kAutomationItemMax;
}
bool IsOutput(int index) {
    return index >= 0 && index < kAutomationOutputMax;
}
// A stored link as a record index, -1 for the end or a link that names no record.
int16_t LinkOrEnd(int link) {
    return IsRecord(link) ? static_cast<int16_t>(link) : int16_t{-1};
}

// The head of the input list an item belongs to by its type and number; nullptr for none.
int16_t* InputHead(const AutomationItem& key) {
    AutomationState& s = gAutomation;
    if (key.inType == kAutoInMChain) {
        return key.inNumber >= 0 && key.inNumber < kMetaChainInputHeads ? &s.metaChainHeads[key.inNumber]
                                                                        : nullptr;
    }
    // All six of these input types share one list per number: a CC item and an NRPN item with
    // number 7 hang under the same head, so a walk of the list alone does not tell them apart.
    if (key.inType >= kAutoInCC && key.inType <= kAutoInNRPNW && key.inNumber >= 0) {
        return &s.inputHeads[key.inNumber];
    }
    return nullptr;
}

// True when the record is reached from the head of its own input list.
bool IsInInputList(int record) {
    const int16_t* head = InputHead(gAutomation.items[record]);
    int r = head ? *head : -1;
    for (int steps = 0; IsRecord(r) && steps < kAutomationItemMax; ++steps) {
        if (r == record) return true;
        r = gAutomation.items[r].next;
    }
    return false;
}

// Negative output numbers share the last head. Returning a reference lets the link and unlink code
// write a new head in place.
int16_t& OutputHead(int number) {
    return gAutomation.outputHeads[number < 0 ? kAutomationOutputHeads - 1 : number];
}

// Links an output record behind the last record of the list of its number.
void AppendOutput(int index) {
    AutomationState& s = gAutomation;
    // Cleared before the walk because during a rebuild the record may still carry a link from the
    // old lists, and a later append would follow it.
    s.outputs[index].next = -1;
    int16_t& head = OutputHead(s.outputs[index].number);
    if (!IsOutput(head)) {
        head = static_cast<int16_t>(index);
        return;
    }
    int r = head;
    for (int steps = 0; steps < kAutomationOutputMax; ++steps) {
        if (r == index) return;
        if (!IsOutput(s.outputs[r].next)) break;
        r = s.outputs[r].next;
    }
    s.outputs[r].next = static_cast<int16_t>(index);
}

void UnlinkOutput(int index) {
    AutomationState& s = gAutomation;
    int16_t& head = OutputHead(s.outputs[index].number);
    const int16_t next = IsOutput(s.outputs[index].next) ? s.outputs[index].next : int16_t{-1};
    if (head == index) {
        head = next;
        return;
    }
    int r = head;
    for (int steps = 0; IsOutput(r) && steps < kAutomationOutputMax; ++steps) {
        if (s.outputs[r].next == index) {
            s.outputs[r].next = next;
            return;
        }
        r = s.outputs[r].next;
    }
}

// These five fields identify an output. Value and user count are left out, so items with the same
// destination share one record.
bool SameOutputKey(const AutomationOutput& output, const AutomationItem& item) {
    return output.port == item.outPort && output.channel == item.outChannel && output.type == item.outType &&
           output.number == item.outNumber && output.lsb == item.outLsb;
}

// Stores v into the instance's current program and applies it with refresh and send.
void StoreParamValue(InstanceModel& instance, int index, int32_t value) {
    // The definition is looked up per instance, so when all instances are written, one with an
    // empty row is skipped alone.
    if (IsEmptyRow(GetParamDef(instance, index))) return;
    SetParamValue(instance, index, instance.CurrentProgramIndex(), value, true);
    ApplyParamChange(instance, index, kChangeRefresh | kChangeSend);
}

// The clone's and learned item's cursor: moves the cursor row and keeps it in view.
void MoveCursorTo(int row) {
    gAutomation.cursor.row = static_cast<int16_t>(row);
    Automation_KeepCursorInView();
}

} // namespace

AutomationState& Automation() {
    return gAutomation;
}

void Automation_ResetTables() {
    AutomationState& s = gAutomation;
    const AutomationCursor cursor = s.cursor;
    const int16_t learnWait = s.learnWait;
    const int16_t learnRow = s.learnRow;
    const int16_t firstVisibleRow = s.firstVisibleRow;
    s = AutomationState{};
    s.cursor = cursor;
    s.cursor.row = -1;
    s.learnWait = learnWait;
    s.learnRow = learnRow;
    s.firstVisibleRow = firstVisibleRow;
}

// ---------------------------------------------------------------------------------------------
// 1. Rows and records

int Automation_RowCount() {
    // The stored count may come from a file, so row loops take their bound from here and not from
    // itemCount; 200 reads as 128 and -5 as 0.
    return std::clamp<int>(gAutomation.itemCount, 0, kAutomationItemMax);
}

int Automation_RowRecord(int row) {
    if (row < 0 || row >= Automation_RowCount()) return -1;
    const int record = gAutomation.displayOrder[static_cast<size_t>(row)];
    return IsRecord(record) ? record : -1;
}

AutomationItem* Automation_RowItem(int row) {
    const int record = Automation_RowRecord(row);
    return record >= 0 ? &gAutomation.items[record] : nullptr;
}

int Automation_RecordRow(int record) {
    const int count = Automation_RowCount();
    for (int row = 0; row < count; ++row) {
        if (gAutomation.displayOrder[static_cast<size_t>(row)] == record) return row;
    }
    return -1;
}

int Automation_FindFreeRecord() {
    for (int record = 0; record < kAutomationItemMax; ++record) {
        if (Automation_RecordRow(record) < 0) return record;
    }
    return -1;
}

int Automation_ClampRow(int row) {
    const int count = Automation_RowCount();
    if (row <= 0 || count <= 0) return 0;
    return std::min(row, count - 1);
}

void Automation_KeepCursorInView() {
    AutomationState& s = gAutomation;
    const int row = s.cursor.row;
    // With the cursor on row 15 and row 2 on top, the distance 13 exceeds 10 and the top becomes
    // 5. A cursor row of -1 pulls the top to -1 until the last line restores 0.
    if (row - s.firstVisibleRow > kAutomationVisibleRows - 1) {
        s.firstVisibleRow = static_cast<int16_t>(row - (kAutomationVisibleRows - 1));
    }
    if (row < s.firstVisibleRow) s.firstVisibleRow = static_cast<int16_t>(row);
    if (s.firstVisibleRow < 0) s.firstVisibleRow = 0;
}

// ---------------------------------------------------------------------------------------------
// 2. Input lists

void Automation_AppendToInputList(int record) {
    if (!IsRecord(record)) return;
    AutomationState& s = gAutomation;
    int16_t* head = InputHead(s.items[record]);
    if (!head) {
        s.items[record].next = -1;
        return;
    }
    if (!IsRecord(*head)) {
        *head = static_cast<int16_t>(record);
        s.items[record].next = -1;
        return;
    }
    int r = *head;
    for (int steps = 0; steps < kAutomationItemMax; ++steps) {
        // A record already in the list returns here before any link is written, so the records
        // behind it stay attached.
        if (r == record) return;
        if (!IsRecord(s.items[r].next)) break;
        r = s.items[r].next;
    }
    // From 3, 8 the walk stops at 8, and appending 5 gives 3, 8, 5. A link that names no record
    // counts as the end and is overwritten.
    s.items[r].next = static_cast<int16_t>(record);
    s.items[record].next = -1;
}

// The list is chosen by the key argument because after an edit the record's own fields may already
// name another list. The record's next link is read but not cleared.
void Automation_RemoveFromInputList(int record, const AutomationItem& key) {
    int16_t* head = InputHead(key);
    if (!head || !IsRecord(record)) return;
    AutomationState& s = gAutomation;
    const int16_t next = LinkOrEnd(s.items[record].next);
    if (*head == record) {
        *head = next;
        return;
    }
    int r = *head;
    for (int steps = 0; IsRecord(r) && steps < kAutomationItemMax; ++steps) {
        if (s.items[r].next == record) {
            s.items[r].next = next;
            return;
        }
        r = s.items[r].next;
    }
}

void Automation_RebuildInputLists() {
    AutomationState& s = gAutomation;
    s.inputHeads.fill(-1);
    s.metaChainHeads.fill(-1);
    // Lists come out in record order, which can undo the place of a clone: 4, 9, 6 with 9 cloned
    // from 4 is rebuilt as 4, 6, 9.
    for (int record = 0; record < kAutomationItemMax; ++record) {
        if (Automation_RecordRow(record) < 0) continue;
        s.items[record].next = -1;
        Automation_AppendToInputList(record);
    }
}

void Automation_RelinkItem(int record, const AutomationItem& old) {
    if (!IsRecord(record)) return;
    AutomationItem& item = gAutomation.items[record];
    // Heads are compared, not fields: changing CC 7 to RPN 7 keeps the head, so the item keeps its
    // place. Two keys without a list also end here.
    if (InputHead(old) == InputHead(item)) return;
    // Removal has to come first: appending sets the record's next link to -1, and a removal after
    // that would cut off the rest of the old list.
    Automation_RemoveFromInputList(record, old);
    Automation_AppendToInputList(record);
    item.used = 1;
}

// ---------------------------------------------------------------------------------------------
// 3. Output records

int16_t AutomationOutput_Find(const AutomationItem& item) {
    if (!IsMidiOutputType(item.outType)) return -1;
    int r = OutputHead(item.outNumber);
    for (int steps = 0; IsOutput(r) && steps < kAutomationOutputMax; ++steps) {
        const AutomationOutput& output = gAutomation.outputs[r];
        if (output.users > 0 && SameOutputKey(output, item)) return static_cast<int16_t>(r);
        r = output.next;
    }
    return -1;
}

void AutomationOutput_Release(int index) {
    if (!IsOutput(index)) return;
    AutomationState& s = gAutomation;
    AutomationOutput& output = s.outputs[index];
    if (output.users <= 0) return;
    // With two users the count drops to 1 and the record stays linked. A count of 0 marks the slot
    // as free for AutomationOutput_Acquire.
    --output.users;
    if (output.users > 0) return;
    UnlinkOutput(index);
    s.outputCount = static_cast<int16_t>(std::max(0, s.outputCount - 1));
}

AutomationOutput* AutomationOutput_Acquire(const AutomationItem& item, const AutomationItem& old) {
    AutomationState& s = gAutomation;
    // Both records are looked up before anything is released. If they are the same, a release
    // could free the record and lose its stored value; if they differ, releasing the old one
    // leaves the new one alone.
    const int oldIndex = AutomationOutput_Find(old);
    const int newIndex = AutomationOutput_Find(item);
    if (oldIndex >= 0 && oldIndex == newIndex) return &s.outputs[newIndex];
    AutomationOutput_Release(oldIndex);
    if (newIndex >= 0) {
        ++s.outputs[newIndex].users;
        return &s.outputs[newIndex];
    }
    // Checked after the release, so an item that switches to NONE or PAR still gives up its old
    // record.
    if (!IsMidiOutputType(item.outType)) return nullptr;
    // A slot freed by the release above can be taken here, so even with a full table an item that
    // was the sole user of its old record can change its output.
    int index = 0;
    while (index < kAutomationOutputMax && s.outputs[index].users > 0) ++index;
    if (index == kAutomationOutputMax) return nullptr;
    s.outputs[index] = AutomationOutput{.users = 1,
                                        .port = item.outPort,
                                        .channel = item.outChannel,
                                        .type = item.outType,
                                        .number = item.outNumber,
                                        .lsb = item.outLsb,
                                        .value = 0,
                                        .second = 0,
                                        .next = -1};
    AppendOutput(index);
    s.outputCount = static_cast<int16_t>(std::max<int>(0, s.outputCount) + 1);
    return &s.outputs[index];
}

void AutomationOutput_RebuildLists() {
    AutomationState& s = gAutomation;
    s.outputHeads.fill(-1);
    for (int index = 0; index < kAutomationOutputMax; ++index) {
        if (s.outputs[index].users > 0) AppendOutput(index);
    }
}

// ---------------------------------------------------------------------------------------------
// 4. Values

bool Automation_SetOutputValue(AutomationItem& item, AutomationOutput* output, int value, int second) {
    if (output) {
        output->value = static_cast<int8_t>(value);
        output->second = static_cast<int8_t>(second);
    }
    const int type = item.outType;
    const SysExDeviceTemplate* deviceTemplate = GetSysExTemplate(type - kAutoOutTemplate);
    const bool carriesValue = (type >= kAutoOutCC && type <= kAutoOutBankProgram) ||
                              (type == kAutoOutSysEx && item.outChannel != 0) ||
                              (deviceTemplate && deviceTemplate->length != 0);
    if (carriesValue) item.current = static_cast<uint8_t>(value);
    return true;
}

void Automation_ApplyItemValue(AutomationItem& item, float value) {
    const bool allInstances = item.outPort == -2;
    InstanceModel* chosen = GetInstance(item.outPort);
    InstanceModel& instance = chosen ? *chosen : CurrentInstance();
    const int index = ItemParameter(item);
    const ParamInfo_t row = GetParamDef(instance, index);
    // NaN has to stop here: clamping leaves it NaN, and converting that to an integer is
    // undefined.
    if (IsEmptyRow(row) || !std::isfinite(value)) return;

    if (IsFloatKind(row.kind)) {
        // Differences up to 0.01 count as unchanged. Float parameters are settings, read and
        // written without an instance, and the item's current byte is left alone.
        if (std::fabs(value - GetSettingFloat(index)) > 0.01f && SetSettingFloat(index, value)) {
            ApplyParamChange(instance, index, kChangeRefresh | kChangeSend);
        }
        return;
    }
    // Truncates toward zero and limits to 16 bits before the conversion: 12.9 becomes 12, -3.7
    // becomes -3 and 40000 becomes 32767.
    const auto v = static_cast<int32_t>(std::clamp(std::trunc(value), -32768.0f, 32767.0f));
    const int32_t present = GetParamValue(instance, index, instance.CurrentProgramIndex(), true);
    if (static_cast<int16_t>(present) == static_cast<int16_t>(v)) return;
    if (allInstances) {
        for (int n = 0; n < kInstanceCount; ++n) StoreParamValue(*GetInstance(n), index, v);
    } else {
        StoreParamValue(instance, index, v);
    }
    // Holds the low eight bits only: 300 is stored as 44.
    item.current = static_cast<uint8_t>(v);
}

// ---------------------------------------------------------------------------------------------
// 5. Inserting, deleting and learned items

int16_t Automation_InsertItem(int row, bool select) {
    AutomationState& s = gAutomation;
    const int count = Automation_RowCount();
    const int source = Automation_RowRecord(row);
    if (count >= kAutomationItemLimit || source < 0) return -1;
    const int record = Automation_FindFreeRecord();
    if (record < 0) return -1;

    // Works from the bottom up so that each entry is copied before it is overwritten. With records
    // 4, 7, 2 and row 0, the free record 0 goes in to give 4, 0, 7, 2.
    for (int r = count; r > row + 1; --r) {
        s.displayOrder[static_cast<size_t>(r)] = s.displayOrder[static_cast<size_t>(r - 1)];
    }
    s.displayOrder[static_cast<size_t>(row + 1)] = static_cast<int16_t>(record);
    s.items[record] = s.items[source];
    // A linked source gets the clone directly behind it: 4, 6 with clone 9 becomes 4, 9, 6. A
    // clone hung on a source that its head does not reach would be unreachable too, so it is
    // appended instead.
    if (IsInInputList(source)) {
        s.items[record].next = LinkOrEnd(s.items[source].next);
        s.items[source].next = static_cast<int16_t>(record);
    } else {
        Automation_AppendToInputList(record);
    }
    s.itemCount = static_cast<int16_t>(count + 1);
    // The count is raised before this, since clamping the new row uses it; a clone of the last row
    // would otherwise be clamped back to its source.
    if (select) MoveCursorTo(Automation_ClampRow(row + 1));
    return static_cast<int16_t>(record);
}

void Automation_DeleteItem(int record) {
    if (!IsRecord(record)) return;
    AutomationState& s = gAutomation;
    // Unlinked while the item's type and number still lead to its list. The output record's user
    // count is not touched in this method.
    Automation_RemoveFromInputList(record, s.items[record]);
    s.items[record].used = 0;
    const int count = Automation_RowCount();
    const int row = Automation_RecordRow(record);
    if (row >= 0) {
        // Closes the gap in the display order: 4, 7, 2 without 7 becomes 4, 2, -1. The other
        // records keep their indices, so list links to them remain valid.
        for (int r = row; r < count - 1; ++r) {
            s.displayOrder[static_cast<size_t>(r)] = s.displayOrder[static_cast<size_t>(r + 1)];
        }
        s.displayOrder[static_cast<size_t>(count - 1)] = -1;
    }
    s.itemCount = static_cast<int16_t>(std::max(0, count - 1));
    const int last = Automation_RowCount() - 1;
    // A cursor still inside the list keeps its row number, so after deleting its own row it stands
    // on the item that followed.
    if (s.cursor.row > last) MoveCursorTo(std::max(last, 0));
}

int Automation_AddLearnedItem(const AutomationItem& image) {
    AutomationState& s = gAutomation;
    const int count = Automation_RowCount();
    int record = count < kAutomationItemLimit ? Automation_FindFreeRecord() : -1;
    if (record >= 0) {
        s.displayOrder[static_cast<size_t>(count)] = static_cast<int16_t>(record);
        s.itemCount = static_cast<int16_t>(count + 1);
        s.items[record] = image;
        s.items[record].next = -1;
        Automation_AppendToInputList(record);
        AutomationItem none = image;
        // An old item without MIDI output has no record, so AutomationOutput_Acquire releases
        // nothing and just looks for or makes a record for the new item.
        none.outType = kAutoOutNone;
        AutomationOutput_Acquire(s.items[record], none);
    }
    MoveCursorTo(std::max(Automation_RowCount() - 1, 0));
    return record;
}

bool Automation_ReplaceLearnedItem(int row, const AutomationItem& image) {
    AutomationState& s = gAutomation;
    const int record = Automation_RowRecord(row);
    if (record >= 0) {
        const AutomationItem old = s.items[record];
        s.items[record] = image;
        // The record still sits in the list of its old key. Its own link lets the relink close
        // that list around it, or keeps the chain whole when the head does not change.
        s.items[record].next = old.next;
        Automation_RelinkItem(record, old);
        AutomationOutput_Acquire(s.items[record], old);
    }
    MoveCursorTo(Automation_ClampRow(row));
    return record >= 0;
}
