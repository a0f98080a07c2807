#pragma once

// The global automation tables and the operations that keep them consistent: the items with
// their display order and input lists, the shared output records with their lists, and applying
// an item's value to a parameter.
//
// Rows are display rows (what the user sees and link commands name); records are indices into
// the item table and never move. Every row, record, list link and count that may come from a
// file or the unit is checked before use, and list walks stop after one pass over the table.

#include <array>
#include <cstdint>

#include "model/AutomationItem.h"

constexpr int kAutomationLines = 2;    // two lines per item in the list
constexpr int kAutomationColumns = 12; // cells per line
constexpr int kAutomationCells = kAutomationLines * kAutomationColumns;
constexpr int kAutomationVisibleRows = 11; // rows FirstVisibleRow .. FirstVisibleRow + 10
constexpr uint8_t kNoItemByte = 255;       // a cell that edits no byte

// One cell position of the column table.
struct AutomationColumn {
    char caption[11] = {}; // empty: no cell here
    uint8_t itemByte = 0;  // offset of the edited item byte, 255 none
    uint8_t shown = 0;     // 1 drawn active and editable
    uint8_t reserved = 0;
    int16_t min = 0; // range; max > 127 marks a 16-bit cell
    int16_t max = 0;
};
static_assert(sizeof(AutomationColumn) == 18);

// The cursor of the automation list; the same image travels in the cell-edit message.
struct AutomationCursor {
    int16_t row = -1;      // display row, -1 none
    int8_t column = -1;    // 0..11, -1 none
    int8_t line = 0;       // 0 upper, 1 lower
    int8_t byteIndex = -1; // message byte under the pointer in the "sysEx body" cell, -1 none
    int8_t itemByte = 0;   // item byte of the cell, copied from the column table
    int16_t min = 0;       // range of the cell, copied from the column table
    int16_t max = 0;
};
static_assert(sizeof(AutomationCursor) == 10);

template <typename T, size_t N>
constexpr std::array<T, N> FilledTable(T value) {
    std::array<T, N> a{};
    a.fill(value);
    return a;
}

// The automation tables; one global set for the whole run.
struct AutomationState {
    AutomationItem items[kAutomationItemMax] = {};
    int16_t itemCount = 0; // listed items, 0..128
    std::array<int16_t, kAutomationItemMax> displayOrder =
        FilledTable<int16_t, kAutomationItemMax>(-1); // record of each row
    std::array<int16_t, kAutomationInputHeads> inputHeads =
        FilledTable<int16_t, kAutomationInputHeads>(-1); // input types 0..5
    std::array<int16_t, kMetaChainInputHeads> metaChainHeads =
        FilledTable<int16_t, kMetaChainInputHeads>(-1); // input type 6
    AutomationOutput outputs[kAutomationOutputMax] = {};
    int16_t outputCount = 0; // output records in use
    std::array<int16_t, kAutomationOutputHeads> outputHeads =
        FilledTable<int16_t, kAutomationOutputHeads>(-1); // by output number
    uint8_t valueMarks[kAutomationItemMax] =
        {}; // per record: value reported by the unit, counted down per tick
    AutomationColumn columns[kAutomationCells] = {}; // index line * 12 + column
    int32_t columnInputType = -4;                    // types the column table was built for
    int32_t columnOutputType = -2;
    int16_t firstVisibleRow = 0; // first row shown in the list
    AutomationCursor cursor;
    int16_t learnWait = 0; // 0 none, -1 the unit learns a new item, -2 it learns the input of learnRow
    int16_t learnRow = 0;
};

AutomationState& Automation();

// Empties every table; the cursor row becomes -1. learnWait and firstVisibleRow are kept.
void Automation_ResetTables();

// Listed rows: the item count limited to 0..128.
int Automation_RowCount();
// Record of a row, -1 for a row outside the list or an entry that names no record.
int Automation_RowRecord(int row);
// Item of a row, nullptr as above.
AutomationItem* Automation_RowItem(int row);
// Row that shows a record, -1 none.
int Automation_RecordRow(int record);
// The lowest record that no row names (a listed item whose used byte reads 0 is not free); -1 none.
int Automation_FindFreeRecord();

// Row limited to the list (0 for an empty list or a row at or below 0).
int Automation_ClampRow(int row);
// Scrolls so that the cursor row lies within the eleven rows shown.
void Automation_KeepCursorInView();

// Input lists. Items of input types 0..5 are listed by input number 0..127, "MChain" items by
// meta-chain 0..16; an item with any other type or number belongs to no list and stays unlinked.
// Appending sets the record's next link to -1 (a record already in the list is left as it is).
void Automation_AppendToInputList(int record);
void Automation_RemoveFromInputList(int record, const AutomationItem& key);
// Rebuilds every input list from the item table: records 0..127 in order, those that no row
// names left out.
void Automation_RebuildInputLists();
// Called after the input type or number of an item changed; `old` is the item before the change.
void Automation_RelinkItem(int record, const AutomationItem& old);

// Output record of an item (same port, channel, type, number and LSB); -1 none, and always -1
// for "NONE", "PAR" and "SysEx".
int16_t AutomationOutput_Find(const AutomationItem& item);
// Drops one user of a record; the record is freed and unlinked when none is left. -1, an index
// outside the table or a free record does nothing.
void AutomationOutput_Release(int index);
// Called after the output of an item changed; `old` is the item before the change. Moves the
// item's use from the old record to the matching one, made when needed. None when the item has
// no MIDI output or no record is free. An unchanged output keeps its record as it is.
AutomationOutput* AutomationOutput_Acquire(const AutomationItem& item, const AutomationItem& old);
// Rebuilds the output lists from the records in use (users above 0).
void AutomationOutput_RebuildLists();

// Stores a new current output value in the record (if any) and, where the type carries a value,
// in the item. Always true.
bool Automation_SetOutputValue(AutomationItem& item, AutomationOutput* output, int value, int second);
// Applies the "Cur" value of a "PAR" item to its parameter (refresh and send). A parameter
// index without a definition does nothing.
void Automation_ApplyItemValue(AutomationItem& item, float value);

// Duplicates the item of a row directly below it and behind it in its input list; selects the
// clone when `select`. Returns the new record, or -1 (table at 127 items, row outside the list).
// The caller adds the clone's output user.
int16_t Automation_InsertItem(int row, bool select);
// Takes a record out of its input list and frees it; a row that still names it is removed.
void Automation_DeleteItem(int record);

// A learned item image from the unit: appended as the last row (at most 127 items), linked into
// its input list and counted in its output record; the cursor moves to the last row. Returns the
// record, or -1.
int Automation_AddLearnedItem(const AutomationItem& image);
// A learned image that replaces the item of a row (its next link kept), relinked and recounted;
// the cursor moves to the row. False for a row outside the list.
bool Automation_ReplaceLearnedItem(int row, const AutomationItem& image);
