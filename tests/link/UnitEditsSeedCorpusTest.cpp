// The seed inputs of the edit-command fuzz target: sequences of {code, length, payload} made
// from the model's own clipboard images, cursors and automation items. The test keeps the files
// in step with the model; KORVEL_WRITE_SEED_CORPUS=1 writes them afresh.

#include "model/AutomationEdit.h"
#include "model/Chains.h"
#include "model/EditClipboard.h"
#include "model/EditOps.h"
#include "model/GlobalState.h"
#include "tests/link/SeedFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the object as it lies in memory, padding and byte order included. It suits only plain
// records without pointers, and a change of a record's layout changes the seeds built from it.
template <typename Record>
Bytes BytesOf(const Record& record) {
    const auto* begin = reinterpret_cast<const uint8_t*>(&record);
    return Bytes(begin, begin + sizeof(Record));
}

// One command of a seed.
struct Command {
    // The command code a frame would carry, not the sub-code. For the automation edits, the
    // sub-code is the first payload byte.
    uint8_t code;
    Bytes payload;
};

// Writes each command as code, length and payload with nothing between them: {22, {5}} becomes 22,
// 1, 5, and {37, {}} becomes 37, 0. The length is one byte, so a payload must stay below 256
// bytes.
Bytes Seed(const std::vector<Command>& commands) {
    Bytes seed;
    for (const Command& command : commands) {
        seed.push_back(command.code);
        seed.push_back(uint8_t(command.payload.size()));
        seed.insert(seed.end(), command.payload.begin(), command.payload.end());
    }
    return seed;
}

// The clipboard image a copy leaves.
template <typename Copy>
Bytes ImageAfter(Copy copy) {
    // Starts from an empty clipboard, so that the image depends on this copy alone and not on the
    // seed built before it.
    Clipboard() = EditClipboard{};
    ClipboardSource() = nullptr;
    copy();
    uint8_t image[10];
    Clipboard_GetImage(image);
    return Bytes(image, image + sizeof image);
}

// The row follows the code low byte first, so row 1 gives code, 1, 0.
Bytes WithRow(uint8_t code, int row) {
    return {code, uint8_t(row & 0xFF), uint8_t(row >> 8)};
}

// Fills the record directly, without the model's helpers. Fields not named here keep the defaults
// of AutomationItem, so a changed default also changes the seed files.
AutomationItem ControllerItem(int number) {
    AutomationItem item;
    item.used = 1;
    item.inNumber = int8_t(number);
    item.inLsb = 255;
    item.inMax = 127;
    item.outNumber = 30;
    item.outLsb = 255;
    item.outMax = 127;
    return item;
}

// Builds all seeds from live model code and compares them with the stored files. The models are
// initialised first because the copy commands run while the table is being built.
TEST(UnitEditsSeedCorpus, FilesAreTheModelsImagesAndItems) {
    InitInstanceModels();
    EditClipboard bank;
    bank.kind = 6;
    bank.valid = 1;
    bank.sourceInstance = 2;
    // Keeps the bank's kind and source and adds only a program and a step. The kind does not
    // matter here, as the unit's copy commands set their own.
    EditClipboard step = bank;
    step.program = 5;
    step.step = 9;
    AutomationCursor cell;
    cell.row = 1;
    cell.line = 0;
    cell.column = 4;
    // The sub-code and one more byte come first, then the cursor's bytes, then the value 9 as two
    // bytes, low byte first.
    Bytes cellEdit = {kAutoEditCell, 0};
    const Bytes cursor = BytesOf(cell);
    cellEdit.insert(cellEdit.end(), cursor.begin(), cursor.end());
    cellEdit.insert(cellEdit.end(), {9, 0});
    // The replace command has the row but no sub-code in front. The row bytes are made with a
    // placeholder code, which is then removed, leaving 1, 0 before the item.
    Bytes replace = WithRow(0, 1);
    replace.erase(replace.begin());
    const Bytes item = BytesOf(ControllerItem(12));
    replace.insert(replace.end(), item.begin(), item.end());

    // Order within a seed matters: a copy comes before the pastes that use it, so the commands
    // reach the code that moves data and not just the refusal of an empty clipboard.
    const struct {
        const char* name;
        std::vector<Command> commands;
    } seeds[] = {
        {"programs",
         {{25, ImageAfter([] { Program_CopyCmd(3, 5); })},
          {27, {7, 2}},
          {28, {4, 2}},
          {74, {9, 2}},
          {26, {1, 2}}}},
        // No bank initialise (20): it resets 128 programs, and the target keeps it rare.
        {"banks", {{21, BytesOf(bank)}, {22, {5}}, {22, {0}}}},
        {"steps",
         {{46, BytesOf(step)}, {47, {20, 7, 4}}, {48, {10, 7, 4}}, {49, {0, 1, 0}}, {47, {63, 0, 0}}}},
        {"chains",
         {{33, ImageAfter([] { Chain_CopyCmd(2, 5); })},
          {35, {6, 2}},
          {62, ImageAfter([] { ChainVar_CopyCmd(2, 1, 5); })},
          {64, {4, 2, 2}},
          {63, {2, 0xFF, 2}},
          {66, {2, 0, 2}},
          {59, {2, 2}},
          {65, {3, 0}},
          {31, {3, 2}},
          {32, {1, 5}}}},
        {"meta_chains",
         {{40, ImageAfter([] { MetaChain_CopyCmd(3); })},
          {41, ImageAfter([] { MetaChain_CopyCmd(3); })},
          {42, {9}},
          {39, {3}},
          {38, {5}},
          {37, {}}}},
        {"lanes_and_pages",
         {{44, ImageAfter([] { Page_CopyCmd(1, 4, 5); })},
          {45, {3, 6, 2}},
          {43, {2, 4, 2}},
          {50, {5, 4, 2}},
          {51, {1, 4, 2, 3}},
          {52, {2, 4, 0}},
          {53, {0, 4, 2, 0xFE}},
          {67, {1, 4, 2}},
          {68, {1, 4, 2, 90}},
          {69, {1, 4, 2, 0xF8}}}},
        {"automation_edits",
         {{85, {kAutoEditLearnNew}},
          {85, WithRow(kAutoEditLearnInput, 1)},
          {85, WithRow(kAutoEditClone, 0)},
          {85, cellEdit},
          {85, {kAutoEditCaption, 2, 0, 6, 'C', 'u', 't', 'o', 'f', 'f'}},
          {85, WithRow(kAutoEditDelete, 1)},
          {85, {kAutoEditSendAll}},
          {85, {kAutoEditDeleteAll}}}},
        {"learned_items",
         {{87, item},
          {88, replace},
          {86, {51, 2, 0, 0, 40, 3, 0, 41}},
          {86, {52, 3, 1, 0, 5, 6, 7}},
          {85, {kAutoEditLearnEnd}}}},
    };
    const SeedFiles files("unit_edits");
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.name);
        // A fatal failure inside Check returns only from Check. The wrapper makes it end this test
        // as well, with the seed's name in the trace.
        ASSERT_NO_FATAL_FAILURE(files.Check(seed.name, Seed(seed.commands)));
    }
    // The clipboard is shared by the whole process, so it is emptied for the tests that run after
    // this one.
    Clipboard() = EditClipboard{};
    ClipboardSource() = nullptr;
}

} // namespace
