#pragma once

// Editing the automation items: setting, stepping and typing cells, changing an item's output
// type with its defaults, the list commands and row moves. The user's edits are sent to the unit
// as automation edit messages; the same operations run without sending when the unit orders them.

#include <cstdint>

#include "model/AutomationState.h"
#include "model/LinkCommand.h"

// The list commands.
enum AutomationCommand : int {
    kAutoCmdAddNew = 0,
    kAutoCmdReassign = 1,
    kAutoCmdClone = 2,
    kAutoCmdSendCC = 3,
    kAutoCmdSendAll = 4,
    kAutoCmdDelete = 5,
    kAutoCmdDeleteAll = 6,
};

// Completes a change of an item's output type (byte 6) from the type of `old`: releases or moves
// the shared output record and sets the new type's defaults. `row` names "Automation lane %d".
void Automation_SetItemType(int record, const AutomationItem& old, int row);

// Sets (step 0) or steps one cell of an item. Without `received` the cell under the program's
// cursor is edited through the column table on show and the edit is sent to the unit. With the
// cursor image the unit sent, the cell is looked up by its line and column in the item's own
// column table (the image's item byte and range are not trusted) and nothing is sent. A cell that
// is not shown, or a record outside the table, changes nothing.
void Automation_SetCellValue(int record, int step, int value, const AutomationCursor* received = nullptr);

// The list commands on a row; `send` for the user's commands, false when the unit orders them.
void Automation_Command(int row, int command, bool send);

// Moves a row within the display order and selects it; rows outside the list change nothing.
void Automation_MoveItem(int fromRow, int toRow);

// Sends one automation edit message for the current instance.
void Automation_Send(const uint8_t* payload, int length);
// Tells the unit which rows the automation list shows, first to last, for the current instance;
// -1 and -1 once the list is hidden.
void Automation_SendShownRows(int first, int last);
// Tells the unit that the user moved a row of the list, for the current instance.
void Automation_SendRowMoved(int fromRow, int toRow);
