#pragma once

// The edit commands of the menus and of the unit: copy, paste, duplicate, delete, clone and
// initialise-all for programs, chains, chain variations, meta-chains, pages and drum notes.
//
// Copying records the item in the edit clipboard; pasting reads the source as it is then. Each
// command reports its outcome as a timed status text; a refused command changes nothing and shows
// its refusal text (or nothing, where no text is defined). Instance numbers are 0..7, programs
// 0..127, chains 0..15, variations -1..2 (-1 the chain's own settings), meta-chains 0..15, pages
// 0..3; commands with other numbers change nothing.

void Program_CopyCmd(int program, int instance);
void Program_PasteCmd(int program, int instance);
void Program_DuplicateCmd(int program, int instance);
void Program_DeleteCmd(int program, int instance);
void Program_CloneCmd(int program, int instance);

void Chain_CopyCmd(int chain, int instance);
void Chain_PasteCmd(int chain, int instance);
void Chain_DuplicateCmd(int chain, int instance);
void Chain_DeleteCmd(int chain, int instance);
void Chain_CloneCmd(int chain, int instance);
void Chain_InitializeAllCmd(int instance);

void ChainVar_CopyCmd(int chain, int variation, int instance);
void ChainVar_PasteCmd(int chain, int variation, int instance);
void ChainVar_DuplicateCmd(int chain, int variation, int instance);
void ChainVar_DeleteCmd(int chain, int variation, int instance);
void ChainVar_CloneCmd(int chain, int variation, int instance);
void ChainVar_InitializeAllCmd(int chain, int instance);

// Records the drum notes of one drum lane (0..5) or, with `allLanes`, of all six.
void DrumNotes_CopyCmd(int program, int instance, int drumLane, bool allLanes);

void MetaChain_CopyCmd(int metaChain);
void MetaChain_PasteCmd(int metaChain);
void MetaChain_DuplicateCmd(int metaChain);
void MetaChain_DeleteCmd(int metaChain);
void MetaChain_InitializeAllCmd();

void Page_CopyCmd(int page, int program, int instance);
void Page_PasteCmd(int page, int program, int instance);
void Page_InitializeCmd(int page, int program, int instance);

// ---- The edits of a slot list

// The program, chain, variation and meta-chain commands above are the edits of one rule, run on
// a slot of a list: a program or a chain of an instance, a variation of one of its chains (slot
// -1 the chain's own settings), a meta-chain. The menus run them through this entry, which also
// offers the insert and the initialise of one slot (the model's operations with refresh and
// status message).
enum SlotEdit : int {
    kSlotCopy,
    kSlotPaste,
    kSlotDuplicate,
    kSlotInsert,
    kSlotDelete,
    kSlotInitialize,
    kSlotInitializeAll,
    kSlotClone,
    kSlotEditCount,
};
enum SlotListKind : int { kProgramSlots, kChainSlots, kVariationSlots, kMetaChainSlots, kSlotListKindCount };

// A slot: its list, the instance (not read for meta-chains), the chain (variations only), the slot.
struct SlotAddress {
    SlotListKind list = kProgramSlots;
    int instance = 0;
    int chain = -1;
    int slot = -1;
};

// Runs an edit on a slot. The programs have no initialise-all and the meta-chains no clone:
// those change nothing.
void SlotEdit_Run(SlotEdit edit, const SlotAddress& at);

// The name a duplicated program gets: a final "0".."8" is raised by one, "9" becomes "A",
// otherwise " 2" is appended while the name has at most 44 characters.
void ApplyDuplicateNameSuffix(char (&name)[48]);
