#include "link/UnitAutomation.h"

// Sections: payload reading; the list commands and cell edits (85); reported values (86); learned
// items (87, 88); editor calls.

#include <algorithm>
#include <cstring>

#include "link/NoEchoScope.h"
#include "model/AutomationEdit.h"
#include "model/AutomationState.h"
#include "model/LinkCommand.h"

namespace {

// 85/40: 40, 0, the cursor image, int16 value.
constexpr size_t kCellCursorAt = 2;
constexpr size_t kCellValueAt = kCellCursorAt + sizeof(AutomationCursor);
constexpr size_t kCellEditSize = kCellValueAt + 2;
// 85/41: 41, int16 row, n, n caption bytes.
constexpr size_t kCaptionAt = 4;
// 88: int16 row, then the item.
constexpr size_t kReplaceItemAt = 2;

// ---- Payload reading

int16_t ReadRow(std::span<const uint8_t> payload, size_t at) {
    return static_cast<int16_t>(payload[at] | (payload[at + 1] << 8));
}

// An item image of 54 bytes from the payload; false when it is short or names no input list
// (input types 0..5 list by number 0..127, "MChain" by meta-chain 0..16). A listed item is in use.
bool ReadItem(std::span<const uint8_t> payload, size_t at, AutomationItem& item) {
    if (payload.size() < at + sizeof(AutomationItem)) return false;
    std::memcpy(&item, payload.data() + at, sizeof item);
    const bool controllerList = item.inType >= kAutoInCC && item.inType <= kAutoInNRPNW && item.inNumber >= 0;
    const bool metaChainList =
        item.inType == kAutoInMChain && item.inNumber >= 0 && item.inNumber < kMetaChainInputHeads;
    if (!controllerList && !metaChainList) return false;
    item.used = 1;
    return true;
}

bool IsListRow(int row) {
    return Automation_RowRecord(row) >= 0;
}

// The list commands of 85: the sub-code, the command it runs and whether a row follows.
struct ListCommand {
    uint8_t code;
    AutomationCommand command;
    bool hasRow;
    bool repaints; // the automation list is repainted after it
};

constexpr ListCommand kListCommands[] = {
    {kAutoEditLearnNew, kAutoCmdAddNew, false, false},
    {kAutoEditLearnInput, kAutoCmdReassign, true, false},
    {kAutoEditClone, kAutoCmdClone, true, true},
    {kAutoEditSendCC, kAutoCmdSendCC, true, true},
    {kAutoEditSendAll, kAutoCmdSendAll, false, true},
    {kAutoEditDelete, kAutoCmdDelete, true, true},
    {kAutoEditDeleteAll, kAutoCmdDeleteAll, false, true},
};

} // namespace

bool UnitAutomation::Handle(uint8_t command, std::span<const uint8_t> payload) {
    if (command < kCmdAutomationEdit || command > kCmdAutomationReplace) return false;
    NoEchoScope noEcho;
    switch (command) {
    case kCmdAutomationEdit: Edit(payload); break;
    case kCmdAutomationValues: Values(payload); break;
    case kCmdAutomationInsert: Insert(payload); break;
    default: Replace(payload); break;
    }
    return true;
}

// ---- The list commands and cell edits (85)

void UnitAutomation::Edit(std::span<const uint8_t> payload) {
    if (payload.empty()) return;
    const uint8_t code = payload[0];
    if (code == kAutoEditLearnEnd) {
        EndLearning();
        return;
    }
    if (code == kAutoEditCell) {
        EditCell(payload);
        return;
    }
    if (code == kAutoEditCaption) {
        EditCaption(payload);
        return;
    }
    for (const ListCommand& list : kListCommands) {
        if (list.code != code) continue;
        int row = -1;
        if (list.hasRow) {
            if (payload.size() < 3) return;
            row = ReadRow(payload, 1);
            if (!IsListRow(row)) return;
        }
        Automation_Command(row, list.command, false);
        if (list.repaints) RepaintList();
        return;
    }
}

// The cell is found by the cursor image's line and column in the item's own column table, so
// the image's item byte and range choose nothing.
void UnitAutomation::EditCell(std::span<const uint8_t> payload) {
    if (payload.size() < kCellEditSize) return;
    AutomationCursor cursor;
    std::memcpy(&cursor, payload.data() + kCellCursorAt, sizeof cursor);
    const int record = Automation_RowRecord(cursor.row);
    if (record < 0) return;
    Automation_SetCellValue(record, 0, ReadRow(payload, kCellValueAt), &cursor);
    RepaintRowIfShown(cursor.row);
}

// At most 20 caption bytes, and no more than the payload carries; a shorter caption is
// terminated and the rest of the field cleared.
void UnitAutomation::EditCaption(std::span<const uint8_t> payload) {
    if (payload.size() < kCaptionAt) return;
    const int row = ReadRow(payload, 1);
    AutomationItem* item = Automation_RowItem(row);
    if (!item) return;
    const size_t n =
        std::min({size_t{payload[3]}, size_t{kAutomationCaptionSize}, payload.size() - kCaptionAt});
    std::memset(item->caption, 0, sizeof item->caption);
    std::memcpy(item->caption, payload.data() + kCaptionAt, n);
    RepaintRowIfShown(row);
}

// ---- Reported values (86)

void UnitAutomation::Values(std::span<const uint8_t> payload) {
    if (payload.size() < 2) return;
    const uint8_t code = payload[0];
    const size_t n = payload[1];
    AutomationState& s = Automation();
    if (code == kValuesByRecord) {
        for (size_t i = 0, at = 2; i < n && at + 3 <= payload.size(); ++i, at += 3) {
            const int record = ReadRow(payload, at);
            if (record < 0 || Automation_RecordRow(record) < 0) continue;
            s.valueMarks[record] = 1;
            s.items[record].current = payload[at + 2];
        }
        RepaintList();
    } else if (code == kValuesByRow) {
        if (payload.size() < 4) return;
        const int first = ReadRow(payload, 2);
        for (size_t i = 0, at = 4; i < n && at < payload.size(); ++i, ++at) {
            AutomationItem* item = Automation_RowItem(first + int(i));
            if (item) item->current = payload[at];
        }
        RepaintList();
    }
}

// ---- Learned items (87, 88)

void UnitAutomation::Insert(std::span<const uint8_t> payload) {
    AutomationItem item;
    if (!ReadItem(payload, 0, item)) return;
    EndLearning();
    Automation_AddLearnedItem(item);
    RepaintList();
}

void UnitAutomation::Replace(std::span<const uint8_t> payload) {
    AutomationItem item;
    if (!ReadItem(payload, kReplaceItemAt, item)) return;
    EndLearning();
    Automation_ReplaceLearnedItem(ReadRow(payload, 0), item);
    RepaintList();
}

// ---- Editor calls

void UnitAutomation::EndLearning() {
    Automation().learnWait = 0;
    if (closeStatus) closeStatus();
}

void UnitAutomation::RepaintList() {
    if (repaintList) repaintList();
}

void UnitAutomation::RepaintRowIfShown(int row) {
    const int first = Automation().firstVisibleRow;
    if (listShown && listShown() && row >= first && row < first + kAutomationVisibleRows) RepaintList();
}
