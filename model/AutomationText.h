#pragma once

// Text typed into the cell under the automation cursor. Names are compared without regard to
// ASCII case, numbers are decimal with leading zeros allowed (a text that does not start with a
// digit reads as 0), message bytes hexadecimal. Accepted values go through
// Automation_SetCellValue, so they are limited to the cell's range and sent to the unit; texts
// that are not accepted change nothing.

// Parses `text` for the cursor's cell of the item `record`. A cell that is not shown takes no
// text. The caption cell stores the text (at most 20 bytes, "no name" for an empty one) and
// sends it with the row.
void Automation_SetCellText(int record, const char* text);
