// Editing the automation items.
//
// Sections:
//   1. Helpers and messages
//   2. Output type changes
//   3. Cell rules and cell edits
//   4. List commands and row moves

#include "model/AutomationEdit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/AutomationColumns.h"
#include "model/EditorHooks.h"
#include "model/GlobalState.h"
#include "model/LinkHooks.h"
#include "model/ParamAccess.h"
#include "model/ParamTable.h"

namespace {

// ---------------------------------------------------------------------------------------------
// 1. Helpers and messages

// The instance an item's parameter lives in: its byte 12 when 0..7, else the current one.
InstanceModel& ItemInstance(const AutomationItem& item) {
    // Byte 12 of a "PAR" item may also be -2 (all instances), and such an item then reads the
    // current instance.
    InstanceModel* instance = GetInstance(item.outPort);
    return instance ? *instance : CurrentInstance();
}

int ParamValueNow(InstanceModel& instance, int index) {
    return GetParamValue(instance, index, instance.CurrentProgramIndex(), false);
}

// Keeps the low eight bits as a signed byte: 127 stays 127, while 200 would turn into -56.
int8_t Byte(int value) {
    return static_cast<int8_t>(value);
}

// Bytes 28 and 29 from the parameter's range for the current instance; the "PAR" cells on show
// follow when the item is the one shown.
void TakeParamRange(int record, AutomationItem& item) {
    const ParamInfo_t row = GetParamDef(CurrentInstance(), ItemParameter(item));
    item.outMin = Byte(row.min);
    item.outMax = Byte(row.max);
    AutomationState& s = Automation();
    // Both conditions matter: the table on show must be one with "PAR" cells, and this record must
    // be the one in the cursor's row, or the range would land in another item's cells.
    if (s.columnOutputType == kAutoOutPar && Automation_RowRecord(s.cursor.row) == record) {
        Automation_SetParRange(s.columns, item.outMin, item.outMax);
    }
}

// A display row as the two little-endian bytes of a message.
void PutRow(uint8_t* at, int row) {
    // Row 300 becomes 44, 1. The -1 of a hidden list becomes 255, 255.
    at[0] = static_cast<uint8_t>(row & 0xFF);
    at[1] = static_cast<uint8_t>((row >> 8) & 0xFF);
}

// A message of a sub-code and two display rows, for the current instance.
void SendTwoRows(uint8_t command, uint8_t code, int first, int second) {
    uint8_t payload[5] = {code};
    PutRow(payload + 1, first);
    PutRow(payload + 3, second);
    Link().SendLinkMessage(command, CurrentInstance().instanceNumber, payload, 5);
}

void SendWithRow(uint8_t code, int row) {
    uint8_t payload[3] = {code};
    PutRow(payload + 1, row);
    Automation_Send(payload, 3);
}

void SendCode(uint8_t code) {
    Automation_Send(&code, 1);
}

// The message is the code, a zero byte, the raw cursor image and a 16-bit value, so the memory
// layout of AutomationCursor is part of the message. The value is the final one, not the step.
void SendCellEdit(const AutomationCursor& cursor, int value) {
    uint8_t payload[2 + sizeof(AutomationCursor) + 2] = {kAutoEditCell, 0};
    std::memcpy(payload + 2, &cursor, sizeof(cursor));
    const auto word = static_cast<int16_t>(value);
    std::memcpy(payload + 2 + sizeof(cursor), &word, 2);
    Automation_Send(payload, static_cast<int>(sizeof(payload)));
}

} // namespace

void Automation_Send(const uint8_t* payload, int length) {
    Link().SendLinkMessage(kCmdAutomationEdit, CurrentInstance().instanceNumber, payload, length);
}

void Automation_SendShownRows(int first, int last) {
    SendTwoRows(kCmdAutomationValues, kShownRowsCode, first, last);
}

void Automation_SendRowMoved(int fromRow, int toRow) {
    SendTwoRows(kCmdAutomationEdit, kAutoEditRowMoved, fromRow, toRow);
}

// ---------------------------------------------------------------------------------------------
// 2. Output type changes

void Automation_SetItemType(int record, const AutomationItem& old, int row) {
    // The item already holds its new type and `old` is the copy from before the change. Types
    // without a shared record return early; the others get their defaults first and their output
    // record last.
    if (record < 0 || record >= kAutomationItemMax) return;
    AutomationItem& item = Automation().items[record];
    const int o = old.outType;
    const int t = item.outType;
    // The record is looked up through `old`, because the item's own type byte no longer matches
    // it. For changes to other types `old` goes to AutomationOutput_Acquire at the end.
    if (IsMidiOutputType(o) && (t == kAutoOutNone || t == kAutoOutPar)) {
        AutomationOutput_Release(AutomationOutput_Find(old));
    }
    if (t == kAutoOutPar) {
        InstanceModel& current = CurrentInstance();
        item.outPort = current.instanceNumber;
        // A new "PAR" item starts with "Gate".
        SetItemParameter(item, kParamGate);
        // Must follow the parameter assignment, since the range is looked up by the parameter in
        // bytes 10 and 11.
        TakeParamRange(record, item);
        item.current = static_cast<uint8_t>(ParamValueNow(current, kParamGate));
        return;
    }
    // "None" leaves the other bytes as they are, so a later change from it to CC still finds the
    // former number, port and channel.
    if (t == kAutoOutNone) return;

    // Bytes 10 to 13, 28 and 29 held the parameter, its instance, last value and range. None of
    // that has a meaning for a MIDI output, so all six are replaced.
    if (o == kAutoOutPar) {
        item.outNumber = 1;
        item.outLsb = 255;
        item.outPort = 0;
        item.outChannel = 0;
        item.outMin = 0;
        item.outMax = 127;
    } else if (o == kAutoOutNone || o == kAutoOutCC || o == kAutoOutCCW) {
        // For controllers 255 means no LSB, but the number types need a real LSB and start at 0. A
        // device template sets it back to 255 further down.
        if (t >= kAutoOutRPN) item.outLsb = 0;
    } else if (o >= kAutoOutRPN) {
        if (t == kAutoOutBankProgram) {
            item.outNumber = 0;
            item.outLsb = 255;
            item.outMin = 0;
            // With a meta-chain input byte 29 is the value to send rather than an upper limit, so
            // it starts at 0.
            item.outMax = item.inType == kAutoInMChain ? 0 : 127;
            // Only items that were "SysEx" or a device template get here: their caption named a
            // message, and byte 13 of a "SysEx" item was a length, not a channel.
            if (o >= kAutoOutSysEx) {
                char caption[32];
                std::snprintf(caption, sizeof(caption), "Automation lane %d", row);
                SetItemCaption(item, caption);
                item.outChannel = 0;
            }
        }
        // A bank MSB and LSB make no sense as a controller or parameter number. For CC and CCW the
        // LSB is set once more below.
        if (o == kAutoOutBankProgram && t <= kAutoOutNRPNW) {
            item.outNumber = 1;
            item.outLsb = 0;
        }
        if (t == kAutoOutSysEx) {
            // For "SysEx" byte 13 is the message length: 10 covers F0, eight body bytes and F7.
            item.outChannel = 10;
            item.outLsb = 0;
            item.outMax = 127;
            SetItemCaption(item, "User SysEx");
        }
    }

    if (t == kAutoOutCC) {
        item.outLsb = 255;
    } else if (t == kAutoOutCCW) {
        // The LSB controller lies 32 above the MSB controller, capped at 127: 7 gives 39, 100
        // gives 127.
        item.outLsb = static_cast<uint8_t>(std::min(item.outNumber + 32, 127));
    } else if (const SysExDeviceTemplate* device = GetSysExTemplate(t - kAutoOutTemplate)) {
        item.outNumber = Byte(device->number);
        item.outLsb = 255;
        item.outChannel = 0;
        item.outMax = Byte(device->maxValue);
        SetItemCaption(item, device->caption);
    }
    // Comes last because the shared record is matched by type, number, LSB, port and channel,
    // which are all settled only now.
    AutomationOutput_Acquire(item, old);
}

// ---------------------------------------------------------------------------------------------
// 3. Cell rules and cell edits

namespace {

// One cell edit in progress.
struct CellEdit {
    int record;                // the item's record
    AutomationItem& item;      // the item, already holding the stored value
    const AutomationItem& old; // the item before the edit
    AutomationCursor cursor;   // the cursor in effect (the program's or the unit's)
    int step;                  // step, 0 to set
    int value;                 // value to set when step is 0
    // Starts as the clamped item value. Rules that work out their own result, such as the row
    // number or a message byte, overwrite it so that the message carries that result.
    int n;                     // the value stored and sent
    bool user;                 // the user's edit: followed by the view, sent to the unit
};

// Sends the item's value at once if its meta-chain is the one playing. The current index counts
// from 0 and item numbers from 1: with index 2, items numbered 3 react, and so do those numbered 0
// (any). A "SysEx" item has no shared record, so the output may be null.
void MetaChainValueRule(CellEdit& e) {
    const int playing = MetaChains().current + 1;
    if (e.item.inNumber == 0 || e.item.inNumber == playing) {
        const int16_t index = AutomationOutput_Find(e.item);
        AutomationOutput* output = index >= 0 ? &Automation().outputs[index] : nullptr;
        Automation_SetOutputValue(e.item, output, e.item.outMax, e.item.outMin);
    }
}

// The output record after an output number, LSB, port or channel change.
void OutputKeyRule(CellEdit& e) {
    // The edit changed a byte that identifies the shared record, so the item has to move from the
    // record matching `old` to one matching its new bytes.
    AutomationOutput* output = AutomationOutput_Acquire(e.item, e.old);
    if (e.item.inType == kAutoInMChain && e.item.outType == kAutoOutBankProgram && output) {
        Automation_SetOutputValue(e.item, output, e.item.current, 0);
    }
}

// Each rule returns false when the edit turned out not to apply (nothing is sent then).
bool RowNumberRule(CellEdit& e) {
    AutomationState& s = Automation();
    const int row = e.cursor.row;
    const int count = Automation_RowCount();
    // Has to come before the clamp: in an empty list count - 1 is -1, and std::clamp needs ordered
    // bounds.
    if (Automation_RowRecord(row) < 0) return false;
    const int target = std::clamp(e.step != 0 ? row + e.step : e.value, 0, count - 1);
    e.n = target;
    // At either end the row stays put: a step of -1 on row 0 gives target 0, and the swap
    // exchanges the entry with itself.
    int moved = row;
    if (target > row && row < count - 1) moved = row + 1;
    if (target < row && row > 0) moved = row - 1;
    std::swap(s.displayOrder[static_cast<size_t>(row)], s.displayOrder[static_cast<size_t>(moved)]);
    // The cursor follows the row only for the user's edit; a move ordered by the unit leaves it
    // where it was.
    if (e.user) {
        s.cursor.row = static_cast<int16_t>(Automation_ClampRow(moved));
        Automation_KeepCursorInView();
    }
    return true;
}

bool InputTypeRule(CellEdit& e) {
    AutomationItem& item = e.item;
    const int i = item.inType;
    const int j = e.old.inType;
    if (i == kAutoInCC) item.inLsb = 255;
    if (i == kAutoInCCW) item.inLsb = static_cast<uint8_t>(std::min(item.inNumber + 32, 127));
    // Coming from a controller, whose LSB may be 255 for none, the number types and "MChain" start
    // with LSB 0.
    if (i >= kAutoInRPN && j <= kAutoInCCW) item.inLsb = 0;
    // Under "MChain" byte 4 was a meta-chain and byte 29 a value to send; they become a parameter
    // number and an upper limit again.
    if (i >= kAutoInRPN && i <= kAutoInNRPNW && j == kAutoInMChain) {
        item.inNumber = 1;
        item.outMax = 127;
    }
    if (i == kAutoInMChain) {
        // Meta-chain 0 stands for any. Byte 29 now holds the value to send, so it takes over what
        // the output has at the moment.
        item.inNumber = 0;
        const int16_t index = AutomationOutput_Find(item);
        if (index >= 0) item.outMax = Automation().outputs[index].value;
    }
    // Follows the changes above because the input lists are keyed by type and number; `old` tells
    // which list the item was in.
    Automation_RelinkItem(e.record, e.old);
    if (e.user) Automation_ShowSelected(&item);
    return true;
}

// The cell edits the meta-chain number of an "MChain" item, which selects its input list. For
// other types it is not a list key, so the links stay.
bool MetaChainOrPortRule(CellEdit& e) {
    if (e.item.inType == kAutoInMChain) Automation_RelinkItem(e.record, e.old);
    return true;
}

bool InputNumberRule(CellEdit& e) {
    if (e.item.inType == kAutoInCCW) e.item.inLsb = static_cast<uint8_t>(std::min(e.item.inNumber + 32, 127));
    Automation_RelinkItem(e.record, e.old);
    return true;
}

// Together with InputMinRule this keeps inMin <= inMax, with the edited end winning: with a
// minimum of 40, setting the maximum to 30 pulls the minimum down to 30.
bool InputMaxRule(CellEdit& e) {
    e.item.inMin = std::min(e.item.inMin, e.item.inMax);
    return true;
}

bool InputMinRule(CellEdit& e) {
    e.item.inMax = std::max(e.item.inMin, e.item.inMax);
    return true;
}

bool RelinkRule(CellEdit& e) {
    Automation_RelinkItem(e.record, e.old);
    return true;
}

bool OutputTypeRule(CellEdit& e) {
    Automation_SetItemType(e.record, e.old, e.cursor.row);
    if (e.user) Automation_ShowSelected(&e.item);
    return true;
}

bool ParamOrPortRule(CellEdit& e) {
    if (e.item.outType == kAutoOutPar) {
        // The new parameter brings its own range, and the value is then read from the instance the
        // item addresses.
        TakeParamRange(e.record, e.item);
        e.item.current = static_cast<uint8_t>(ParamValueNow(ItemInstance(e.item), ItemParameter(e.item)));
    } else if (e.item.outType >= 0 && e.item.outType <= kAutoOutLastTemplate) {
        AutomationOutput_Acquire(e.item, e.old);
    }
    return true;
}

bool ChannelOrLengthRule(CellEdit& e) {
    if (e.item.outType >= 0) AutomationOutput_Acquire(e.item, e.old);
    return true;
}

bool OutputNumberRule(CellEdit& e) {
    // A "SysEx" item has no shared record to move, so a changed byte here can only mean a new
    // value to send for a meta-chain.
    if (e.item.outType == kAutoOutSysEx) {
        if (e.item.inType == kAutoInMChain) MetaChainValueRule(e);
    } else if (IsMidiOutputType(e.item.outType)) {
        if (e.item.outType == kAutoOutCCW)
            e.item.outLsb = static_cast<uint8_t>(std::min(e.item.outNumber + 32, 127));
        // Runs after the LSB has followed the number, since both belong to the record's key.
        OutputKeyRule(e);
    }
    return true;
}

bool OutputLsbRule(CellEdit& e) {
    if (IsMidiOutputType(e.item.outType)) OutputKeyRule(e);
    return true;
}

// For a meta-chain item bytes 28 and 29 are the value itself, not limits, so editing one sends it
// straight away if that chain is playing.
bool MetaChainValueCellRule(CellEdit& e) {
    if (e.item.inType == kAutoInMChain && e.item.outType >= 0) MetaChainValueRule(e);
    return true;
}

// A message byte of a "SysEx" item; only bytes inside the message length take edits.
bool SysExBodyRule(CellEdit& e) {
    AutomationItem& item = e.item;
    const int index = e.cursor.byteIndex;
    // The length counts F0 and F7 too: length 10 allows indexes 0 to 7, and length 16 allows all
    // fourteen bytes up to 13.
    if (item.outType != kAutoOutSysEx || index < 0 ||
        index > std::min(item.outChannel - 3, kAutomationMessageSize - 1)) {
        return false;
    }
    // Read as signed, the placeholders 255, 254 and 253 become -1, -2 and -3. Stepping down from 0
    // therefore passes through "vH", "vL" and "cS", and the clamp stops at -3.
    const int old = static_cast<int8_t>(item.message[index]);
    const int n = std::clamp(e.step != 0 ? old + e.step : e.value, -3, 127);
    item.message[index] = static_cast<uint8_t>(n);
    e.n = n;
    return true;
}

bool InstanceRule(CellEdit& e) {
    if (e.item.outType == kAutoOutPar) {
        // Another instance may hold another value for the same parameter, so "Cur" is read anew.
        e.item.current = static_cast<uint8_t>(ParamValueNow(ItemInstance(e.item), ItemParameter(e.item)));
    }
    return true;
}

// "Cur": a "PAR" item applies its value; a MIDI output moves the shared record's value. From the
// unit (step 0) the record takes the value the message carries; the user's value goes out as n.
bool CurrentValueRule(CellEdit& e) {
    AutomationItem& item = e.item;
    if (item.outType == kAutoOutPar) {
        Automation_ApplyItemValue(item, static_cast<float>(e.n));
        return true;
    }
    if (!IsMidiOutputType(item.outType)) return true;
    const int16_t index = AutomationOutput_Find(item);
    if (index < 0) return true;
    AutomationOutput& output = Automation().outputs[index];
    // The output range may run backwards, so the ends are sorted first: minimum 100 and maximum 20
    // allow 20 to 100. A meta-chain item keeps values in these bytes, not limits, and gets the
    // full 0 to 127.
    const int low = item.inType == kAutoInMChain ? 0 : std::min(item.outMin, item.outMax);
    const int high = item.inType == kAutoInMChain ? 127 : std::max(item.outMin, item.outMax);
    // A step starts from the shared record's value and not from the item's byte, because other
    // items can drive the same output.
    const int wanted = !e.user && e.step == 0 ? e.value : output.value + e.step;
    const int v = std::clamp(wanted, low, high);
    Automation_SetOutputValue(item, &output, v, 0);
    e.n = v;
    return true;
}

// For cells where storing the clamped byte is the whole edit; returning true still lets the user's
// edit be sent.
bool NoRule(CellEdit&) {
    return true;
}

struct CellRule {
    int8_t line;
    int8_t column;
    bool (*apply)(CellEdit&);
};

// Lines and columns are those of the column table. What a cell edits depends on the item's types,
// so the rules test the types themselves.
constexpr CellRule kCellRules[] = {
    {0, 0, RowNumberRule},
    {0, 1, InputTypeRule},
    {0, 2, MetaChainOrPortRule},
    {0, 3, NoRule},
    {0, 4, InputNumberRule},
    {0, 5, InputMaxRule},
    {0, 6, OutputTypeRule},
    {0, 7, ParamOrPortRule},
    {0, 8, ChannelOrLengthRule},
    {0, 9, OutputNumberRule},
    {0, 10, MetaChainValueCellRule},
    {1, 1, NoRule},
    {1, 4, RelinkRule},
    {1, 5, InputMinRule},
    {1, 6, SysExBodyRule},
    {1, 7, NoRule},
    {1, 8, InstanceRule},
    {1, 9, OutputLsbRule},
    {1, 10, MetaChainValueCellRule},
    {1, 11, CurrentValueRule},
};

bool ApplyCellRule(CellEdit& e) {
    for (const CellRule& rule : kCellRules) {
        if (rule.line == e.cursor.line && rule.column == e.cursor.column) return rule.apply(e);
    }
    // A cell without an entry is treated like NoRule: the stored byte stands and is sent.
    return true;
}

} // namespace

void Automation_SetCellValue(int record, int step, int value, const AutomationCursor* received) {
    if (record < 0 || record >= kAutomationItemMax) return;
    AutomationState& s = Automation();
    AutomationItem& item = s.items[record];
    // Copied before the byte is written; the rules need the former types and keys to release
    // records and leave lists.
    const AutomationItem old = item;
    const bool user = received == nullptr;
    AutomationCursor cursor = user ? s.cursor : *received;

    AutomationColumn own[kAutomationCells];
    // The table on show belongs to the item under the program's cursor, which need not be the
    // record the unit edits, so that one gets a table of its own.
    if (!user) Automation_BuildItemColumns(own, item);
    const AutomationColumn* cell = Automation_Cell(user ? s.columns : own, cursor.line, cursor.column);
    if (!cell || !cell->shown) return;
    // The item byte and range are always taken from the column table, so the cursor image sent
    // later agrees with the cell actually edited.
    cursor.itemByte = static_cast<int8_t>(cell->itemByte);
    cursor.min = cell->min;
    cursor.max = cell->max;
    if (user) s.cursor = cursor;

    const bool hasByte = cell->itemByte != kNoItemByte;
    // A range above 127 does not fit a signed byte, so such a cell is read and written as two
    // bytes.
    const bool wide = cell->max > 127;
    int n = 0;
    if (hasByte) {
        const int present = wide ? GetItemWord(item, cell->itemByte) : GetItemByte(item, cell->itemByte);
        // With 126 stored, a step of 5 and a maximum of 127, the result is 127. If the bounds were
        // reversed the minimum would win, where std::clamp would be undefined.
        n = std::max<int>(std::min<int>(step != 0 ? present + step : value, cell->max), cell->min);
        if (wide) {
            SetItemWord(item, cell->itemByte, n);
        } else {
            SetItemByte(item, cell->itemByte, n);
        }
    }
    CellEdit edit{record, item, old, cursor, step, value, n, user};
    // The rule runs for both sources and must come first, as it may change edit.n or decline the
    // edit.
    if (ApplyCellRule(edit) && user) SendCellEdit(cursor, edit.n);
}

// ---------------------------------------------------------------------------------------------
// 4. List commands and row moves

void Automation_Command(int row, int command, bool send) {
    AutomationState& s = Automation();
    switch (command) {
    case kAutoCmdAddNew:
        // -1 marks waiting for a new item's input, -2 waiting for a new input for the row kept in
        // learnRow.
        s.learnWait = -1;
        Editor().ShowStatus("waiting for midi CC / Ok for MChain ...", -1);
        if (send) SendCode(kAutoEditLearnNew);
        break;
    case kAutoCmdReassign:
        s.learnRow = static_cast<int16_t>(row);
        s.learnWait = -2;
        Editor().ShowStatus("waiting for midi CC input...", -1);
        if (send) SendWithRow(kAutoEditLearnInput, s.learnRow);
        break;
    case kAutoCmdClone:
        if (Automation_RowRecord(row) >= 0) {
            const int clone = Automation_InsertItem(row, send);
            const int output = clone >= 0 ? AutomationOutput_Find(s.items[clone]) : -1;
            // The copy sends to the same output as its original, so the existing record gains a
            // user. A count of 0 or less marks a record as free, hence the extra user must be
            // counted.
            if (output >= 0) ++s.outputs[output].users;
        }
        if (send) SendWithRow(kAutoEditClone, row);
        break;
    case kAutoCmdSendCC:
        if (send) SendWithRow(kAutoEditSendCC, row);
        break;
    case kAutoCmdSendAll:
        if (send) SendCode(kAutoEditSendAll);
        break;
    case kAutoCmdDelete: {
        const int record = Automation_RowRecord(row);
        if (record < 0) break;
        // Done while the item still exists, since its bytes are needed to find the shared record.
        if (IsMidiOutputType(s.items[record].outType))
            AutomationOutput_Release(AutomationOutput_Find(s.items[record]));
        const int count = Automation_RowCount();
        // Closes the gap in the display order: with five rows, deleting row 2 moves rows 3 and 4
        // up and leaves -1 in row 4.
        for (int r = row; r < count - 1; ++r) {
            s.displayOrder[static_cast<size_t>(r)] = s.displayOrder[static_cast<size_t>(r + 1)];
        }
        s.displayOrder[static_cast<size_t>(count - 1)] = -1;
        Automation_DeleteItem(record);
        s.cursor.column = 1;
        s.cursor.line = 0;
        if (send) SendWithRow(kAutoEditDelete, row);
        break;
    }
    case kAutoCmdDeleteAll:
        Automation_ResetTables();
        // The types on show may be gone after the reset, so the columns are matched to whatever
        // the cursor row now holds.
        Automation_ShowSelected(nullptr);
        if (send) SendCode(kAutoEditDeleteAll);
        break;
    default: break;
    }
}

void Automation_MoveItem(int fromRow, int toRow) {
    AutomationState& s = Automation();
    const int count = Automation_RowCount();
    // Also covers an empty list, where no row is below the count.
    if (fromRow < 0 || fromRow >= count || toRow == fromRow || toRow < 0 || toRow >= count) return;
    auto& order = s.displayOrder;
    const int16_t moved = order[static_cast<size_t>(fromRow)];
    const int direction = toRow > fromRow ? 1 : -1;
    // Shifts the rows between the two places by one towards the gap, keeping their order: moving
    // row 0 to 2 turns A B C D into B C A D.
    for (int r = fromRow; r != toRow; r += direction) {
        order[static_cast<size_t>(r)] = order[static_cast<size_t>(r + direction)];
    }
    order[static_cast<size_t>(toRow)] = moved;
    s.cursor.row = static_cast<int16_t>(Automation_ClampRow(toRow));
    Automation_KeepCursorInView();
}
