// The edit commands from the unit: each changes the model as the editor's own command does and
// sends nothing back; the unit's own bank and step commands; numbers out of range.

#include "link/UnitEdits.h"
#include "model/Chains.h"
#include "model/EditOps.h"
#include "model/LinkCommand.h"
#include "model/ParamNames.h"
#include "model/ProgramOps.h"
#include "model/StepLaneOps.h"
#include "tests/link/UnitEditsFixture.h"

#include <functional>
#include <optional>

namespace {

// Returns a copy, which survives the Restart that empties the clipboard before the image is sent.
EditClipboard CurrentImage() {
    return Clipboard();
}

// Makes a valid image without running a copy command, so a test can choose a kind that does not
// fit the command. Fields without a parameter keep their defaults.
EditClipboard Image(ClipboardKind kind, int source, int program = 0, int step = 0) {
    EditClipboard image;
    image.kind = kind;
    image.valid = 1;
    image.sourceInstance = int8_t(source);
    image.program = int8_t(program);
    image.step = int8_t(step);
    return image;
}

// One edit: the numbers the unit sends (or, for a copy command, the clipboard image the
// editor's own copy leaves), and the editor's operation for the same edit.
struct EditCase {
    const char* name;
    uint8_t command;
    // Held as ints so that negative numbers can be written plainly. They are cut to bytes when the
    // frame is built: -2 is sent as 0xFE and -1 as 0xFF. The item comes first and the instance
    // after it, with any value last.
    std::vector<int> numbers;              // payload bytes; unused for a copy command
    // Runs directly on the model in the first of the two runs, with no frame involved.
    std::function<void()> editorOperation; // what the editor runs
    std::function<void()> before = [] {};  // both runs start with it (a copy before a paste)
    bool sendsImage = false;               // the payload is the clipboard image the operation leaves
};

// Program 3 of instance 5. The source differs from instance 2, into which most cases paste, so a
// paste that read from its own target would show.
void CopyProgram() {
    Program_CopyCmd(3, 5);
}
void CopyChain() {
    Chain_CopyCmd(2, 5);
}
// Variation 1 of chain 2 in instance 5.
void CopyVariation() {
    ChainVar_CopyCmd(2, 1, 5);
}
// A meta-chain copy keeps the source of the copy before it; the image carries that source.
void CopyMetaChain() {
    CopyProgram();
    MetaChain_CopyCmd(3);
}
// Page 1 of program 4 in instance 5.
void CopyPage() {
    Page_CopyCmd(1, 4, 5);
}

// Pastes need the copy made in before. The deletes have one too, so that whatever a delete does to
// the clipboard is part of the comparison. Cases with instance 0 cover the current instance, where
// the editor's views are refreshed as well.
const EditCase kEditCases[] = {
    {"bank initialise",
     20,
     {2},
     [] { ClearBankStash(), Bank_Initialize(*GetInstance(2), 9, 1); },
     [] {
         // Leaves a stash for the bank about to be initialised. The unit's command must drop it,
         // which is why the editor's side calls ClearBankStash before the initialise; the snapshot
         // holds the stash's instance.
         OperationModeStash() = {2, 1};
     }},
    {"program initialise", 23, {4, 2}, [] { Program_Initialize(*GetInstance(2), 4, 0, 9); }},
    {"program insert", 24, {4, 2}, [] { Program_InsertInitial(*GetInstance(2), 4, 9); }},
    {"program copy", 25, {}, CopyProgram, [] {}, true},
    {"program delete", 26, {4, 2}, [] { Program_DeleteCmd(4, 2); }, CopyProgram},
    {"program paste", 27, {7, 2}, [] { Program_PasteCmd(7, 2); }, CopyProgram},
    {"program paste into the current instance", 27, {7, 0}, [] { Program_PasteCmd(7, 0); }, CopyProgram},
    {"program paste without a copy", 27, {7, 2}, [] { Program_PasteCmd(7, 2); }},
    {"program duplicate", 28, {4, 2}, [] { Program_DuplicateCmd(4, 2); }},
    {"program clone", 74, {9, 2}, [] { Program_CloneCmd(9, 2); }},
    {"chain initialise", 29, {3, 2}, [] { Chain_Initialize(*GetInstance(2), 3, 9); }},
    {"all chains initialise", 30, {2}, [] { Chain_InitializeAllCmd(2); }, CopyChain},
    {"chain insert", 31, {3, 2}, [] { Chain_InsertEmpty(*GetInstance(2), 3, 9); }},
    {"chain delete", 32, {1, 5}, [] { Chain_DeleteCmd(1, 5); }, CopyChain},
    {"chain copy", 33, {}, CopyChain, [] {}, true},
    {"chain duplicate", 34, {3, 2}, [] { Chain_DuplicateCmd(3, 2); }},
    {"chain paste", 35, {6, 2}, [] { Chain_PasteCmd(6, 2); }, CopyChain},
    {"chain clone", 65, {3, 0}, [] { Chain_CloneCmd(3, 0); }},
    {"meta-chain initialise", 36, {5}, [] { MetaChain_Initialize(5, 9); }},
    {"all meta-chains initialise", 37, {}, [] { MetaChain_InitializeAllCmd(); }, CopyMetaChain},
    {"meta-chain insert", 38, {5}, [] { MetaChain_InsertInitial(5, 9); }},
    {"meta-chain delete", 39, {3}, [] { MetaChain_DeleteCmd(3); }, CopyMetaChain},
    {"meta-chain copy", 40, {}, [] { MetaChain_CopyCmd(3); }, CopyProgram, true},
    {"meta-chain duplicate", 41, {}, [] { MetaChain_DuplicateCmd(3); }, CopyMetaChain, true},
    {"meta-chain paste", 42, {9}, [] { MetaChain_PasteCmd(9); }, CopyMetaChain},
    {"page initialise", 43, {2, 4, 2}, [] { Page_InitializeCmd(2, 4, 2); }},
    {"page copy", 44, {}, CopyPage, [] {}, true},
    {"page paste", 45, {3, 6, 2}, [] { Page_PasteCmd(3, 6, 2); }, CopyPage},
    {"lane quantize, last lane", 50, {5, 4, 2}, [] { StepLane_Quantize(LaneParam(5, 0), 4, 2); }},
    {"lane set all", 51, {1, 4, 2, 3}, [] { StepLane_SetAll(LaneParam(1, 0), 4, 2, 3); }},
    {"lane flip keys", 52, {2, 4, 2}, [] { StepLane_FlipKeys(LaneParam(2, 0), 4, 2); }},
    {"lane shift down", 53, {0, 4, 2, -2}, [] { StepLane_Shift(LaneParam(0, 0), 4, 2, -2); }},
    {"lane quantize velocity", 67, {1, 4, 3}, [] { StepLane_QuantizeVelocity(LaneParam(1, 0), 4, 3); }},
    {"lane set velocity", 68, {1, 4, 3, 90}, [] { StepLane_SetVelocity(LaneParam(1, 0), 4, 3, 90); }},
    {"lane lower velocity", 69, {1, 4, 3, -8}, [] { StepLane_AddVelocity(LaneParam(1, 0), 4, 3, -8); }},
    {"variation initialise", 58, {2, 1, 2}, [] { ChainVar_Initialize(*GetInstance(2), 2, 1, 9); }},
    {"all variations initialise", 59, {2, 2}, [] { ChainVar_InitializeAllCmd(2, 2); }},
    {"variation insert", 60, {2, 0, 2}, [] { ChainVar_InsertEmpty(*GetInstance(2), 2, 0, 9); }},
    {"variation delete", 61, {2, 0, 5}, [] { ChainVar_DeleteCmd(2, 0, 5); }, CopyVariation},
    {"variation copy", 62, {}, CopyVariation, [] {}, true},
    {"variation duplicate of the chain's own settings",
     63,
     {2, -1, 2},
     [] { ChainVar_DuplicateCmd(2, -1, 2); }},
    {"variation paste", 64, {4, 2, 2}, [] { ChainVar_PasteCmd(4, 2, 2); }, CopyVariation},
    {"variation clone", 66, {2, 0, 2}, [] { ChainVar_CloneCmd(2, 0, 2); }},
};

// ---- Edits the editor makes too

TEST_F(UnitEditsTest, EachEditChangesTheModelAsTheEditorsOwnCommandAndSendsNothing) {
    // The editor's operation runs first and its snapshot is the expectation. The same start is
    // then rebuilt and the edit arrives as a frame, so any difference comes from the way the
    // unit's command is handled.
    for (const EditCase& edit : kEditCases) {
        SCOPED_TRACE(edit.name);
        Restart();
        edit.before();
        editor.ClearAll();
        edit.editorOperation();
        const ModelSnapshot expected = Snapshot();
        // Taken now because the Restart below empties the clipboard. For a copy command this is
        // the payload of the second run; the other cases ignore it.
        const EditClipboard image = CurrentImage();

        Restart();
        edit.before();
        // Leaves only the texts of the edit itself, in the same place as in the first run.
        editor.ClearAll();
        // Copy commands and the meta-chain duplicate carry a clipboard image. The others send
        // their numbers, which are cut to bytes here.
        if (edit.sendsImage)
            bench.unit.SendClipboardEdit(edit.command, image);
        else
            bench.unit.SendFrame(edit.command, 0,
                                 std::vector<uint8_t>(edit.numbers.begin(), edit.numbers.end()));
        Deliver();
        ExpectSameSnapshot(expected, Snapshot());
        // An edit that came from the unit must not be echoed to it. The whole log is checked, so a
        // parameter or name sent as a side effect fails too.
        EXPECT_EQ(FramesSent(), 0u);
    }
}

// The expectation comes from the editor's copy. The same image then arrives with three bytes of 9
// behind it, which must neither be read into the clipboard nor cause a refusal.
TEST_F(UnitEditsTest, ClipboardImagesLongerThanTenBytesUseTheFirstTen) {
    CopyProgram();
    const ModelSnapshot expected = Snapshot();
    const EditClipboard image = CurrentImage();
    Restart();
    std::vector<uint8_t> payload(reinterpret_cast<const uint8_t*>(&image),
                                 reinterpret_cast<const uint8_t*>(&image) + sizeof image);
    payload.insert(payload.end(), {9, 9, 9});
    bench.unit.SendFrame(25, 0, payload);
    Deliver();
    ExpectSameSnapshot(expected, Snapshot());
}

// ---- The unit's own bank commands

TEST_F(UnitEditsTest, BankCopyAndPasteCarryTheSourceBankAndSayFromWhere) {
    // A full copy made before the commands run, so the target is compared with the bank as it was
    // and not with one a wrong paste may have altered.
    const InstanceModel source = Inst(2);
    bench.unit.SendClipboardEdit(21, Image(kClipProgram, 2)); // the kind becomes "bank"
    bench.unit.SendEdit(22, {5});
    Deliver();

    const InstanceModel& target = Inst(5);
    EXPECT_EQ(std::memcmp(target.programs, source.programs, sizeof source.programs), 0);
    EXPECT_EQ(std::memcmp(target.lanes, source.lanes, sizeof source.lanes), 0);
    EXPECT_EQ(std::memcmp(target.chains, source.chains, sizeof source.chains), 0);
    // Compared as strings, so bytes behind the terminator do not count. ASSERT stops at the first
    // wrong name and avoids a report for each of the programs.
    for (int p = 0; p < kProgramCount; ++p) ASSERT_STREQ(target.programNames[p], source.programNames[p]);
    EXPECT_EQ(Clipboard().kind, kClipBank);
    EXPECT_EQ(ClipboardSource(), GetInstance(2));
    // The texts count instances from 1: instance 2 is shown as i3 and instance 5 as i6.
    EXPECT_EQ(editor.Texts(), (std::vector<std::string>{"Copying Bank from Instance i3 ...",
                                                        "Pasted Bank to Instance i6 from i3"}));
    EXPECT_TRUE(editor.refreshes.empty()); // instance 5 is not the current one

    editor.ClearAll();
    // The bank is still on the clipboard after the first paste, so a second one needs no new copy.
    // Instance 0 is the current one, and now the views are refreshed.
    bench.unit.SendEdit(22, {0});
    Deliver();
    EXPECT_EQ(editor.refreshes, (std::vector<std::string>{"LaneView", "ProgramHeader(1)"}));
    EXPECT_TRUE(editor.Called("RefreshProgramSequencePanel"));
    EXPECT_EQ(FramesSent(), 0u);
}

TEST_F(UnitEditsTest, BankPasteWithoutABankCopyChangesNothing) {
    // The clipboard is filled, but with a program. The paste must check the kind, not just whether
    // anything was copied.
    CopyProgram();
    const std::vector<uint8_t> before = LinkModelBench::ModelBytes();
    editor.ClearAll();
    bench.unit.SendEdit(22, {5});
    Deliver();
    EXPECT_EQ(LinkModelBench::ModelBytes(), before);
    EXPECT_EQ(editor.Texts(), std::vector<std::string>{"Can't paste, no bank was copied"});
}

TEST_F(UnitEditsTest, BankInitialiseForgetsTheStashedBank) {
    // Seed writes only programs 0 to 11, so program 20 still holds the lanes of a fresh model.
    // They serve as the expectation for program 5, which Seed did change.
    const StepLanes fresh = Inst(3).lanes[20];
    OperationModeStash() = {3, 1};
    bench.unit.SendEdit(20, {3});
    Deliver();
    EXPECT_EQ(OperationModeStash().instance, -1);
    EXPECT_EQ(std::memcmp(&Inst(3).lanes[5], &fresh, sizeof fresh), 0);
    // Seed had named it "i3 p5". The default name counts from 1, so index 5 gives 06.
    EXPECT_STREQ(Inst(3).programNames[5], "Program 06");
    EXPECT_EQ(editor.Texts(), std::vector<std::string>{"Bank at Instance i4 was initialized"});
}

// ---- The unit's own step commands

TEST_F(UnitEditsTest, StepCopyAndPasteTakeTheStepFromTheSourceInAllSixLanes) {
    // The image names program 5, step 9 of instance 2 but has no kind. The command sets kClipStep
    // itself, as checked below.
    bench.unit.SendClipboardEdit(46, Image(kClipNothing, 2, 5, 9));
    // The numbers are step, program and instance: step 20 of program 7 in instance 4.
    bench.unit.SendEdit(47, {20, 7, 4});
    Deliver();
    for (int lane = 0; lane < kLaneCount; ++lane) {
        EXPECT_EQ(Step(4, 7, lane, 20), Step(2, 5, lane, 9)) << lane;
        // The seeded values make this a real check. In lane 0 the neighbour holds (4 + 7 + 133) %
        // 8 + 64 = 64, while the source step holds (2 + 5 + 63) % 8 + 64 = 70.
        EXPECT_NE(Step(4, 7, lane, 19), Step(2, 5, lane, 9)) << lane; // its neighbours stay
    }
    EXPECT_EQ(Clipboard().kind, kClipStep);
    EXPECT_EQ(editor.Texts(), (std::vector<std::string>{"Copying step 10 for i3:P006",
                                                        "Pasted to step 21 from step 10, i3:P006"}));
    EXPECT_EQ(FramesSent(), 0u);
}

TEST_F(UnitEditsTest, StepPasteTakesWhateverStepTheClipboardNames) {
    Page_CopyCmd(1, 5, 2); // a page copy: program 5 of instance 2, the step byte 0
    editor.ClearAll();
    bench.unit.SendEdit(47, {30, 7, 4});
    Deliver();
    // The kind is not checked for a step paste. The page copy's program and instance are used with
    // its step byte of 0, so step 0 of the source arrives in every lane.
    for (int lane = 0; lane < kLaneCount; ++lane) EXPECT_EQ(Step(4, 7, lane, 30), Step(2, 5, lane, 0));
    EXPECT_EQ(editor.Texts(), std::vector<std::string>{"Pasted to step 31 from step 1, i3:P006"});
}

TEST_F(UnitEditsTest, StepPasteBeforeAnyCopyChangesNothing) {
    const std::vector<uint8_t> before = LinkModelBench::ModelBytes();
    // Restart left the clipboard empty. Unlike the bank paste, this one is dropped without a text.
    bench.unit.SendEdit(47, {20, 7, 4});
    Deliver();
    EXPECT_EQ(LinkModelBench::ModelBytes(), before);
    EXPECT_TRUE(editor.Texts().empty());
}

TEST_F(UnitEditsTest, StepDeleteAndInsertMoveTheStepsAndResetTheFreedOne) {
    // The fresh program 20 holds every lane's default step.
    const StepLanes fresh = Inst(4).lanes[20];
    // The lambdas receive the edited step first and the step being looked at second. Deleting step
    // 10 moves step 11 into it and resets step 63. Inserting at 40 resets 40, moves the old 40 to
    // 41 and pushes the old 63 out. The cases at 63 and 0 are the two ends, where nothing moves or
    // everything does.
    const struct {
        uint8_t command;
        int step;
        int (*movedFrom)(int step, int at); // where step `at` comes from, -1 reset
        const char* text;
    } cases[] = {
        {48, 10, [](int at, int s) { return s < at   ? s
                                            : s < 63 ? s + 1
                                                     : -1; },
         "Step 11 for i5:P008 was deleted"},
        {48, 63, [](int, int s) { return s < 63 ? s : -1; }, "Step 64 for i5:P008 was deleted"},
        {49, 0, [](int, int s) { return s == 0 ? -1 : s - 1; }, "Inserted step 1 for i5:P008"},
        {49, 40, [](int at, int s) { return s < at    ? s
                                            : s == at ? -1
                                                      : s - 1; },
         "Inserted step 41 for i5:P008"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Every case edits program 7 of instance 4, so each needs the seeded lanes back.
        Restart();
        // Puts something on the clipboard, so that kClipNothing at the end shows that the command
        // emptied it.
        CopyPage();
        // A copy taken before the edit, since the steps are shifted in place.
        const StepLanes before = Inst(4).lanes[7];
        editor.ClearAll();
        bench.unit.SendEdit(c.command, {c.step, 7, 4});
        Deliver();
        for (int lane = 0; lane < kLaneCount; ++lane) {
            for (int s = 0; s < kStepCount; ++s) {
                const int from = c.movedFrom(c.step, s);
                // A freed step takes its lane's default from the fresh program. The defaults are
                // compared per lane, so a reset to one common value would not pass.
                const int8_t expected = from < 0 ? fresh.lane[lane][s] : before.lane[lane][from];
                ASSERT_EQ(Inst(4).lanes[7].lane[lane][s], expected) << "lane " << lane << " step " << s;
            }
        }
        EXPECT_EQ(editor.Texts(), std::vector<std::string>{c.text});
        EXPECT_EQ(Clipboard().kind, kClipNothing);
    }
}

// The same edit goes first to instance 4 and then to instance 0. The recorder is not cleared in
// between, so the single entry must come from the second. The 0 in "ProgramHeader(0)" is the
// repaint flag, not an instance number.
TEST_F(UnitEditsTest, StepCommandsRefreshTheHeaderOfTheCurrentInstanceOnly) {
    for (int command : {48, 49}) {
        editor.ClearAll();
        bench.unit.SendEdit(uint8_t(command), {3, 1, 4});
        Deliver();
        EXPECT_TRUE(editor.refreshes.empty());
        bench.unit.SendEdit(uint8_t(command), {3, 1, 0});
        Deliver();
        EXPECT_EQ(editor.refreshes, std::vector<std::string>{"ProgramHeader(0)"});
    }
}

// The numbers name lane 1, and the keys of that lane are not flipped. The command still counts as
// handled for the current instance, so the header refresh takes place.
TEST_F(UnitEditsTest, FlipKeysOfAnotherLaneChangesNothingButRefreshesTheHeader) {
    const std::vector<uint8_t> before = LinkModelBench::ModelBytes();
    bench.unit.SendEdit(52, {1, 4, 0});
    Deliver();
    EXPECT_EQ(LinkModelBench::ModelBytes(), before);
    EXPECT_EQ(editor.refreshes, std::vector<std::string>{"ProgramHeader(0)"});
}

// ---- Numbers out of range

TEST_F(UnitEditsTest, CommandsWithNumbersOutOfRangeOrShortPayloadsAreDropped) {
    // Takes the image by value and replaces one byte. All other bytes stay in range, so a refusal
    // can only be due to the byte under test.
    const auto image = [](EditClipboard clip, int byte, int value) {
        std::vector<uint8_t> bytes(reinterpret_cast<const uint8_t*>(&clip),
                                   reinterpret_cast<const uint8_t*>(&clip) + sizeof clip);
        bytes[size_t(byte)] = uint8_t(value);
        return bytes;
    };
    const EditClipboard program = Image(kClipProgram, 2, 5, 9);
    // Most numbers lie one past the last valid one: instance 8, program 128, chain 16, page 4,
    // step 64. Large bytes such as 200 and 0xFF also catch a check that reads them as negative and
    // tests only the upper limit. For variations -1 is valid and means the chain's own settings,
    // so -2 is the first wrong value below.
    const struct {
        const char* name;
        uint8_t command;
        std::vector<uint8_t> payload;
    } cases[] = {
        {"instance 8", 26, {3, 8}},
        {"bank of instance 9", 20, {9}},
        {"bank paste to instance 8", 22, {8}},
        {"all chains of instance 200", 30, {200}},
        {"program 128", 23, {128, 2}},
        {"paste to program 200", 27, {200, 2}},
        {"chain 16", 29, {16, 2}},
        {"paste to chain 255", 35, {255, 2}},
        {"variation 3", 58, {2, 3, 2}},
        {"variation -2", 61, {2, 0xFE, 2}},
        {"meta-chain 16", 36, {16}},
        {"paste to meta-chain 255", 42, {255}},
        {"page 4", 43, {4, 1, 2}},
        {"paste to page 4", 45, {4, 1, 2}},
        {"paste to step 64", 47, {64, 1, 2}},
        {"delete step 64", 48, {64, 1, 2}},
        {"insert at step 200", 49, {200, 1, 2}},
        {"lane 6", 50, {6, 1, 2}},
        {"lane 6 with a value", 51, {6, 1, 2, 3}},
        {"flip lane 7", 52, {7, 1, 0}},
        {"short program command", 23, {4}},
        {"lane command without its value", 53, {1, 1, 2}},
        {"nine-byte image", 25, {2, 1, 2, 0, 0, 0, 5, 0, 9}},
        {"bank copy from instance 8", 21, image(program, 2, 8)},
        {"program copy from instance -1", 25, image(program, 2, 0xFF)},
        {"program copy of program 128", 25, image(program, 6, 128)},
        {"chain copy of chain 16", 33, image(program, 4, 16)},
        {"variation copy of variation 3", 62, image(program, 5, 3)},
        {"meta-chain copy of meta-chain 16", 40, image(program, 3, 16)},
        {"meta-chain duplicate of meta-chain 16", 41, image(program, 3, 16)},
        {"meta-chain duplicate with a kind of 9", 41, image(program, 0, 9)},
        {"page copy of page 4", 44, image(program, 7, 4)},
        {"step copy of step 64", 46, image(program, 8, 64)},
    };
    // With a chain on the clipboard, the paste to chain 255 is refused for its number and not for
    // want of a copy. A refused copy command that still overwrote the clipboard would change the
    // snapshot.
    CopyChain();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        editor.ClearAll();
        const ModelSnapshot before = Snapshot();
        bench.unit.SendFrame(c.command, 0, c.payload);
        Deliver();
        ExpectSameSnapshot(before, Snapshot());
        // These refusals are silent, in contrast to a bank paste without a bank copy, which tells
        // the user.
        EXPECT_TRUE(editor.Texts().empty());
        EXPECT_TRUE(editor.refreshes.empty());
    }
    EXPECT_EQ(FramesSent(), 0u);
}

// The return value says whether the code belongs to these edits, not whether the edit succeeded.
// Foreign codes give false even with twelve payload bytes, while code 23 gives true with an empty
// payload, although such a command is dropped.
TEST_F(UnitEditsTest, OtherCommandsAreLeftToTheDispatcher) {
    for (int command : {19, 54, 55, 56, 57, 70, 73, 75, 85, 100})
        EXPECT_FALSE(UnitEdit_Handle(uint8_t(command), std::vector<uint8_t>(12, 1))) << command;
    EXPECT_TRUE(UnitEdit_Handle(23, {}));
}

} // namespace
