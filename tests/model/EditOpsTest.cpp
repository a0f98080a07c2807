/*
 * Tests the edit commands for programs, chains, variations, meta-chains and step pages: copy,
 * paste, duplicate, delete, clone and initialise. Copying stores only where the source is, in one
 * shared clipboard, and pasting reads the source at that later moment. Commands that shift records
 * must therefore also correct the clipboard and the references held by chains and meta-chains. The
 * tests run commands in sequence, compare whole records with copies taken earlier and check the
 * exact status texts. The last test covers the ten-byte form in which the clipboard is exchanged
 * with the unit.
 */
#include "model/EditOps.h"

#include <functional>

#include "ModelOpsFixture.h"
#include "model/EditClipboard.h"

namespace {
using EditOpsTest = ModelOpsTest;

// Compares parameters and step lanes byte by byte but not the name, since a duplicate holds the
// same data under a changed name.
bool SameProgram(const InstanceModel& a, int pa, const InstanceModel& b, int pb) {
    return std::memcmp(&a.programs[pa], &b.programs[pb], sizeof(ProgramParams)) == 0 &&
           std::memcmp(&a.lanes[pa], &b.lanes[pb], sizeof(StepLanes)) == 0;
}

// Follows one program through four commands: program 7 of instance 1 is pasted to slot 3 of
// instance 4, duplicated into slot 4, and then slot 3 is deleted. After each step every slot of
// the target is accounted for, so a shift that is off by one or touches too much is found.
TEST_F(EditOpsTest, CopyPasteDuplicateDeleteLeaveExactlyTheRecordsDescribed) {
    InstanceModel& source = Inst(1);
    InstanceModel& target = Inst(4);
    for (int b = 1; b < kProgramSize; ++b) SetProgramByte(1, 7, b, b);
    // The value changes with both the lane and the step, so data that arrives shifted in either
    // direction differs.
    for (int lane = 0; lane < kLaneCount; ++lane)
        for (int step = 0; step < kStepCount; ++step)
            Step(1, 7, lane, step) = static_cast<int8_t>(lane + step);
    std::strcpy(source.programNames[7], "Bass 1");
    // Each target program carries its own number in the gate byte, which makes neighbouring
    // programs distinguishable after a shift.
    for (int p = 0; p < kProgramCount; ++p) SetProgramByte(4, p, kProgGate, p);
    // One reference lies behind the edited slot and has to follow the shifts; the other names the
    // slot that is deleted later.
    target.chains[0].programs[0] = 5;
    target.chains[0].programs[1] = 3;

    Program_CopyCmd(7, 1);
    uint8_t image[10];
    Clipboard_GetImage(image);
    // Byte 0 is the kind, byte 2 the source instance and byte 6 the program. Only these first
    // seven bytes are compared.
    EXPECT_EQ(std::vector<int>(image, image + 7), (std::vector<int>{2, 1, 1, 0, 0, 0, 7}));

    Program_PasteCmd(3, 4);
    EXPECT_TRUE(SameProgram(target, 3, source, 7));
    EXPECT_STREQ(target.programNames[3], "Bass 1");
    // This copy is the reference for both commands that follow.
    const InstanceModel pasted = target;

    Program_DuplicateCmd(3, 4);
    EXPECT_TRUE(SameProgram(target, 4, pasted, 3));
    EXPECT_STREQ(target.programNames[4], "Bass 2");
    // Slots 4 to 126 moved up by one, so slot p now holds what p - 1 held. The old program 127 is
    // lost.
    for (int p = 5; p < kProgramCount; ++p) ASSERT_TRUE(SameProgram(target, p, pasted, p - 1)) << p;
    for (int p = 0; p < 4; ++p) ASSERT_TRUE(SameProgram(target, p, pasted, p)) << p;
    // The chain pointed at program 5, which now sits in slot 6.
    EXPECT_EQ(target.chains[0].programs[0], 6);

    Program_DeleteCmd(3, 4);
    // The duplicate slides from slot 4 into slot 3, so the data matches the pasted program while
    // the name stays "Bass 2".
    EXPECT_TRUE(SameProgram(target, 3, pasted, 3));
    EXPECT_STREQ(target.programNames[3], "Bass 2");
    for (int p = 0; p < kProgramCount - 1; ++p) {
        // Slot 3 has the changed name and was checked above; the other slots are back where they
        // were before the duplication.
        if (p == 3) continue;
        ASSERT_TRUE(SameProgram(target, p, pasted, p)) << p;
        ASSERT_STREQ(target.programNames[p], pasted.programNames[p]) << p;
    }
    // The last slot is refilled on a delete. The untouched instance 6 serves as the pattern for a
    // fresh program.
    EXPECT_TRUE(SameProgram(target, 127, Inst(6), 127)); // a fresh program
    EXPECT_STREQ(target.programNames[127], "Program 128");
    EXPECT_EQ(target.chains[0].programs[0], 5);
    EXPECT_EQ(target.chains[0].programs[1], -1); // the deleted program's reference
    // The clipboard names a program of instance 1, so the shifts in instance 4 must not change it.
    Clipboard_GetImage(image);
    EXPECT_EQ(std::vector<int>(image, image + 7), (std::vector<int>{2, 1, 1, 0, 0, 0, 7}));

    EXPECT_EQ(editor.status, (std::vector<std::string>{
                                 "Copying Program i2:P008 ...",
                                 "Copied Program i2:P008 -> i5:P004",
                                 "Duplicated Program i5:P004 -> i5:P005",
                                 "Program i5:P004 was deleted",
                             }));
}

// A final digit is counted up, with 9 going on to A, so "Bass 9" becomes "Bass A". Any other
// ending gets " 2" appended, which is why "Pad A" becomes "Pad A 2" and an empty name " 2". A name
// of 45 characters stays as it is.
TEST_F(EditOpsTest, DuplicateNameSuffix) {
    const std::string name45(45, 'n');
    const std::pair<std::string, std::string> cases[] = {
        {"Bass 1", "Bass 2"}, {"Bass 9", "Bass A"}, {"Lead", "Lead 2"}, {"Pad A", "Pad A 2"},
        {"", " 2"},           {name45, name45},     {"x0", "x1"},
    };
    for (const auto& [before, after] : cases) {
        char name[48] = {};
        std::strcpy(name, before.c_str());
        ApplyDuplicateNameSuffix(name);
        EXPECT_EQ(std::string(name), after);
    }
}

// A refused command must leave the instance, the meta-chains, the clipboard and the editor view
// untouched. Chain 7 counts as the last one for cloning because the instance uses 8 chains,
// whereas duplicating is refused only at the last slot, 15.
TEST_F(EditOpsTest, RefusedCommandsChangeNothingAndSayWhy) {
    struct Case {
        std::function<void()> command;
        const char* text; // nullptr: refused without a text
    };
    const Case cases[] = {
        {[] { Program_PasteCmd(3, 0); }, "Can't paste, no program was copied"},
        {[] { Program_DuplicateCmd(127, 0); },
         "Can't duplicate, since it is the last Program\r\n(no space to place duplicated Program)"},
        {[] { Program_CloneCmd(127, 0); }, "This is the last program,\r\nno more space to clone"},
        {[] { Chain_CopyCmd(-1, 0); }, "Can't copy, no chain selected"},
        {[] { Chain_CopyCmd(16, 0); }, "Can't copy, no chain selected"},
        {[] { Chain_PasteCmd(2, 0); }, "Can't paste, no chain was copied"},
        {[] { Chain_DuplicateCmd(-1, 0); }, "Can't duplicate, no chain selected"},
        {[] { Chain_DuplicateCmd(15, 0); },
         "Can't duplicate, since it is the last Chain\r\n(no space to place duplicated Chain)"},
        {[] { Chain_DeleteCmd(-1, 0); }, "Can't delete, no chain selected"},
        {[] { Chain_CloneCmd(7, 0); }, "This is the last chain, no more slots to clone"},
        {[] { ChainVar_CopyCmd(-1, 0, 0); }, "Can't copy, no chain selected"},
        {[] { ChainVar_PasteCmd(1, 0, 0); }, "Can't paste, no chain variation was copied"},
        {[] { ChainVar_DuplicateCmd(-1, 0, 0); }, "Can't paste, no chain selected"},
        {[] { ChainVar_DuplicateCmd(1, 2, 0); },
         "Can't duplicate, since it is the last ChainVar\r\n(no space to place duplicated ChainVar)"},
        {[] { ChainVar_DeleteCmd(1, -1, 0); }, "Can't delete, no chain variation selected"},
        {[] { ChainVar_CloneCmd(1, 2, 0); }, "This is the last chain variation,\r\nno more space to clone"},
        {[] { MetaChain_CopyCmd(-1); }, "Can't copy, no meta-chain selected"},
        {[] { MetaChain_PasteCmd(0); }, "Can't paste, no meta-chain was copied"},
        {[] { MetaChain_DuplicateCmd(-1); }, "Can't paste, no meta-chain selected"},
        {[] { MetaChain_DuplicateCmd(15); },
         "Can't duplicate, since it is the last MetaChain\r\n(no space to place duplicated MetaChain)"},
        {[] { MetaChain_DeleteCmd(16); }, "Can't delete, no meta-chain selected"},
        {[] { Page_PasteCmd(0, 0, 0); }, "Can't paste, no page was copied"},
        // Numbers no menu offers, as the unit may send them.
        {[] { Program_DeleteCmd(200, 0); }, nullptr},
        {[] { Program_CopyCmd(3, 8); }, nullptr},
        {[] { Page_CopyCmd(4, 0, 0); }, nullptr},
        {[] { Chain_CloneCmd(-1, 0); }, nullptr},
        {[] { ChainVar_CloneCmd(-1, 0, 0); }, nullptr},
        {[] { ChainVar_InitializeAllCmd(16, 0); }, nullptr},
    };
    const InstanceModel before = Inst();
    const MetaChainTable meta = MetaChains();
    for (const Case& c : cases) {
        editor.Clear();
        c.command();
        if (c.text)
            EXPECT_EQ(editor.status, std::vector<std::string>{c.text});
        else
            EXPECT_TRUE(editor.status.empty()) << editor.status.front();
        EXPECT_TRUE(editor.calls.empty());
        ASSERT_EQ(std::memcmp(&before, &Inst(), sizeof before), 0) << (c.text ? c.text : "");
        ASSERT_EQ(std::memcmp(&meta, &MetaChains(), sizeof meta), 0);
        // The clipboard must still be empty after every case, because the paste cases further down
        // the table are refused for exactly that reason.
        EXPECT_EQ(Clipboard().kind, kClipNothing);
    }
}

TEST_F(EditOpsTest, PasteWithNoChainSelectedReportsNothing) {
    // The clipboard is filled first, so the refusal below comes from the missing chain and not
    // from an empty clipboard. The text of the copy is then cleared away.
    ChainVar_CopyCmd(1, 0, 0);
    editor.Clear();
    const InstanceModel before = Inst();
    ChainVar_PasteCmd(-1, 0, 0);
    EXPECT_TRUE(editor.status.empty());
    EXPECT_EQ(std::memcmp(&before, &Inst(), sizeof before), 0);
}

// The cases run in order and build on each other: each paste uses the copy made before it, so
// reordering them changes the expected texts. A variation of -1 means the chain's own settings,
// written as "---", "Vdef" or "def" depending on the command.
TEST_F(EditOpsTest, SuccessTexts) {
    // Cloning a chain fills the chains in use and not the whole table, so this count gives the "4
    // .. 8" in the clone text.
    Inst(1).bank.bytes[kBankNumChains] = 8;
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[] { Chain_CopyCmd(4, 0); }, "Copying Chain i1:C05 ..."},
        {[] { Chain_PasteCmd(9, 1); }, "Copied Chain i1:C05 -> i2:C10"},
        {[] { Chain_DuplicateCmd(2, 1); }, "Duplicated Chain i2:C03 -> i2:C04"},
        {[] { Chain_DeleteCmd(3, 1); }, "Deleted Chain at i2:C04"},
        {[] { ChainVar_CopyCmd(4, -1, 0); }, "Copying ChainVar i1:C05:V--- ..."},
        {[] { ChainVar_CopyCmd(4, 1, 0); }, "Copying ChainVar i1:C05:V2 ..."},
        {[] { ChainVar_CopyCmd(4, -1, 0); }, "Copying ChainVar i1:C05:V--- ..."},
        {[] { ChainVar_PasteCmd(2, 1, 1); }, "Copied to ChainVar i1:C05:Vdef -> i2:C03:V2"},
        {[] { ChainVar_DuplicateCmd(2, -1, 1); }, "Duplicated Chain variaion i2:C03:def -> i2:C03:V1"},
        {[] { ChainVar_DuplicateCmd(2, 0, 1); }, "Duplicated Chain variaion i2:C03:1 -> i2:C03:V2"},
        {[] { ChainVar_DeleteCmd(2, 0, 1); }, "Deleted ChainVar at i2:C03:V1"},
        {[] { ChainVar_CloneCmd(2, 0, 1); }, "Chain variation 1 cloned to variations 2 .. 3"},
        {[] { Chain_CloneCmd(2, 1); }, "Chain 3 cloned to chains 4 .. 8"},
        {[] { Chain_InitializeAllCmd(1); }, "All chains for instance i2: were initialized"},
        {[] { ChainVar_InitializeAllCmd(2, 1); }, "Chain variations for Chain i2:C03 were initialized"},
        {[] { DrumNotes_CopyCmd(4, 1, 1, false); }, "Copying drum notes from i2:P005 / 2. SNARE ..."},
        {[] { DrumNotes_CopyCmd(4, 1, 0, true); }, "Copying drum notes from i2:P005 ..."},
        {[] { MetaChain_CopyCmd(2); }, "Copying meta-chain 3 ..."},
        {[] { MetaChain_PasteCmd(5); }, "Pasted to meta-chain 6 from meta-chain 3"},
        {[] { MetaChain_DuplicateCmd(5); }, "Duplicated MetaChain 6 -> 7"},
        {[] { MetaChain_DeleteCmd(6); }, "Meta-chain i7 was deleted"},
        {[] { MetaChain_InitializeAllCmd(); }, "All meta-chains were initialized"},
        {[] { Page_CopyCmd(2, 6, 0); }, "Copying Page 3 from i1:P07 ..."},
        {[] { Page_PasteCmd(0, 8, 0); }, "Pasted from Page 3 / i1:P007"},
        {[] { Page_InitializeCmd(1, 4, 2); }, "Page 2 of i3:P005 was initialized"},
        {[] { Program_CloneCmd(125, 0); }, "Program i1:P126 was copied to P127 .. P128"},
    };
    for (const auto& [command, text] : cases) {
        editor.Clear();
        command();
        // Comparing the whole list also proves that a command working on many records, such as
        // initialising all chains, reports just once.
        EXPECT_EQ(editor.status, std::vector<std::string>{text});
    }
}

// Deleting chain 2 of instance 2 clears the entry that named it and lowers the entry for chain 5
// to 4. The second index of an entry is the instance, so the same number in column 3 must stay.
TEST_F(EditOpsTest, ChainDeleteMovesMetaChainEntriesOfItsInstance) {
    MetaChains().entries[0][2] = 2;
    MetaChains().entries[2][2] = 5;
    MetaChains().entries[2][3] = 5; // another instance
    std::strcpy(Inst(2).chains[5].name, "Five");
    Chain_DeleteCmd(2, 2);
    EXPECT_EQ(MetaChains().entries[0][2], -1);
    EXPECT_EQ(MetaChains().entries[2][2], 4);
    EXPECT_EQ(MetaChains().entries[2][3], 5);
    EXPECT_STREQ(Inst(2).chains[4].name, "Five");
    EXPECT_STREQ(Inst(2).chains[15].name, "Chain 16");
}

// Deleting chain 2 moves the copied chain from 4 to 3, and the paste has to find it there.
// Deleting the copied chain itself leaves nothing to paste, so the clipboard is emptied.
TEST_F(EditOpsTest, CopiedChainFollowsADeleteBeforeItIsPasted) {
    std::strcpy(Inst().chains[4].name, "Four");
    Chain_CopyCmd(4, 0);
    Chain_DeleteCmd(2, 0);
    EXPECT_EQ(Clipboard().chain, 3);
    Chain_PasteCmd(9, 0);
    EXPECT_STREQ(Inst().chains[9].name, "Four");
    Chain_DeleteCmd(3, 0);
    EXPECT_EQ(Clipboard().kind, kClipNothing);
}

TEST_F(EditOpsTest, PagePasteCopiesSixteenStepsOfEveryLane) {
    for (int lane = 0; lane < kLaneCount; ++lane)
        for (int step = 0; step < kStepCount; ++step)
            Step(0, 7, lane, step) = static_cast<int8_t>(step + lane);
    // Kept to show that the 48 steps behind the pasted page are not written.
    const StepLanes before = Inst().lanes[9];
    Page_CopyCmd(2, 7, 0);
    Step(0, 7, 3, 40) = 99; // the paste reads the source as it is then
    Page_PasteCmd(0, 9, 0);
    for (int lane = 0; lane < kLaneCount; ++lane) {
        // Page 2 starts at step 32, so target step 8 comes from source step 40, the one changed to
        // 99 in lane 3.
        for (int step = 0; step < 16; ++step)
            EXPECT_EQ(Step(0, 9, lane, step), lane == 3 && step == 8 ? 99 : step + 32 + lane);
        EXPECT_EQ(std::memcmp(before.lane[lane] + 16, Inst().lanes[9].lane[lane] + 16, 48), 0);
    }
}

// Page 1 covers steps 16 to 31. They go back to 96 in this lane, while the 10 in the other pages
// stays.
TEST_F(EditOpsTest, PageInitialiseResetsItsSixteenSteps) {
    for (int step = 0; step < kStepCount; ++step) Step(2, 4, 5, step) = 10;
    Page_InitializeCmd(1, 4, 2);
    for (int step = 0; step < kStepCount; ++step)
        EXPECT_EQ(Step(2, 4, 5, step), step / 16 == 1 ? 96 : 10) << step;
}

TEST_F(EditOpsTest, CloneFillsTheFollowingChainsAndVariations) {
    SetBankByte(0, kBankNumChains, 40); // a raw count from a file stops at the 16 chains
    std::strcpy(Inst().chains[13].name, "Src");
    Chain_CloneCmd(13, 0);
    EXPECT_STREQ(Inst().chains[14].name, "Src");
    EXPECT_STREQ(Inst().chains[15].name, "Src");
    EXPECT_EQ(LastStatus(), "Chain 14 cloned to chains 15 .. 16");

    Inst().chains[1].sendPatchNum = 12;
    // With -1 the chain's own settings are the source, so all three variations are filled, and the
    // text calls the source variation 0.
    ChainVar_CloneCmd(1, -1, 0);
    for (const ChainVariation& variation : Inst().chains[1].variations) EXPECT_EQ(variation.sendPatchNum, 12);
    EXPECT_EQ(LastStatus(), "Chain variation 0 cloned to variations 1 .. 3");
}

// Entries and names move down together, so row 4 becomes row 3 and the clipboard number follows.
// The freed last row gets its default name back, and deleting the copied row empties the
// clipboard.
TEST_F(EditOpsTest, MetaChainDeleteMovesTheFollowingDown) {
    MetaChains().entries[4][0] = 3;
    std::strcpy(MetaChainNameTable().names[4], "Four");
    MetaChain_CopyCmd(4);
    MetaChain_DeleteCmd(2);
    EXPECT_EQ(MetaChains().entries[3][0], 3);
    EXPECT_STREQ(MetaChainNameTable().names[3], "Four");
    EXPECT_STREQ(MetaChainNameTable().names[15], "Meta-Chain 16");
    EXPECT_EQ(Clipboard().metaChain, 3);
    MetaChain_DeleteCmd(3);
    EXPECT_EQ(Clipboard().kind, kClipNothing);
}

TEST_F(EditOpsTest, ClipboardImageFromTheUnitIsCheckedBeforeItIsStored) {
    // Byte 2 is the instance and byte 6 the program, both counted from 0, so the paste reports
    // them as "i4:P010".
    const uint8_t program[10] = {2, 1, 3, 0, 0, 0, 9, 0, 0, 0};
    ASSERT_TRUE(Clipboard_SetImage(program));
    EXPECT_EQ(Clipboard_Source(), &Inst(3));
    Program_PasteCmd(1, 0);
    EXPECT_EQ(LastStatus(), "Copied Program i4:P010 -> i1:P002");

    // Each image breaks a single field: byte 3 is the meta-chain, 4 the chain, 5 the variation, 7
    // the page and 9 the drum lane. Which of them is checked depends on the kind in byte 0.
    const uint8_t refused[][10] = {
        {2, 1, 9, 0, 0, 0, 9, 0, 0, 0},   // no instance 9
        {2, 1, 3, 0, 0, 0, 200, 0, 0, 0}, // program 200 (-56)
        {1, 1, 3, 0, 0, 0, 9, 4, 0, 0},   // page 4
        {3, 1, 3, 0, 16, 0, 0, 0, 0, 0},  // chain 16
        {4, 1, 3, 0, 2, 3, 0, 0, 0, 0},   // variation 3
        {5, 1, 0, 16, 0, 0, 0, 0, 0, 0},  // meta-chain 16
        {8, 1, 3, 0, 0, 0, 9, 0, 0, 6},   // drum lane 6
        {9, 1, 3, 0, 0, 0, 0, 0, 0, 0},   // no kind 9
    };
    for (const auto& image : refused) {
        EXPECT_FALSE(Clipboard_SetImage(image)) << int(image[0]);
        // A refused image must not be stored even in part, so the program image accepted above is
        // still in place.
        EXPECT_EQ(Clipboard().kind, kClipProgram);
        EXPECT_EQ(Clipboard().program, 9);
    }
}
} // namespace
