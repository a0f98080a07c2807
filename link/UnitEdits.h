#pragma once
// The edit commands the unit sends after the user edited its banks, programs, chains, variations,
// meta-chains, pages, steps and lanes on the unit itself: link commands 20 to 53, 58 to 69 and
// 74, with the payloads the program sends for its own edits. Each is repeated on the model with
// the model's own operations, with refresh and status messages (flags 9) and without sending, so
// nothing goes back to the unit.
//
// Every number is checked before anything changes: instances 0..7, programs 0..127, chains
// 0..15, variations -1..2, meta-chains 0..15, pages 0..3, steps 0..63, lanes 0..5, and in a
// clipboard image also the numbers its kind uses. A command whose numbers fail, or whose payload
// is shorter than its layout, is dropped; bytes beyond the layout are not read.

#include <cstdint>
#include <span>

// True when the command is one of the edit commands, whether it was applied or dropped; false
// for any other command, which is left to the caller.
bool UnitEdit_Handle(uint8_t command, std::span<const uint8_t> payload);
