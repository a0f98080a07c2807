/*
 * Runs the edit commands on programs, chains, variations and meta-chains, and the page and drum
 * note commands. The slot commands share one path: a command builds a SlotAddress, SlotEdit_Run
 * finds the list, and a generic edit performs the steps, calling the list's SlotFamily table for
 * whatever differs between the kinds. A copy stores only numbers and the source in the clipboard,
 * so a paste checks them again and reads the source's present content. Page and drum note commands
 * bypass the tables and check their numbers themselves.
 */
#include "model/EditOps.h"

// Sections: helpers; the slot lists (programs, chains, chain variations, meta-chains); the edits
// of a slot list; the commands on the slot lists; drum notes; pages.

#include <cstring>
#include <optional>
#include <string>

#include "model/Chains.h"
#include "model/EditClipboard.h"
#include "model/EditorHooks.h"
#include "model/GlobalState.h"
#include "model/OpsSupport.h"
#include "model/ParamAccess.h"
#include "model/ParamChange.h"
#include "model/ParamInfo.h"
#include "model/ParamTable.h"
#include "model/ProgramOps.h"

namespace {
constexpr int kLastProgram = kProgramCount - 1;
constexpr int kLastChain = kChainCount - 1;
constexpr int kLastVariation = kVariationCount - 1;
constexpr int kLastMetaChain = kMetaChainCount - 1;
// Page p covers the steps from 16 * p to 16 * p + 15 of each lane.
constexpr int kStepsPerPage = 16;
// The suffix adds two characters and strcat a terminator: 44 + 2 + 1 = 47 bytes, which fits the 48
// of a name.
constexpr int kMaxNameForSuffix = 44;

// "%i" of variation + 1, or `none` for the chain's own settings.
std::string VariationText(int variation, const char* none) {
    return variation < 0 ? none : std::to_string(variation + 1);
}

void RefreshHeaderIfCurrent(const InstanceModel& instance) {
    if (IsCurrentInstance(instance)) Editor().RefreshProgramHeader(false);
}

// The clipboard's source, when its kind is `kind`.
InstanceModel* CopiedSource(ClipboardKind kind) {
    // The source pointer outlives Clipboard_Empty, so the kind decides whether it counts.
    return Clipboard().kind == kind ? Clipboard_Source() : nullptr;
}

void CopyMetaChain(int destination, int source) {
    // memmove, because a meta-chain may be pasted onto itself and both rows are then the same
    // memory.
    std::memmove(MetaChains().entries[destination], MetaChains().entries[source], kInstanceCount);
    CopyName(MetaChainNameTable().names[destination], MetaChainNameTable().names[source]);
}
} // namespace

// Counts the last character up or appends a number: "Bass 2" becomes "Bass 3", "Bass 9" becomes
// "Bass A" and "Bass" becomes "Bass 2". There is no carry, so "Take 19" becomes "Take 1A". A name
// of more than 44 characters that does not end in a digit stays as it is.
void ApplyDuplicateNameSuffix(char (&name)[48]) {
    // Ends the name first, so that strlen and strcat stay inside the array even if no terminator
    // was stored.
    name[kNameSize - 1] = '\0';
    const size_t length = std::strlen(name);
    // An empty name has no last character; index 0 keeps the reference inside the array, and the
    // length tests below keep it from being used.
    char& last = name[length > 0 ? length - 1 : 0];
    if (length > 0 && last >= '0' && last <= '8')
        ++last;
    else if (length > 0 && last == '9')
        last = 'A';
    else if (length <= kMaxNameForSuffix)
        std::strcat(name, " 2");
}

// ----- the slot lists -----

namespace {

// Declared ahead because a list points to its family, while the family's functions take lists.
struct SlotFamily;

// One list of slots and whose it is.
struct SlotList {
    // The table that drives the edits; its owner value tells which of the next two fields mean
    // something.
    const SlotFamily* family;
    InstanceModel* instance; // the programs', chains' or variations' instance; nullptr: the meta-chains
    int chain;               // the variations' chain
};

std::string Prefix(const SlotList& list) {
    // Needs an instance, so the functions of the meta-chain table must not call it.
    return InstancePrefix(*list.instance);
}

// Where a list lives: in an instance, in a chain of an instance (its slot -1 the chain's own
// settings, which are copied from and to but never deleted), or in the global records.
enum class SlotOwner { kInstance, kChain, kGlobal };

// What the edits need of one kind of list, and what they say. A refusal text of nullptr refuses
// without a text; the status texts count from 1.
struct SlotFamily {
    struct Shape {
        ClipboardKind kind;          // what a copy of a slot records
        // A pointer to member lets the generic edits read and write the slot number as clip.*item
        // without knowing the kind.
        int8_t EditClipboard::*item; // the clipboard's number of the slot
        SlotOwner owner;
        int last; // the last slot; the first is 0, or -1 in a chain
    } shape;

    // Copy.
    const char* noSlotToCopy;
    // Runs after the copy is recorded, with a slot that was already checked.
    void (*copying)(const SlotList& list, int slot);
    // Paste, and a slot copied within the list.
    const char* nothingCopied;
    const char* noSlotToPaste;
    // Takes two lists because a paste may cross instances or chains; duplicate, delete and clone
    // pass the same list twice.
    void (*copy)(const SlotList& to, int slot, const SlotList& from, int fromSlot);
    // Pasted or inserted slots shown; nullptr: the list's refresh after every change.
    void (*refreshSlots)(const SlotList& list, int first, int last);
    void (*pasted)(const SlotList& from, int fromSlot, const SlotList& to, int slot);
    // Duplicate, and the insert of a fresh slot.
    const char* noSlotToDuplicate;
    const char* lastToDuplicate;
    // Gets flags 0 from DuplicateSlot, which refreshes and reports itself, and both flags when the
    // insert is the command.
    void (*insert)(const SlotList& list, int slot, int flags);
    void (*nameDuplicate)(const SlotList& list, int slot); // nullptr: the copy keeps its name
    // Gets the original's slot; the copy is one place further.
    void (*duplicated)(const SlotList& list, int slot);
    // Delete, and the initialise of one slot.
    const char* noSlotToDelete;
    // References to a slot follow it when it moves, and are cleared (-1) when it goes; nullptr: none.
    void (*renumber)(const SlotList& list, int from, int to);
    // Delete and initialise-all pass flags 0 and do the refresh and the text once at the end.
    void (*initialize)(const SlotList& list, int slot, int flags);
    // Decides whether a delete touches the clipboard's number at all.
    bool (*holds)(const SlotList& list); // the clipboard holds a slot of the list (or of one in it)
    void (*deleted)(const SlotList& list, int slot);
    // Clone; nullptr: the list has none.
    const char* lastToClone;
    // Returns a count, which is also the first slot left alone: with 5 in use, slots up to 4 are
    // filled.
    int (*inUse)(const SlotList& list); // the slots a clone fills; nullptr: all
    // `end` is one past the last filled slot, which makes it that slot's number counted from 1, so
    // the texts print it without adding 1.
    void (*cloned)(const SlotList& list, int slot, int end);
    // Initialise all; nullptr: the list has none.
    void (*initializedAll)(const SlotList& list);
};

// Programs have no texts for a slot out of range, so those edits end silently. This is the one
// table with a refresh for a range of slots and a new name for duplicates. It has no
// initialise-all.
const SlotFamily kPrograms{
    .shape = {kClipProgram, &EditClipboard::program, SlotOwner::kInstance, kLastProgram},
    .noSlotToCopy = nullptr,
    .copying = [](const SlotList& l,
                  int p) { ShowTimedStatus("Copying Program %sP%03d ...", Prefix(l).c_str(), p + 1); },
    .nothingCopied = "Can't paste, no program was copied",
    .noSlotToPaste = nullptr,
    .copy = [](const SlotList& to, int slot, const SlotList& from,
               int fromSlot) { Program_Copy(*to.instance, slot, fromSlot, *from.instance); },
    .refreshSlots = [](const SlotList& l, int first,
                       int last) { RefreshChangedPrograms(*l.instance, first, last); },
    .pasted =
        [](const SlotList& from, int fromSlot, const SlotList& to, int p) {
            ShowTimedStatus("Copied Program %sP%03d -> %sP%03d", Prefix(from).c_str(), fromSlot + 1,
                            Prefix(to).c_str(), p + 1);
        },
    .noSlotToDuplicate = nullptr,
    .lastToDuplicate =
        "Can't duplicate, since it is the last Program\r\n(no space to place duplicated Program)",
    .insert = [](const SlotList& l, int p, int flags) { Program_InsertInitial(*l.instance, p, flags); },
    .nameDuplicate = [](const SlotList& l, int p) { ApplyDuplicateNameSuffix(l.instance->programNames[p]); },
    .duplicated =
        [](const SlotList& l, int p) {
            // Duplicating slot 4 reports P005 -> P006.
            ShowTimedStatus("Duplicated Program %sP%03d -> %sP%03d", Prefix(l).c_str(), p + 1,
                            Prefix(l).c_str(), p + 2);
        },
    .noSlotToDelete = nullptr,
    .renumber = [](const SlotList& l, int from, int to) { ProgramRefs_Renumber(*l.instance, from, to); },
    .initialize = [](const SlotList& l, int p, int flags) { Program_Initialize(*l.instance, p, 0, flags); },
    .holds = [](const SlotList& l) { return Clipboard_HoldsProgramOf(*l.instance); },
    .deleted = [](const SlotList& l,
                  int p) { ShowTimedStatus("Program %sP%03d was deleted", Prefix(l).c_str(), p + 1); },
    .lastToClone = "This is the last program,\r\nno more space to clone",
    .inUse = nullptr,
    .cloned =
        [](const SlotList& l, int p, int end) {
            ShowTimedStatus("Program %sP%03d was copied to P%03d .. P%03d", Prefix(l).c_str(), p + 1, p + 2,
                            end);
        },
    .initializedAll = nullptr,
};

// Meta-chain entries of the instance's column follow its chains.
void RenumberChainEntries(const SlotList& list, int from, int to) {
    // Rows are meta-chains and columns are instances, so other instances' entries stay untouched.
    // Program entries are -2 and below and cannot equal a chain number, so they stay too.
    const int column = list.instance->instanceNumber;
    for (auto& row : MetaChains().entries)
        if (row[column] == from) row[column] = static_cast<int8_t>(to);
}

// A delete takes the meta-chain entries along through RenumberChainEntries. A clone stops at
// ChainCount(), so chains beyond the count keep their content.
const SlotFamily kChains{
    .shape = {kClipChain, &EditClipboard::chain, SlotOwner::kInstance, kLastChain},
    .noSlotToCopy = "Can't copy, no chain selected",
    .copying = [](const SlotList& l,
                  int c) { ShowTimedStatus("Copying Chain %sC%02d ...", Prefix(l).c_str(), c + 1); },
    .nothingCopied = "Can't paste, no chain was copied",
    .noSlotToPaste = "Can't paste, no chain selected",
    .copy = [](const SlotList& to, int slot, const SlotList& from,
               int fromSlot) { Chain_Copy(*to.instance, slot, fromSlot, *from.instance); },
    .refreshSlots = nullptr,
    .pasted =
        [](const SlotList& from, int fromSlot, const SlotList& to, int c) {
            ShowTimedStatus("Copied Chain %sC%02d -> %sC%02d", Prefix(from).c_str(), fromSlot + 1,
                            Prefix(to).c_str(), c + 1);
        },
    .noSlotToDuplicate = "Can't duplicate, no chain selected",
    .lastToDuplicate = "Can't duplicate, since it is the last Chain\r\n(no space to place duplicated Chain)",
    .insert = [](const SlotList& l, int c, int flags) { Chain_InsertEmpty(*l.instance, c, flags); },
    .nameDuplicate = nullptr,
    .duplicated =
        [](const SlotList& l, int c) {
            ShowTimedStatus("Duplicated Chain %sC%02d -> %sC%02d", Prefix(l).c_str(), c + 1,
                            Prefix(l).c_str(), c + 2);
        },
    .noSlotToDelete = "Can't delete, no chain selected",
    .renumber = RenumberChainEntries,
    .initialize = [](const SlotList& l, int c, int flags) { Chain_Initialize(*l.instance, c, flags); },
    .holds = [](const SlotList& l) { return Clipboard_HoldsChainOf(*l.instance); },
    .deleted = [](const SlotList& l,
                  int c) { ShowTimedStatus("Deleted Chain at %sC%02d", Prefix(l).c_str(), c + 1); },
    .lastToClone = "This is the last chain, no more slots to clone",
    .inUse = [](const SlotList& l) { return l.instance->ChainCount(); },
    .cloned = [](const SlotList&, int c,
                 int end) { ShowTimedStatus("Chain %i cloned to chains %i .. %i", c + 1, c + 2, end); },
    .initializedAll =
        [](const SlotList& l) {
            const std::string forInstance = " for instance " + Prefix(l);
            ShowTimedStatus("All chains%s were initialized", forInstance.c_str());
        },
};

// The one table whose lists live in a chain: slot -1 passes HasSlot and stands for the chain's own
// settings, and a slot is identified only together with l.chain. Copies from or to slot -1 leave
// conditions alone, since ChainVar_Copy then moves the settings only.
const SlotFamily kVariations{
    .shape = {kClipVariation, &EditClipboard::variation, SlotOwner::kChain, kLastVariation},
    .noSlotToCopy = "Can't copy, no chain selected",
    .copying =
        [](const SlotList& l, int v) {
            ShowTimedStatus("Copying ChainVar %sC%02d:V%s ...", Prefix(l).c_str(), l.chain + 1,
                            VariationText(v, "---").c_str());
        },
    .nothingCopied = "Can't paste, no chain variation was copied",
    .noSlotToPaste = nullptr,
    .copy =
        [](const SlotList& to, int slot, const SlotList& from, int fromSlot) {
            ChainVar_Copy(*to.instance, to.chain, slot, from.chain, fromSlot, *from.instance);
        },
    .refreshSlots = nullptr,
    .pasted =
        [](const SlotList& from, int fromSlot, const SlotList& to, int v) {
            ShowTimedStatus("Copied to ChainVar %sC%02d:V%s -> %sC%02d:V%s", Prefix(from).c_str(),
                            from.chain + 1, VariationText(fromSlot, "def").c_str(), Prefix(to).c_str(),
                            to.chain + 1, VariationText(v, "def").c_str());
        },
    .noSlotToDuplicate = "Can't paste, no chain selected",
    .lastToDuplicate =
        "Can't duplicate, since it is the last ChainVar\r\n(no space to place duplicated ChainVar)",
    .insert = [](const SlotList& l, int v,
                 int flags) { ChainVar_InsertEmpty(*l.instance, l.chain, v, flags); },
    .nameDuplicate = nullptr,
    .duplicated =
        [](const SlotList& l, int v) {
            ShowTimedStatus("Duplicated Chain variaion %sC%02d:%s -> %sC%02d:V%d", Prefix(l).c_str(),
                            l.chain + 1, VariationText(v, "def").c_str(), Prefix(l).c_str(), l.chain + 1,
                            v + 2);
        },
    .noSlotToDelete = "Can't delete, no chain variation selected",
    .renumber = nullptr,
    .initialize = [](const SlotList& l, int v,
                     int flags) { ChainVar_Initialize(*l.instance, l.chain, v, flags); },
    .holds =
        [](const SlotList& l) {
            // The variation number alone is ambiguous: variation 1 copied from chain 4 must not
            // follow a delete in chain 7.
            return Clipboard_HoldsVariationOf(*l.instance) && Clipboard().chain == l.chain;
        },
    .deleted =
        [](const SlotList& l, int v) {
            ShowTimedStatus("Deleted ChainVar at %sC%02d:V%d", Prefix(l).c_str(), l.chain + 1, v + 1);
        },
    .lastToClone = "This is the last chain variation,\r\nno more space to clone",
    .inUse = nullptr,
    .cloned =
        [](const SlotList&, int v, int end) {
            ShowTimedStatus("Chain variation %i cloned to variations %i .. %i", v + 1, v + 2, end);
        },
    .initializedAll =
        [](const SlotList& l) {
            ShowTimedStatus("Chain variations for Chain %sC%02d were initialized", Prefix(l).c_str(),
                            l.chain + 1);
        },
};

// The functions ignore their SlotList, as its instance is nullptr here. There is no clone, so
// CloneSlot returns without a text.
const SlotFamily kMetaChains{
    .shape = {kClipMetaChain, &EditClipboard::metaChain, SlotOwner::kGlobal, kLastMetaChain},
    .noSlotToCopy = "Can't copy, no meta-chain selected",
    .copying = [](const SlotList&, int m) { ShowTimedStatus("Copying meta-chain %d ...", m + 1); },
    .nothingCopied = "Can't paste, no meta-chain was copied",
    .noSlotToPaste = "Can't paste, no meta-chain selected",
    .copy = [](const SlotList&, int slot, const SlotList&, int fromSlot) { CopyMetaChain(slot, fromSlot); },
    .refreshSlots = nullptr,
    .pasted =
        [](const SlotList&, int fromSlot, const SlotList&, int m) {
            ShowTimedStatus("Pasted to meta-chain %d from meta-chain %d", m + 1, fromSlot + 1);
        },
    .noSlotToDuplicate = "Can't paste, no meta-chain selected",
    .lastToDuplicate =
        "Can't duplicate, since it is the last MetaChain\r\n(no space to place duplicated MetaChain)",
    .insert = [](const SlotList&, int m, int flags) { MetaChain_InsertInitial(m, flags); },
    .nameDuplicate = nullptr,
    .duplicated = [](const SlotList&,
                     int m) { ShowTimedStatus("Duplicated MetaChain %d -> %d", m + 1, m + 2); },
    .noSlotToDelete = "Can't delete, no meta-chain selected",
    .renumber = nullptr,
    .initialize = [](const SlotList&, int m, int flags) { MetaChain_Initialize(m, flags); },
    .holds = [](const SlotList&) { return Clipboard_HoldsMetaChain(); },
    .deleted = [](const SlotList&, int m) { ShowTimedStatus("Meta-chain i%d was deleted", m + 1); },
    .lastToClone = nullptr,
    .inUse = nullptr,
    .cloned = nullptr,
    .initializedAll = [](const SlotList&) { ShowTimedStatus("All meta-chains were initialized"); },
};

// By SlotListKind.
const SlotFamily* const kFamilies[kSlotListKindCount] = {&kPrograms, &kChains, &kVariations, &kMetaChains};

// ----- the edits of a slot list -----

// Shows a refusal's text, where it has one.
void Refuse(const char* text) {
    // Passed as an argument and not as the format, so a percent sign in a text would be printed as
    // it stands.
    if (text) ShowTimedStatus("%s", text);
}

// The list of an address; none when it names no instance of the eight.
std::optional<SlotList> FindList(const SlotAddress& at) {
    // The index is not checked here; SlotEdit_Run has to test the list number first.
    const SlotFamily* family = kFamilies[at.list];
    // Global lists ignore the instance number of the address, so any value will do there.
    if (family->shape.owner == SlotOwner::kGlobal) return SlotList{family, nullptr, -1};
    InstanceModel* instance = GetInstance(at.instance);
    if (!instance) return std::nullopt;
    // The chain number is taken over unchecked. ListExists tests it later, so that each edit can
    // refuse with its own text.
    return SlotList{family, instance, at.chain};
}

// A list in a chain exists in the chains 0..15 only.
bool ListExists(const SlotList& list) {
    return list.family->shape.owner != SlotOwner::kChain || IsChainNumber(list.chain);
}

// A slot from 0 (from -1 in a chain) to the last, of a list that exists.
bool HasSlot(const SlotList& list, int slot) {
    // With three variations this accepts -1 to 2, with sixteen chains 0 to 15.
    const int first = list.family->shape.owner == SlotOwner::kChain ? -1 : 0;
    return ListExists(list) && slot >= first && slot <= list.family->shape.last;
}

// The list of the copied item, when the clipboard holds one of the family.
std::optional<SlotList> CopiedList(const SlotFamily& family) {
    const EditClipboard& clip = Clipboard();
    if (clip.kind != family.shape.kind) return std::nullopt;
    const bool global = family.shape.owner == SlotOwner::kGlobal;
    // clip.chain matters for variations only; ListExists skips it for the other lists, so a number
    // left from an earlier copy has no effect.
    const SlotList from{&family, global ? nullptr : Clipboard_Source(), clip.chain};
    // A stored number out of range is treated as nothing copied, which lets PasteSlot use the
    // number without another test.
    if ((!global && !from.instance) || !HasSlot(from, clip.*family.shape.item)) return std::nullopt;
    return from;
}

// The program view of the list's instance, or the meta-chain controls.
void RefreshList(const SlotList& list) {
    if (list.instance)
        Editor().RefreshProgramView(list.instance->instanceNumber);
    else
        RefreshMetaChainControls();
}

void RefreshSlots(const SlotList& list, int first, int last) {
    // Only a family with its own refresh uses the range; the others redraw the whole list.
    if (list.family->refreshSlots)
        list.family->refreshSlots(list, first, last);
    else
        RefreshList(list);
}

void CopySlot(const SlotList& list, int slot) {
    const SlotFamily& f = *list.family;
    if (!HasSlot(list, slot)) return Refuse(f.noSlotToCopy);
    // Recording a meta-chain leaves the source of an earlier copy in place, and CopiedList does
    // not read it for global lists.
    EditClipboard& clip =
        list.instance ? Clipboard_Record(f.shape.kind, *list.instance) : Clipboard_RecordGlobal(f.shape.kind);
    // A variation needs both numbers. For a chain, the next step writes this same field through
    // `item`.
    if (f.shape.owner == SlotOwner::kChain) clip.chain = static_cast<int8_t>(list.chain);
    // HasSlot has limited the slot to the list, so it fits the signed byte.
    clip.*f.shape.item = static_cast<int8_t>(slot);
    f.copying(list, slot);
}

// Reads the copied item as it is now.
void PasteSlot(const SlotList& to, int slot) {
    const SlotFamily& f = *to.family;
    const std::optional<SlotList> from = CopiedList(f);
    // The clipboard is tested before the target, so when both are unusable the user reads that
    // nothing was copied.
    if (!from) return Refuse(f.nothingCopied);
    if (!HasSlot(to, slot)) return Refuse(f.noSlotToPaste);
    const int fromSlot = Clipboard().*f.shape.item;
    f.copy(to, slot, *from, fromSlot);
    RefreshSlots(to, slot, slot);
    f.pasted(*from, fromSlot, to, slot);
}

// A fresh slot after the slot takes its copy; the last slot falls off.
void DuplicateSlot(const SlotList& list, int slot) {
    const SlotFamily& f = *list.family;
    if (!HasSlot(list, slot)) return Refuse(f.noSlotToDuplicate);
    // The last slot has no place after it, so the insert below would be asked for a slot outside
    // the list.
    if (slot == f.shape.last) return Refuse(f.lastToDuplicate);
    // The original lies before the insert place and does not move, so it can still be read at
    // `slot`. Duplicating chain 4 moves 5 to 14 up to 6 to 15 and then copies 4 into 5. From slot
    // -1, the new variation 0 gets the chain's settings and keeps its fresh conditions.
    f.insert(list, slot + 1, 0);
    f.copy(list, slot + 1, list, slot);
    // Has to follow the copy, because the suffix is derived from the copied name.
    if (f.nameDuplicate) f.nameDuplicate(list, slot + 1);
    // Each slot from the copy to the last has new content after the shift.
    RefreshSlots(list, slot + 1, f.shape.last);
    f.duplicated(list, slot);
}

// The following slots move down with their references, the last is initialised, and a copied
// item follows its slot.
void DeleteSlot(const SlotList& list, int slot) {
    const SlotFamily& f = *list.family;
    // HasSlot accepts -1 for variations, so the chain's own settings need the extra test.
    if (!HasSlot(list, slot) || slot < 0) return Refuse(f.noSlotToDelete);
    // References to the deleted slot are cleared before the shift; afterwards its number already
    // belongs to the slot that moved in.
    if (f.renumber) f.renumber(list, slot, -1);
    // Goes upwards so that each slot is read before it is overwritten and each reference moves
    // once. Deleting chain 2 turns references 3 into 2 and then 4 into 3; downwards, a reference
    // to 4 would become 3 and then 2.
    for (int i = slot; i < f.shape.last; ++i) {
        f.copy(list, i, list, i + 1);
        if (f.renumber) f.renumber(list, i + 1, i);
    }
    // After the shift the last slot still holds content that now also sits one place lower. When
    // the last slot itself is deleted, the loop does nothing and this step alone clears it.
    f.initialize(list, f.shape.last, 0);
    Clipboard_FollowDelete(f.holds(list), f.shape.item, slot);
    RefreshList(list);
    f.deleted(list, slot);
}

// The slot is copied into every slot in use after it.
void CloneSlot(const SlotList& list, int slot) {
    const SlotFamily& f = *list.family;
    if (!f.cloned || !HasSlot(list, slot)) return;
    // One past the last slot to fill. For variations it is 3: cloning variation 0 fills 1 and 2,
    // reported as 2 .. 3.
    const int end = f.inUse ? f.inUse(list) : f.shape.last + 1;
    // Also refuses a slot beyond those in use: with 5 chains in use, chains from 4 upwards have
    // nothing after them to fill.
    if (slot >= end - 1) return Refuse(f.lastToClone);
    // The targets start after the slot, so the source stays unchanged throughout the loop.
    for (int i = slot + 1; i < end; ++i) f.copy(list, i, list, slot);
    f.cloned(list, slot, end);
}

void InitializeAllSlots(const SlotList& list) {
    const SlotFamily& f = *list.family;
    // A list without this command, or a chain number out of range, ends without a text.
    if (!f.initializedAll || !ListExists(list)) return;
    // Starts at 0, so the settings a chain holds as slot -1 are kept.
    for (int i = 0; i <= f.shape.last; ++i) f.initialize(list, i, 0);
    RefreshList(list);
    // Emptied whatever it holds, even an item of another list or instance.
    Clipboard_Empty();
    f.initializedAll(list);
}

// The insert and the initialise of one slot, as the menus and the unit run them.
constexpr int kSlotOperationFlags = kChangeRefresh | kChangeStatus;

} // namespace

// All slot commands enter here. An unknown list number or instance ends silently; slot and chain
// numbers are left to the edits, which may have a text for them.
void SlotEdit_Run(SlotEdit edit, const SlotAddress& at) {
    // Guards the table lookup in FindList.
    if (at.list < 0 || at.list >= kSlotListKindCount) return;
    const std::optional<SlotList> list = FindList(at);
    if (!list) return;
    const int slot = at.slot;
    switch (edit) {
    case kSlotCopy: return CopySlot(*list, slot);
    case kSlotPaste: return PasteSlot(*list, slot);
    case kSlotDuplicate: return DuplicateSlot(*list, slot);
    // Insert and initialise go straight to the family's function, which gets the flags to refresh
    // and report on its own.
    case kSlotInsert: return list->family->insert(*list, slot, kSlotOperationFlags);
    case kSlotDelete: return DeleteSlot(*list, slot);
    case kSlotInitialize: return list->family->initialize(*list, slot, kSlotOperationFlags);
    case kSlotInitializeAll: return InitializeAllSlots(*list);
    case kSlotClone: return CloneSlot(*list, slot);
    case kSlotEditCount: break;
    }
}

// ----- programs, chains, chain variations, meta-chains -----

void Program_CopyCmd(int program, int instance) {
    // The -1 only fills the chain field, which ListExists does not test for programs.
    SlotEdit_Run(kSlotCopy, {kProgramSlots, instance, -1, program});
}

void Program_PasteCmd(int program, int instance) {
    SlotEdit_Run(kSlotPaste, {kProgramSlots, instance, -1, program});
}

void Program_DuplicateCmd(int program, int instance) {
    SlotEdit_Run(kSlotDuplicate, {kProgramSlots, instance, -1, program});
}

void Program_DeleteCmd(int program, int instance) {
    SlotEdit_Run(kSlotDelete, {kProgramSlots, instance, -1, program});
}

// Overwrites all programs after this one, as the program table sets no limit of slots in use.
void Program_CloneCmd(int program, int instance) {
    SlotEdit_Run(kSlotClone, {kProgramSlots, instance, -1, program});
}

void Chain_CopyCmd(int chain, int instance) {
    SlotEdit_Run(kSlotCopy, {kChainSlots, instance, -1, chain});
}

void Chain_PasteCmd(int chain, int instance) {
    SlotEdit_Run(kSlotPaste, {kChainSlots, instance, -1, chain});
}

void Chain_DuplicateCmd(int chain, int instance) {
    SlotEdit_Run(kSlotDuplicate, {kChainSlots, instance, -1, chain});
}

void Chain_DeleteCmd(int chain, int instance) {
    SlotEdit_Run(kSlotDelete, {kChainSlots, instance, -1, chain});
}

// Overwrites the following chains only as far as they are in use.
void Chain_CloneCmd(int chain, int instance) {
    SlotEdit_Run(kSlotClone, {kChainSlots, instance, -1, chain});
}

void Chain_InitializeAllCmd(int instance) {
    // The slot is left out because InitializeAllSlots runs through the whole list.
    SlotEdit_Run(kSlotInitializeAll, {kChainSlots, instance});
}

void ChainVar_CopyCmd(int chain, int variation, int instance) {
    // The address wants list, instance, chain, slot, while the arguments come as chain, variation,
    // instance; all are plain ints, so a mix-up would compile.
    SlotEdit_Run(kSlotCopy, {kVariationSlots, instance, chain, variation});
}

void ChainVar_PasteCmd(int chain, int variation, int instance) {
    SlotEdit_Run(kSlotPaste, {kVariationSlots, instance, chain, variation});
}

void ChainVar_DuplicateCmd(int chain, int variation, int instance) {
    SlotEdit_Run(kSlotDuplicate, {kVariationSlots, instance, chain, variation});
}

void ChainVar_DeleteCmd(int chain, int variation, int instance) {
    SlotEdit_Run(kSlotDelete, {kVariationSlots, instance, chain, variation});
}

void ChainVar_CloneCmd(int chain, int variation, int instance) {
    SlotEdit_Run(kSlotClone, {kVariationSlots, instance, chain, variation});
}

void ChainVar_InitializeAllCmd(int chain, int instance) {
    SlotEdit_Run(kSlotInitializeAll, {kVariationSlots, instance, chain});
}

void MetaChain_CopyCmd(int metaChain) {
    // The instance 0 is not looked up, since FindList returns early for global lists.
    SlotEdit_Run(kSlotCopy, {kMetaChainSlots, 0, -1, metaChain});
}

void MetaChain_PasteCmd(int metaChain) {
    SlotEdit_Run(kSlotPaste, {kMetaChainSlots, 0, -1, metaChain});
}

void MetaChain_DuplicateCmd(int metaChain) {
    SlotEdit_Run(kSlotDuplicate, {kMetaChainSlots, 0, -1, metaChain});
}

void MetaChain_DeleteCmd(int metaChain) {
    SlotEdit_Run(kSlotDelete, {kMetaChainSlots, 0, -1, metaChain});
}

void MetaChain_InitializeAllCmd() {
    SlotEdit_Run(kSlotInitializeAll, {kMetaChainSlots});
}

// ----- drum notes -----

void DrumNotes_CopyCmd(int program, int instance, int drumLane, bool allLanes) {
    InstanceModel* source = GetInstance(instance);
    if (!source || !IsProgramNumber(program)) return;
    // A lane number out of range means all lanes and is not an error; the record holds -1 for it.
    const bool all = allLanes || !IsLaneNumber(drumLane);
    // Recorded only after the checks, so a rejected call keeps the earlier copy.
    EditClipboard& clip = Clipboard_Record(kClipDrumNotes, *source);
    clip.program = static_cast<int8_t>(program);
    clip.drumLane = static_cast<int8_t>(all ? -1 : drumLane);
    const std::string prefix = InstancePrefix(*source);
    if (all)
        ShowTimedStatus("Copying drum notes from %sP%03d ...", prefix.c_str(), program + 1);
    else
        ShowTimedStatus("Copying drum notes from %sP%03d / %s ...", prefix.c_str(), program + 1,
                        ValueListText(kListDrumLaneName, drumLane));
}

// ----- pages -----

void Page_CopyCmd(int page, int program, int instance) {
    InstanceModel* source = GetInstance(instance);
    if (!source || !IsPageNumber(page) || !IsProgramNumber(program)) return;
    EditClipboard& clip = Clipboard_Record(kClipPage, *source);
    clip.program = static_cast<int8_t>(program);
    clip.page = static_cast<int8_t>(page);
    RefreshHeaderIfCurrent(*source);
    ShowTimedStatus("Copying Page %d from i%d:P%02d ...", page + 1, instance + 1, program + 1);
}

void Page_PasteCmd(int page, int program, int instance) {
    InstanceModel* destination = GetInstance(instance);
    if (!destination || !IsPageNumber(page) || !IsProgramNumber(program)) return;
    const InstanceModel* source = CopiedSource(kClipPage);
    const EditClipboard& clip = Clipboard();
    // The stored numbers index the source's lanes below, so they are checked again here.
    if (!source || !IsPageNumber(clip.page) || !IsProgramNumber(clip.program)) {
        ShowTimedStatus("Can't paste, no page was copied");
        return;
    }
    const StepLanes& from = source->lanes[clip.program];
    StepLanes& to = destination->lanes[program];
    // Pasting page 1 onto page 3 copies steps 16 to 31 of each lane to steps 48 to 63. Source and
    // target may be the same page, which memmove allows.
    for (int lane = 0; lane < kLaneCount; ++lane)
        std::memmove(to.lane[lane] + kStepsPerPage * page, from.lane[lane] + kStepsPerPage * clip.page,
                     kStepsPerPage);
    RefreshChangedSteps(*destination, program, kAllLanes);
    ShowTimedStatus("Pasted from Page %d / i%d:P%03d", clip.page + 1, source->instanceNumber + 1,
                    clip.program + 1);
}

void Page_InitializeCmd(int page, int program, int instance) {
    InstanceModel* record = GetInstance(instance);
    if (!record || !IsPageNumber(page) || !IsProgramNumber(program)) return;
    {
        // The braces end the context's life before the steps are refreshed; it has to exist while
        // the rows are read and written.
        ProgramRowContext context(*record, program);
        for (int lane = 0; lane < kLaneCount; ++lane) {
            for (int step = kStepsPerPage * page; step < kStepsPerPage * (page + 1); ++step) {
                // Step parameters run lane after lane: lane 2, step 20 is kFirstLaneParam + 2 *
                // kStepCount + 20.
                const int index = kFirstLaneParam + kStepCount * lane + step;
                // Each step gets the default of its own parameter row, so lanes may differ in what
                // they are reset to.
                SetParamValue(*record, index, program, GetParamDef(*record, index).def, true);
            }
        }
    }
    RefreshChangedSteps(*record, program, kAllLanes);
    ShowTimedStatus("Page %d of i%d:P%03d was initialized", page + 1, instance + 1, program + 1);
}
