#include "model/EditOps.h"

// Sections: helpers; programs; chains; chain variations; drum notes; meta-chains; pages.

#include <algorithm>
#include <cstring>
#include <string>

#include "model/Chains.h"
#include "model/EditClipboard.h"
#include "model/EditorHooks.h"
#include "model/GlobalState.h"
#include "model/OpsSupport.h"
#include "model/ParamAccess.h"
#include "model/ParamInfo.h"
#include "model/ParamTable.h"
#include "model/ProgramOps.h"

namespace {
constexpr int kLastProgram = kProgramCount - 1;
constexpr int kLastChain = kChainCount - 1;
constexpr int kLastVariation = kVariationCount - 1;
constexpr int kLastMetaChain = kMetaChainCount - 1;
constexpr int kStepsPerPage = 16;
constexpr int kMaxNameForSuffix = 44;

bool IsVariationOrChain(int variation) {
    return variation >= -1 && variation <= kLastVariation;
}

// "%i" of variation + 1, or `none` for the chain's own settings.
std::string VariationText(int variation, const char* none) {
    return variation < 0 ? none : std::to_string(variation + 1);
}

void RefreshHeaderIfCurrent(const InstanceModel& instance) {
    if (IsCurrentInstance(instance)) Editor().RefreshProgramHeader(false);
}

void RefreshProgramView(const InstanceModel& instance) {
    Editor().RefreshProgramView(instance.instanceNumber);
}

// The clipboard's source and item, when its kind is `kind` and its numbers are usable.
InstanceModel* CopiedSource(ClipboardKind kind) {
    return Clipboard().kind == kind ? Clipboard_Source() : nullptr;
}

void CopyMetaChain(int destination, int source) {
    std::memmove(MetaChains().entries[destination], MetaChains().entries[source], kInstanceCount);
    CopyName(MetaChainNameTable().names[destination], MetaChainNameTable().names[source]);
}
} // namespace

void ApplyDuplicateNameSuffix(char (&name)[48]) {
    name[kNameSize - 1] = '\0';
    const size_t length = std::strlen(name);
    char& last = name[length > 0 ? length - 1 : 0];
    if (length > 0 && last >= '0' && last <= '8')
        ++last;
    else if (length > 0 && last == '9')
        last = 'A';
    else if (length <= kMaxNameForSuffix)
        std::strcat(name, " 2");
}

// ----- programs -----

void Program_CopyCmd(int program, int instance) {
    InstanceModel* source = GetInstance(instance);
    if (!source || !IsProgramNumber(program)) return;
    Clipboard_Record(kClipProgram, *source).program = static_cast<int8_t>(program);
    ShowTimedStatus("Copying Program %sP%03d ...", InstancePrefix(*source).c_str(), program + 1);
}

void Program_PasteCmd(int program, int instance) {
    InstanceModel* destination = GetInstance(instance);
    if (!destination || !IsProgramNumber(program)) return;
    const InstanceModel* source = CopiedSource(kClipProgram);
    const int copied = Clipboard().program;
    if (!source || !IsProgramNumber(copied)) {
        ShowTimedStatus("Can't paste, no program was copied");
        return;
    }
    Program_Copy(*destination, program, copied, *source);
    RefreshChangedProgram(*destination, program);
    ShowTimedStatus("Copied Program %sP%03d -> %sP%03d", InstancePrefix(*source).c_str(), copied + 1,
                    InstancePrefix(*destination).c_str(), program + 1);
}

void Program_DuplicateCmd(int program, int instance) {
    InstanceModel* record = GetInstance(instance);
    if (!record || !IsProgramNumber(program)) return;
    if (program == kLastProgram) {
        ShowTimedStatus(
            "Can't duplicate, since it is the last Program\r\n(no space to place duplicated Program)");
        return;
    }
    Program_InsertInitial(*record, program + 1, 0);
    Program_Copy(*record, program + 1, program, *record);
    ApplyDuplicateNameSuffix(record->programNames[program + 1]);
    // The programs after it moved up; the one shown is among them when it lies after it.
    if (record->currentProgram > program)
        RefreshChangedProgram(*record, record->currentProgram);
    else
        RefreshHeaderIfCurrent(*record);
    const std::string prefix = InstancePrefix(*record);
    ShowTimedStatus("Duplicated Program %sP%03d -> %sP%03d", prefix.c_str(), program + 1, prefix.c_str(),
                    program + 2);
}

void Program_DeleteCmd(int program, int instance) {
    InstanceModel* record = GetInstance(instance);
    if (!record || !IsProgramNumber(program)) return;
    for (int i = program; i <= kLastProgram; ++i) {
        ProgramRefs_Renumber(*record, i, i == program ? -1 : i - 1);
        if (i < kLastProgram) Program_Copy(*record, i, i + 1, *record);
    }
    Program_Initialize(*record, kLastProgram, 0, 0);
    Clipboard_FollowDelete(Clipboard_HoldsProgramOf(*record), &EditClipboard::program, program);
    RefreshProgramView(*record);
    ShowTimedStatus("Program %sP%03d was deleted", InstancePrefix(*record).c_str(), program + 1);
}

void Program_CloneCmd(int program, int instance) {
    InstanceModel* record = GetInstance(instance);
    if (!record || !IsProgramNumber(program)) return;
    if (program == kLastProgram) {
        ShowTimedStatus("This is the last program,\r\nno more space to clone");
        return;
    }
    for (int i = program + 1; i <= kLastProgram; ++i) Program_Copy(*record, i, program, *record);
    ShowTimedStatus("Program %sP%03d was copied to P%03d .. P%03d", InstancePrefix(*record).c_str(),
                    program + 1, program + 2, kProgramCount);
}

// ----- chains -----

void Chain_CopyCmd(int chain, int instance) {
    InstanceModel* source = GetInstance(instance);
    if (!source) return;
    if (!IsChainNumber(chain)) {
        ShowTimedStatus("Can't copy, no chain selected");
        return;
    }
    Clipboard_Record(kClipChain, *source).chain = static_cast<int8_t>(chain);
    ShowTimedStatus("Copying Chain %sC%02d ...", InstancePrefix(*source).c_str(), chain + 1);
}

void Chain_PasteCmd(int chain, int instance) {
    InstanceModel* destination = GetInstance(instance);
    if (!destination) return;
    const InstanceModel* source = CopiedSource(kClipChain);
    const int copied = Clipboard().chain;
    if (!source || !IsChainNumber(copied)) {
        ShowTimedStatus("Can't paste, no chain was copied");
        return;
    }
    if (!IsChainNumber(chain)) {
        ShowTimedStatus("Can't paste, no chain selected");
        return;
    }
    Chain_Copy(*destination, chain, copied, *source);
    RefreshProgramView(*destination);
    ShowTimedStatus("Copied Chain %sC%02d -> %sC%02d", InstancePrefix(*source).c_str(), copied + 1,
                    InstancePrefix(*destination).c_str(), chain + 1);
}

void Chain_DuplicateCmd(int chain, int instance) {
    InstanceModel* record = GetInstance(instance);
    if (!record) return;
    if (!IsChainNumber(chain)) {
        ShowTimedStatus("Can't duplicate, no chain selected");
        return;
    }
    if (chain == kLastChain) {
        ShowTimedStatus(
            "Can't duplicate, since it is the last Chain\r\n(no space to place duplicated Chain)");
        return;
    }
    Chain_InsertEmpty(*record, chain + 1, 0);
    Chain_Copy(*record, chain + 1, chain, *record);
    RefreshProgramView(*record);
    const std::string prefix = InstancePrefix(*record);
    ShowTimedStatus("Duplicated Chain %sC%02d -> %sC%02d", prefix.c_str(), chain + 1, prefix.c_str(),
                    chain + 2);
}

void Chain_DeleteCmd(int chain, int instance) {
    InstanceModel* record = GetInstance(instance);
    if (!record) return;
    if (!IsChainNumber(chain)) {
        ShowTimedStatus("Can't delete, no chain selected");
        return;
    }
    // Meta-chain entries of this instance follow their chains down.
    const int column = record->instanceNumber;
    auto& entries = MetaChains().entries;
    for (auto& row : entries)
        if (row[column] == chain) row[column] = -1;
    for (int i = chain; i < kLastChain; ++i) {
        record->chains[i] = record->chains[i + 1];
        for (auto& row : entries)
            if (row[column] == i + 1) row[column] = static_cast<int8_t>(i);
    }
    Chain_Initialize(*record, kLastChain, 0);
    Clipboard_FollowDelete(Clipboard_HoldsChainOf(*record), &EditClipboard::chain, chain);
    RefreshProgramView(*record);
    ShowTimedStatus("Deleted Chain at %sC%02d", InstancePrefix(*record).c_str(), chain + 1);
}

void Chain_CloneCmd(int chain, int instance) {
    InstanceModel* record = GetInstance(instance);
    if (!record || !IsChainNumber(chain)) return;
    const int count = record->ChainCount();
    if (chain >= count - 1) {
        ShowTimedStatus("This is the last chain, no more slots to clone");
        return;
    }
    for (int i = chain + 1; i < count; ++i) Chain_Copy(*record, i, chain, *record);
    ShowTimedStatus("Chain %i cloned to chains %i .. %i", chain + 1, chain + 2, count);
}

void Chain_InitializeAllCmd(int instance) {
    InstanceModel* record = GetInstance(instance);
    if (!record) return;
    for (int chain = 0; chain < kChainCount; ++chain) Chain_Initialize(*record, chain, 0);
    RefreshProgramView(*record);
    Clipboard_Empty();
    const std::string forInstance = " for instance " + InstancePrefix(*record);
    ShowTimedStatus("All chains%s were initialized", forInstance.c_str());
}

// ----- chain variations -----

void ChainVar_CopyCmd(int chain, int variation, int instance) {
    InstanceModel* source = GetInstance(instance);
    if (!source) return;
    if (!IsChainNumber(chain)) {
        ShowTimedStatus("Can't copy, no chain selected");
        return;
    }
    if (!IsVariationOrChain(variation)) return;
    EditClipboard& clip = Clipboard_Record(kClipVariation, *source);
    clip.chain = static_cast<int8_t>(chain);
    clip.variation = static_cast<int8_t>(variation);
    ShowTimedStatus("Copying ChainVar %sC%02d:V%s ...", InstancePrefix(*source).c_str(), chain + 1,
                    VariationText(variation, "---").c_str());
}

void ChainVar_PasteCmd(int chain, int variation, int instance) {
    InstanceModel* destination = GetInstance(instance);
    if (!destination) return;
    const InstanceModel* source = CopiedSource(kClipVariation);
    const EditClipboard& clip = Clipboard();
    if (!source || !IsChainNumber(clip.chain) || !IsVariationOrChain(clip.variation)) {
        ShowTimedStatus("Can't paste, no chain variation was copied");
        return;
    }
    if (!IsChainNumber(chain) || !IsVariationOrChain(variation)) return;
    ChainVar_Copy(*destination, chain, variation, clip.chain, clip.variation, *source);
    RefreshProgramView(*destination);
    ShowTimedStatus("Copied to ChainVar %sC%02d:V%s -> %sC%02d:V%s", InstancePrefix(*source).c_str(),
                    clip.chain + 1, VariationText(clip.variation, "def").c_str(),
                    InstancePrefix(*destination).c_str(), chain + 1, VariationText(variation, "def").c_str());
}

void ChainVar_DuplicateCmd(int chain, int variation, int instance) {
    InstanceModel* record = GetInstance(instance);
    if (!record) return;
    if (!IsChainNumber(chain)) {
        ShowTimedStatus("Can't paste, no chain selected");
        return;
    }
    if (variation == kLastVariation) {
        ShowTimedStatus(
            "Can't duplicate, since it is the last ChainVar\r\n(no space to place duplicated ChainVar)");
        return;
    }
    if (!IsVariationOrChain(variation)) return;
    if (variation == -1) {
        ChainVar_InsertEmpty(*record, chain, 0, 0);
        ChainVar_Copy(*record, chain, 0, chain, -1, *record);
    } else {
        ChainVar_InsertEmpty(*record, chain, variation + 1, 0);
        ChainVar_Copy(*record, chain, variation + 1, chain, variation, *record);
    }
    RefreshProgramView(*record);
    const std::string prefix = InstancePrefix(*record);
    ShowTimedStatus("Duplicated Chain variaion %sC%02d:%s -> %sC%02d:V%d", prefix.c_str(), chain + 1,
                    VariationText(variation, "def").c_str(), prefix.c_str(), chain + 1, variation + 2);
}

void ChainVar_DeleteCmd(int chain, int variation, int instance) {
    InstanceModel* record = GetInstance(instance);
    if (!record) return;
    if (!IsChainNumber(chain) || variation < 0 || variation > kLastVariation) {
        ShowTimedStatus("Can't delete, no chain variation selected");
        return;
    }
    ChainVariation* variations = record->chains[chain].variations;
    std::move(variations + variation + 1, variations + kVariationCount, variations + variation);
    ChainVar_Initialize(*record, chain, kLastVariation, 0);
    Clipboard_FollowDelete(Clipboard_HoldsVariationOf(*record) && Clipboard().chain == chain,
                           &EditClipboard::variation, variation);
    RefreshProgramView(*record);
    ShowTimedStatus("Deleted ChainVar at %sC%02d:V%d", InstancePrefix(*record).c_str(), chain + 1,
                    variation + 1);
}

void ChainVar_CloneCmd(int chain, int variation, int instance) {
    InstanceModel* record = GetInstance(instance);
    if (!record || !IsChainNumber(chain)) return;
    if (variation == kLastVariation) {
        ShowTimedStatus("This is the last chain variation,\r\nno more space to clone");
        return;
    }
    if (!IsVariationOrChain(variation)) return;
    for (int i = variation + 1; i <= kLastVariation; ++i)
        ChainVar_Copy(*record, chain, i, chain, variation, *record);
    ShowTimedStatus("Chain variation %i cloned to variations %i .. %i", variation + 1, variation + 2,
                    kVariationCount);
}

void ChainVar_InitializeAllCmd(int chain, int instance) {
    InstanceModel* record = GetInstance(instance);
    if (!record || !IsChainNumber(chain)) return;
    for (int variation = 0; variation < kVariationCount; ++variation)
        ChainVar_Initialize(*record, chain, variation, 0);
    RefreshProgramView(*record);
    Clipboard_Empty();
    ShowTimedStatus("Chain variations for Chain %sC%02d were initialized", InstancePrefix(*record).c_str(),
                    chain + 1);
}

// ----- drum notes -----

void DrumNotes_CopyCmd(int program, int instance, int drumLane, bool allLanes) {
    InstanceModel* source = GetInstance(instance);
    if (!source || !IsProgramNumber(program)) return;
    const bool all = allLanes || !IsLaneNumber(drumLane);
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

// ----- meta-chains -----

void MetaChain_CopyCmd(int metaChain) {
    if (!IsMetaChainNumber(metaChain)) {
        ShowTimedStatus("Can't copy, no meta-chain selected");
        return;
    }
    EditClipboard& clip = Clipboard();
    clip.kind = kClipMetaChain;
    clip.valid = 1;
    clip.metaChain = static_cast<int8_t>(metaChain);
    ShowTimedStatus("Copying meta-chain %d ...", metaChain + 1);
}

void MetaChain_PasteCmd(int metaChain) {
    const EditClipboard& clip = Clipboard();
    if (clip.kind != kClipMetaChain || !IsMetaChainNumber(clip.metaChain)) {
        ShowTimedStatus("Can't paste, no meta-chain was copied");
        return;
    }
    if (!IsMetaChainNumber(metaChain)) {
        ShowTimedStatus("Can't paste, no meta-chain selected");
        return;
    }
    CopyMetaChain(metaChain, clip.metaChain);
    RefreshMetaChainControls();
    ShowTimedStatus("Pasted to meta-chain %d from meta-chain %d", metaChain + 1, clip.metaChain + 1);
}

void MetaChain_DuplicateCmd(int metaChain) {
    if (!IsMetaChainNumber(metaChain)) {
        ShowTimedStatus("Can't paste, no meta-chain selected");
        return;
    }
    if (metaChain == kLastMetaChain) {
        ShowTimedStatus(
            "Can't duplicate, since it is the last MetaChain\r\n(no space to place duplicated MetaChain)");
        return;
    }
    MetaChain_InsertInitial(metaChain + 1, 0);
    CopyMetaChain(metaChain + 1, metaChain);
    RefreshMetaChainControls();
    ShowTimedStatus("Duplicated MetaChain %d -> %d", metaChain + 1, metaChain + 2);
}

void MetaChain_DeleteCmd(int metaChain) {
    if (!IsMetaChainNumber(metaChain)) {
        ShowTimedStatus("Can't delete, no meta-chain selected");
        return;
    }
    for (int i = metaChain; i < kLastMetaChain; ++i) CopyMetaChain(i, i + 1);
    MetaChain_Initialize(kLastMetaChain, 0);
    Clipboard_FollowDelete(Clipboard_HoldsMetaChain(), &EditClipboard::metaChain, metaChain);
    RefreshMetaChainControls();
    ShowTimedStatus("Meta-chain i%d was deleted", metaChain + 1);
}

void MetaChain_InitializeAllCmd() {
    for (int metaChain = 0; metaChain < kMetaChainCount; ++metaChain) MetaChain_Initialize(metaChain, 0);
    RefreshMetaChainControls();
    Clipboard_Empty();
    ShowTimedStatus("All meta-chains were initialized");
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
    if (!source || !IsPageNumber(clip.page) || !IsProgramNumber(clip.program)) {
        ShowTimedStatus("Can't paste, no page was copied");
        return;
    }
    const StepLanes& from = source->lanes[clip.program];
    StepLanes& to = destination->lanes[program];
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
        ProgramRowContext context(*record, program);
        for (int lane = 0; lane < kLaneCount; ++lane) {
            for (int step = kStepsPerPage * page; step < kStepsPerPage * (page + 1); ++step) {
                const int index = kFirstLaneParam + kStepCount * lane + step;
                SetParamValue(*record, index, program, GetParamDef(*record, index).def, true);
            }
        }
    }
    RefreshChangedSteps(*record, program, kAllLanes);
    ShowTimedStatus("Page %d of i%d:P%03d was initialized", page + 1, instance + 1, program + 1);
}
