/*
 * Applies the unit's bank, program, chain, variation, meta-chain, page, step and lane edits to the
 * model, driven by a table that gives each command code a payload layout and a function.
 * UnitEdit_Handle finds the row, has ReadArgs check the numbers the layout lists, stores the
 * clipboard image if the payload is one, and only then runs the function with echo off. The
 * functions can therefore index with their arguments directly. Pastes work from the shared
 * clipboard, whose contents come from an earlier command, so numbers taken from it need their own
 * checks.
 */
#include "link/UnitEdits.h"

// Sections: payload layouts and their checks; the unit's own bank and step commands; the command
// table; handling one command.

#include <cstring>
#include <optional>

#include "link/NoEchoScope.h"
#include "model/Chains.h"
#include "model/EditClipboard.h"
#include "model/EditOps.h"
#include "model/EditorHooks.h"
#include "model/GlobalState.h"
#include "model/InstanceOps.h"
#include "model/LinkCommand.h"
#include "model/OpsSupport.h"
#include "model/ParamChange.h"
#include "model/ParamTable.h"
#include "model/ProgramOps.h"
#include "model/StepLaneOps.h"

namespace {

// Refresh when the instance is current, and a status message: what the unit's edits run with.
constexpr int kUnitFlags = kChangeRefresh | kChangeStatus;
constexpr size_t kImageSize = sizeof(EditClipboard);
constexpr int kLastStep = kStepCount - 1;
constexpr int kKeySelectLane = 2;

// ---- Payload layouts and their checks

// The numbers of one command, read from the payload or from its clipboard image.
struct EditArgs {
    // Stays null for the meta-chain layouts and the empty one, so the functions of those commands
    // must not use it.
    InstanceModel* record = nullptr; // the instance named, when the layout names one
    int instance = 0;                // 0..7; a clipboard image's source instance
    int program = 0;                 // 0..127
    int chain = 0;                   // 0..15
    int variation = 0;               // -1..2, -1 the chain's own settings
    int metaChain = 0;               // 0..15
    int page = 0;                    // 0..3
    int step = 0;                    // 0..63
    int lane = 0;                    // 0..5
    int value = 0;                   // a lane command's value, signed
};

// Where a number goes and the range it must lie in; signed numbers are read as int8.
struct FieldRule {
    // A pointer to member lets the one loop in ReadArgs fill whichever number a layout names.
    int EditArgs::*target;
    int low;
    int high;
    bool isSigned;
};

// These values index kFieldRules, so a new kind must take the same position in both lists.
enum FieldKind : uint8_t { kInstance, kProgram, kChain, kVariation, kMetaChain, kPage, kStep, kLane, kValue };

// The page limit follows from 16 steps to a page: 64 steps give pages 0 to 3. A lane value admits
// the whole int8 range, so its rule never refuses a byte.
constexpr FieldRule kFieldRules[] = {
    {&EditArgs::instance, 0, kInstanceCount - 1, false},
    {&EditArgs::program, 0, kProgramCount - 1, false},
    {&EditArgs::chain, 0, kChainCount - 1, false},
    {&EditArgs::variation, -1, kVariationCount - 1, true},
    {&EditArgs::metaChain, 0, kMetaChainCount - 1, false},
    {&EditArgs::page, 0, kStepCount / 16 - 1, false},
    {&EditArgs::step, 0, kLastStep, false},
    {&EditArgs::lane, 0, kLaneCount - 1, false},
    {&EditArgs::value, -128, 127, true},
};

// One number of a payload: its byte offset and what it is.
struct FieldAt {
    uint8_t offset;
    FieldKind kind;
};

// A payload layout: the bytes it needs and the numbers it carries. An image layout is the
// 10-byte clipboard image, of which the command uses the numbers listed.
struct Layout {
    // A minimum: a longer payload is accepted and the surplus bytes are ignored.
    uint8_t size;
    uint8_t count;
    // Unused entries are zero, which would read as an instance number at offset 0, so loops must
    // stop at count.
    FieldAt fields[4];
    bool image = false;
};

// Byte offsets of the clipboard image.
enum ImageByte : uint8_t {
    // Bytes 1 and 9 have no name because no layout reads them; StoreImage still hands them on with
    // the rest.
    kImageKind = 0,
    kImageSource = 2,
    kImageMetaChain = 3,
    kImageChain = 4,
    kImageVariation = 5,
    kImageProgram = 6,
    kImagePage = 7,
    kImageStep = 8,
};

constexpr Layout kNoPayload{0, 0, {}};
constexpr Layout kInstanceOnly{1, 1, {{0, kInstance}}};
// Example: the bytes 5, 2 name program 5 of instance 2, which the status texts show as i3:P006.
constexpr Layout kProgramOf{2, 2, {{0, kProgram}, {1, kInstance}}};
constexpr Layout kChainOf{2, 2, {{0, kChain}, {1, kInstance}}};
constexpr Layout kVariationOf{3, 3, {{0, kChain}, {1, kVariation}, {2, kInstance}}};
constexpr Layout kMetaChainOnly{1, 1, {{0, kMetaChain}}};
constexpr Layout kPageOf{3, 3, {{0, kPage}, {1, kProgram}, {2, kInstance}}};
constexpr Layout kStepOf{3, 3, {{0, kStep}, {1, kProgram}, {2, kInstance}}};
constexpr Layout kLaneOf{3, 3, {{0, kLane}, {1, kProgram}, {2, kInstance}}};
// Example: the bytes 2, 0, 1, 0xFF mean lane 2 of program 0 in instance 1, with the value -1.
constexpr Layout kLaneValueOf{4, 4, {{0, kLane}, {1, kProgram}, {2, kInstance}, {3, kValue}}};

// In an image the instance is the one copied from; the target is named later by the paste
// command's own payload.
constexpr Layout kImageOfBank{kImageSize, 1, {{kImageSource, kInstance}}, true};
constexpr Layout kImageOfProgram{kImageSize, 2, {{kImageProgram, kProgram}, {kImageSource, kInstance}}, true};
constexpr Layout kImageOfChain{kImageSize, 2, {{kImageChain, kChain}, {kImageSource, kInstance}}, true};
constexpr Layout kImageOfVariation{
    kImageSize, 3, {{kImageChain, kChain}, {kImageVariation, kVariation}, {kImageSource, kInstance}}, true};
constexpr Layout kImageOfMetaChain{kImageSize, 1, {{kImageMetaChain, kMetaChain}}, true};
constexpr Layout kImageOfPage{
    kImageSize, 3, {{kImagePage, kPage}, {kImageProgram, kProgram}, {kImageSource, kInstance}}, true};
constexpr Layout kImageOfStep{
    kImageSize, 3, {{kImageStep, kStep}, {kImageProgram, kProgram}, {kImageSource, kInstance}}, true};

// Reads and checks the numbers of a layout; nothing when the payload is short or a number is out
// of its range.
std::optional<EditArgs> ReadArgs(const Layout& layout, std::span<const uint8_t> payload) {
    // This one test covers the reads below, provided that every offset in a layout is smaller than
    // its size.
    if (payload.size() < layout.size) return std::nullopt;
    EditArgs args;
    bool namesInstance = false;
    for (int i = 0; i < layout.count; ++i) {
        const FieldAt& field = layout.fields[i];
        const FieldRule& rule = kFieldRules[field.kind];
        const uint8_t byte = payload[field.offset];
        // The byte 0xFF is -1 as a variation and passes, but 255 as a chain number and is refused.
        const int value = rule.isSigned ? static_cast<int8_t>(byte) : byte;
        // One bad number drops the whole command, so a function never runs with only part of its
        // numbers checked.
        if (value < rule.low || value > rule.high) return std::nullopt;
        args.*rule.target = value;
        namesInstance = namesInstance || field.kind == kInstance;
    }
    // The lookup waits until the loop has range-checked the instance number, wherever the layout
    // places it.
    if (namesInstance) args.record = GetInstance(args.instance);
    return args;
}

// The first parameter of a lane: lane 0 is 192, lane 5 is 512.
int LaneBase(int lane) {
    // The lane operations of the model take such a parameter number rather than a lane number;
    // lane 2, for example, becomes 192 + 64 * 2 = 320.
    return kFirstLaneParam + kStepCount * lane;
}

// ---- The unit's own bank and step commands

void InitializeBank(const EditArgs& a) {
    ClearBankStash();
    Bank_Initialize(*a.record, kUnitFlags, 1);
}

// UnitEdit_Handle has stored the clipboard image before this runs, so only the message is left to
// do.
void CopyBank(const EditArgs& a) {
    ShowTimedStatus("Copying Bank from Instance i%d ...", a.instance + 1);
}

void PasteBank(const EditArgs& a) {
    // A clipboard of another kind and a bank clipboard without a source record are both treated as
    // no bank copied.
    const InstanceModel* source = Clipboard().kind == kClipBank ? Clipboard_Source() : nullptr;
    if (!source) {
        ShowTimedStatus("Can't paste, no bank was copied");
        return;
    }
    Bank_CopyFrom(*a.record, *source);
    // The editor is refreshed only for the current instance; a paste into another one changes the
    // model and shows the message.
    if (IsCurrentInstance(*a.record)) {
        Editor().RefreshLaneView();
        Editor().RefreshProgramHeader(true);
        Editor().RefreshProgramSequencePanel();
    }
    ShowTimedStatus("Pasted Bank to Instance i%d from i%d", a.instance + 1, source->instanceNumber + 1);
}

// As with a bank, the image stored beforehand is the copy, and this only reports it.
void CopyStep(const EditArgs& a) {
    ShowTimedStatus("Copying step %d for i%d:P%03d", a.step + 1, a.instance + 1, a.program + 1);
}

// Pastes the step the clipboard names, whatever its kind; a clipboard without a source record or
// with numbers outside the lanes names no step, and nothing is pasted.
void PasteStep(const EditArgs& a) {
    const EditClipboard& clip = Clipboard();
    const InstanceModel* source = Clipboard_Source();
    // ReadArgs has checked the paste target, not the clipboard. An image stored by a chain copy,
    // for example, had only its chain and source checked, so its program and step may be out of
    // range and must be tested before they index the lanes.
    if (!source || !IsProgramNumber(clip.program) || !IsStepNumber(clip.step)) return;
    StepLanes& to = a.record->lanes[a.program];
    const StepLanes& from = source->lanes[clip.program];
    for (int lane = 0; lane < kLaneCount; ++lane) to.lane[lane][a.step] = from.lane[lane][clip.step];
    RefreshChangedSteps(*a.record, a.program, kAllLanes);
    ShowTimedStatus("Pasted to step %d from step %d, i%d:P%03d", a.step + 1, clip.step + 1,
                    source->instanceNumber + 1, clip.program + 1);
}

void DeleteStep(const EditArgs& a) {
    StepLanes& lanes = a.record->lanes[a.program];
    // Closes the gap in every lane. Deleting step 60 moves the 3 values of steps 61 to 63 down to
    // 60 to 62; deleting step 63 moves nothing. The ranges overlap, hence memmove, and the count
    // is in bytes, so a lane must hold one byte per step.
    for (auto& lane : lanes.lane) std::memmove(lane + a.step, lane + a.step + 1, size_t(kLastStep - a.step));
    // After the move the last step still holds its old values, now also found one step lower, so
    // it is reset to end the program with a fresh step.
    Program_ResetStep(*a.record, kLastStep, a.program);
    RefreshChangedSteps(*a.record, a.program, kAllLanes);
    ShowTimedStatus("Step %d for i%d:P%03d was deleted", a.step + 1, a.instance + 1, a.program + 1);
    // Later steps have moved, so a step number kept in the clipboard could now name a different
    // step.
    Clipboard_Empty();
}

void InsertStep(const EditArgs& a) {
    StepLanes& lanes = a.record->lanes[a.program];
    // Opens a gap in every lane. Inserting at step 60 moves steps 60 to 62 up to 61 to 63, and the
    // old step 63 is lost; inserting at step 63 moves nothing and just replaces that step.
    for (auto& lane : lanes.lane) std::memmove(lane + a.step + 1, lane + a.step, size_t(kLastStep - a.step));
    // The reset must follow the move, or the fresh values would be shifted up in place of the old
    // step.
    Program_ResetStep(*a.record, a.step, a.program);
    RefreshChangedSteps(*a.record, a.program, kAllLanes);
    ShowTimedStatus("Inserted step %d for i%d:P%03d", a.step + 1, a.instance + 1, a.program + 1);
    Clipboard_Empty();
}

// Only the key-select lane flips, and is repainted; the header is refreshed for any lane.
void FlipKeys(const EditArgs& a) {
    if (a.lane == kKeySelectLane) Program_FlipKeys(*a.record, a.program);
    RefreshChangedSteps(*a.record, a.program, kKeySelectLane);
}

// ---- The command table

// The clipboard image keeps its own kind.
constexpr int8_t kImageOwnKind = -1;

// The function is a plain pointer, so a row can hold a named function or a lambda without
// captures.
struct EditCommand {
    uint8_t code;
    Layout layout;
    void (*apply)(const EditArgs&);
    // The copy commands set a kind, so the stored image matches the command whatever kind byte
    // arrived. The meta-chain duplicate also carries an image but leaves that byte as received.
    int8_t imageKind = kImageOwnKind; // kind an image is stored with
};

// A row's layout must supply every number its function uses. A number the layout leaves out stays
// 0 without any error, and without an instance field the record is null: a lane command that needs
// a value would run with 0 under kLaneOf, so it takes kLaneValueOf.
const EditCommand kEditCommands[] = {
    {kCmdBankInitialize, kInstanceOnly, InitializeBank},
    {kCmdBankCopy, kImageOfBank, CopyBank, kClipBank},
    {kCmdBankPaste, kInstanceOnly, PasteBank},
    {kCmdProgramInitialize, kProgramOf,
     [](const EditArgs& a) { Program_Initialize(*a.record, a.program, 0, kUnitFlags); }},
    {kCmdProgramInsert, kProgramOf,
     [](const EditArgs& a) { Program_InsertInitial(*a.record, a.program, kUnitFlags); }},
    {kCmdProgramCopy, kImageOfProgram, [](const EditArgs& a) { Program_CopyCmd(a.program, a.instance); },
     kClipProgram},
    {kCmdProgramDelete, kProgramOf, [](const EditArgs& a) { Program_DeleteCmd(a.program, a.instance); }},
    {kCmdProgramPaste, kProgramOf, [](const EditArgs& a) { Program_PasteCmd(a.program, a.instance); }},
    {kCmdProgramDuplicate, kProgramOf,
     [](const EditArgs& a) { Program_DuplicateCmd(a.program, a.instance); }},
    {kCmdChainInitialize, kChainOf,
     [](const EditArgs& a) { Chain_Initialize(*a.record, a.chain, kUnitFlags); }},
    {kCmdChainInitializeAll, kInstanceOnly, [](const EditArgs& a) { Chain_InitializeAllCmd(a.instance); }},
    {kCmdChainInsert, kChainOf, [](const EditArgs& a) { Chain_InsertEmpty(*a.record, a.chain, kUnitFlags); }},
    {kCmdChainDelete, kChainOf, [](const EditArgs& a) { Chain_DeleteCmd(a.chain, a.instance); }},
    {kCmdChainCopy, kImageOfChain, [](const EditArgs& a) { Chain_CopyCmd(a.chain, a.instance); }, kClipChain},
    {kCmdChainDuplicate, kChainOf, [](const EditArgs& a) { Chain_DuplicateCmd(a.chain, a.instance); }},
    {kCmdChainPaste, kChainOf, [](const EditArgs& a) { Chain_PasteCmd(a.chain, a.instance); }},
    {kCmdMetaChainInitialize, kMetaChainOnly,
     [](const EditArgs& a) { MetaChain_Initialize(a.metaChain, kUnitFlags); }},
    {kCmdMetaChainInitializeAll, kNoPayload, [](const EditArgs&) { MetaChain_InitializeAllCmd(); }},
    {kCmdMetaChainInsert, kMetaChainOnly,
     [](const EditArgs& a) { MetaChain_InsertInitial(a.metaChain, kUnitFlags); }},
    {kCmdMetaChainDelete, kMetaChainOnly, [](const EditArgs& a) { MetaChain_DeleteCmd(a.metaChain); }},
    {kCmdMetaChainCopy, kImageOfMetaChain, [](const EditArgs& a) { MetaChain_CopyCmd(a.metaChain); },
     kClipMetaChain},
    {kCmdMetaChainDuplicate, kImageOfMetaChain,
     [](const EditArgs& a) { MetaChain_DuplicateCmd(a.metaChain); }},
    {kCmdMetaChainPaste, kMetaChainOnly, [](const EditArgs& a) { MetaChain_PasteCmd(a.metaChain); }},
    {kCmdPageInitialize, kPageOf,
     [](const EditArgs& a) { Page_InitializeCmd(a.page, a.program, a.instance); }},
    {kCmdPageCopy, kImageOfPage, [](const EditArgs& a) { Page_CopyCmd(a.page, a.program, a.instance); },
     kClipPage},
    {kCmdPagePaste, kPageOf, [](const EditArgs& a) { Page_PasteCmd(a.page, a.program, a.instance); }},
    {kCmdStepCopy, kImageOfStep, CopyStep, kClipStep},
    {kCmdStepPaste, kStepOf, PasteStep},
    {kCmdStepDelete, kStepOf, DeleteStep},
    {kCmdStepInsert, kStepOf, InsertStep},
    {kCmdLaneQuantize, kLaneOf,
     [](const EditArgs& a) { StepLane_Quantize(LaneBase(a.lane), a.program, a.instance); }},
    {kCmdLaneSetAll, kLaneValueOf,
     [](const EditArgs& a) { StepLane_SetAll(LaneBase(a.lane), a.program, a.instance, a.value); }},
    {kCmdLaneFlipKeys, kLaneOf, FlipKeys},
    {kCmdLaneShift, kLaneValueOf,
     [](const EditArgs& a) { StepLane_Shift(LaneBase(a.lane), a.program, a.instance, a.value); }},
    {kCmdVariationInitialize, kVariationOf,
     [](const EditArgs& a) { ChainVar_Initialize(*a.record, a.chain, a.variation, kUnitFlags); }},
    {kCmdVariationInitializeAll, kChainOf,
     [](const EditArgs& a) { ChainVar_InitializeAllCmd(a.chain, a.instance); }},
    {kCmdVariationInsert, kVariationOf,
     [](const EditArgs& a) { ChainVar_InsertEmpty(*a.record, a.chain, a.variation, kUnitFlags); }},
    {kCmdVariationDelete, kVariationOf,
     [](const EditArgs& a) { ChainVar_DeleteCmd(a.chain, a.variation, a.instance); }},
    {kCmdVariationCopy, kImageOfVariation,
     [](const EditArgs& a) { ChainVar_CopyCmd(a.chain, a.variation, a.instance); }, kClipVariation},
    {kCmdVariationDuplicate, kVariationOf,
     [](const EditArgs& a) { ChainVar_DuplicateCmd(a.chain, a.variation, a.instance); }},
    {kCmdVariationPaste, kVariationOf,
     [](const EditArgs& a) { ChainVar_PasteCmd(a.chain, a.variation, a.instance); }},
    {kCmdChainClone, kChainOf, [](const EditArgs& a) { Chain_CloneCmd(a.chain, a.instance); }},
    {kCmdVariationClone, kVariationOf,
     [](const EditArgs& a) { ChainVar_CloneCmd(a.chain, a.variation, a.instance); }},
    {kCmdLaneQuantizeVelocity, kLaneOf,
     [](const EditArgs& a) { StepLane_QuantizeVelocity(LaneBase(a.lane), a.program, a.instance); }},
    {kCmdLaneSetVelocity, kLaneValueOf,
     [](const EditArgs& a) { StepLane_SetVelocity(LaneBase(a.lane), a.program, a.instance, a.value); }},
    {kCmdLaneAddVelocity, kLaneValueOf,
     [](const EditArgs& a) { StepLane_AddVelocity(LaneBase(a.lane), a.program, a.instance, a.value); }},
    {kCmdProgramClone, kProgramOf, [](const EditArgs& a) { Program_CloneCmd(a.program, a.instance); }},
};

// The first match wins, so a second row with the same code would never be reached.
const EditCommand* FindCommand(uint8_t code) {
    for (const EditCommand& command : kEditCommands)
        if (command.code == code) return &command;
    return nullptr;
}

// Stores a command's clipboard image, with the kind the command gives it; false when the model
// refuses the image.
bool StoreImage(const EditCommand& command, std::span<const uint8_t> payload) {
    // Works on a local copy because the payload is read-only and the kind byte may have to change.
    // ReadArgs has already made sure that the payload holds a full image.
    uint8_t image[kImageSize];
    std::memcpy(image, payload.data(), kImageSize);
    if (command.imageKind != kImageOwnKind) image[kImageKind] = static_cast<uint8_t>(command.imageKind);
    return Clipboard_SetImage(image);
}

} // namespace

// ---- Handling one command

bool UnitEdit_Handle(uint8_t code, std::span<const uint8_t> payload) {
    const EditCommand* command = FindCommand(code);
    if (!command) return false;
    const std::optional<EditArgs> args = ReadArgs(command->layout, payload);
    // True means that the code belongs to this table, not that anything changed; a dropped command
    // is still claimed.
    if (!args) return true;
    // The image is stored only after its numbers passed, so a bad copy command leaves the previous
    // clipboard in place. It must be stored before the function runs, because functions such as
    // CopyStep do no storing themselves.
    if (command->layout.image && !StoreImage(*command, payload)) return true;
    // Lives until the return, so whatever the function changes in the model is not sent back to
    // the unit.
    NoEchoScope noEcho;
    command->apply(*args);
    return true;
}
