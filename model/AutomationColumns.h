#pragma once

// The column table of the automation list: which of the two lines of twelve cells exist for an
// item's input and output types, their captions, the item byte each one edits and its range.

#include "model/AutomationState.h"

// Builds a column table for an input type, an output type and the "short" flag (the item's byte
// 13 is 13 or less); every cell is cleared first. The "PAR" cells of line 1 get the range 0..1.
void Automation_BuildColumns(AutomationColumn (&columns)[kAutomationCells], int inputType, int outputType,
                             bool isShort);
// The same for one item, with the "PAR" range taken from its bytes 28 and 29.
void Automation_BuildItemColumns(AutomationColumn (&columns)[kAutomationCells], const AutomationItem& item);

// Rebuilds the state's column table and stores the types it was built for.
void Automation_SetColumns(int inputType, int outputType, bool isShort);

// Brings the column table in line with a shown item (nullptr: the item of the cursor row). The
// table is rebuilt only when the types differ; for a "PAR" item the range of its three
// parameter cells is then set from bytes 28 and 29.
void Automation_ShowSelected(const AutomationItem* item);

// Sets the range of the three "PAR" cells of line 1 ("Min", "Max", "Cur").
void Automation_SetParRange(AutomationColumn (&columns)[kAutomationCells], int min, int max);

// The cell at a line and column; nullptr outside 0..1, 0..11.
const AutomationColumn* Automation_Cell(const AutomationColumn (&columns)[kAutomationCells], int line,
                                        int column);
