/*
 * Resets, shifts, copies and renames chain, variation and meta-chain records, then refreshes the
 * editor and shows a status text where the flags ask for it. An insert moves the tail of its list
 * up, runs the matching initialise with flags 0 on the freed place and lets the clipboard follow.
 * Applying a meta-chain goes through MetaChain_SwitchInstance, which sets the bank's chain bytes
 * and then calls Chain_Select. Chains live in their instance, while meta-chain entries and names
 * are two global tables that share one index and have to be changed together.
 */
#include "model/Chains.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "model/EditClipboard.h"
#include "model/EditorHooks.h"
#include "model/GlobalState.h"
#include "model/LinkHooks.h"
#include "model/OpsSupport.h"
#include "model/ParamChange.h"
#include "model/ParamNames.h"
#include "model/PlayState.h"

namespace {
constexpr int kChainSettingsSize = 12; // send settings, next chain and program sequence

bool IsVariationNumber(int variation) {
    return variation >= 0 && variation < kVariationCount;
}

void RefreshChainViews(const InstanceModel& instance) {
    // A change to another instance's chains leaves the views alone.
    if (!IsCurrentInstance(instance)) return;
    Editor().RefreshLaneView();
    Editor().RefreshProgramHeader(true);
    Editor().RefreshProgramSequencePanel();
}

void FillSettings(int8_t* settings) {
    // Sets all bits of the 12 bytes, which reads as -1 in each int8_t setting.
    std::memset(settings, -1, kChainSettingsSize);
}

// The first 12 bytes of a chain and of a variation have the same layout.
int8_t* Settings(ChainRecord& chain) {
    // Treats the first setting as the start of a 12-byte block, so chain and variation settings
    // can be filled and copied by the same code.
    return &chain.sendPatchNum;
}
const int8_t* Settings(const ChainRecord& chain) {
    return &chain.sendPatchNum;
}
int8_t* Settings(ChainVariation& variation) {
    return &variation.sendPatchNum;
}
const int8_t* Settings(const ChainVariation& variation) {
    return &variation.sendPatchNum;
}
// A field added ahead of the name or the conditions would change what the 12-byte fills and copies
// cover; these checks stop the build in that case.
static_assert(offsetof(ChainRecord, name) == kChainSettingsSize);
static_assert(offsetof(ChainVariation, conditions) == kChainSettingsSize);
} // namespace

ChainVariation FreshVariation() {
    ChainVariation variation;
    FillSettings(Settings(variation));
    for (ChainCondition& condition : variation.conditions) condition = ChainCondition{-1, 0, -1, -1, -1};
    return variation;
}

ChainRecord FreshChain(int chain) {
    ChainRecord record;
    FillSettings(Settings(record));
    // Names count from 1: chain 0 is called "Chain 01".
    std::snprintf(record.name, kNameSize, "Chain %02d", chain + 1);
    for (ChainVariation& variation : record.variations) variation = FreshVariation();
    return record;
}

void Chain_Initialize(InstanceModel& instance, int chain, int flags) {
    if (!IsChainNumber(chain)) {
        if (flags & kChangeStatus) ShowTimedStatus("Can't initialize, no chain selected");
        return;
    }
    instance.chains[chain] = FreshChain(chain);
    if (flags & kChangeRefresh) RefreshChainViews(instance);
    if (flags & kChangeStatus)
        ShowTimedStatus("Chain %sC%02d was initialized", InstancePrefix(instance).c_str(), chain + 1);
}

void Chain_InsertEmpty(InstanceModel& instance, int chain, int flags) {
    if (!IsChainNumber(chain)) {
        if (flags & kChangeStatus) ShowTimedStatus("Can't insert, no chain selected");
        return;
    }
    // Moves from the back because source and target overlap; a forward copy would spread the first
    // record over the tail. An insert at 13 moves 14 to 15 and 13 to 14, an insert at 15 moves
    // nothing.
    std::move_backward(instance.chains + chain, instance.chains + kChainCount - 1,
                       instance.chains + kChainCount);
    // Flags 0 keep the initialise silent, since the refresh and the text for the whole insert
    // follow below.
    Chain_Initialize(instance, chain, 0);
    // A copied variation names its chain too, so Clipboard_HoldsChainOf includes it and its chain
    // number moves along.
    Clipboard_FollowInsert(Clipboard_HoldsChainOf(instance), &EditClipboard::chain, chain, kChainCount);
    if (flags & kChangeRefresh) Editor().RefreshProgramView(instance.instanceNumber);
    if (flags & kChangeStatus)
        ShowTimedStatus("Inserted empty Chain at %sC%02d", InstancePrefix(instance).c_str(), chain + 1);
}

void Chain_Copy(InstanceModel& destination, int destinationChain, int sourceChain,
                const InstanceModel& source) {
    if (!IsChainNumber(destinationChain) || !IsChainNumber(sourceChain)) return;
    destination.chains[destinationChain] = source.chains[sourceChain];
}

void Chain_SetName(InstanceModel& instance, int chain, const char* text) {
    if (!IsChainNumber(chain)) return;
    CopyName(instance.chains[chain].name, text);
    Editor().RefreshChainName();
}

void ChainVar_Initialize(InstanceModel& instance, int chain, int variation, int flags) {
    if (!IsChainNumber(chain) || !IsVariationNumber(variation)) {
        if (flags & kChangeStatus) ShowTimedStatus("Can't initialize, no chain variation selected");
        return;
    }
    instance.chains[chain].variations[variation] = FreshVariation();
    if (flags & kChangeRefresh) RefreshChainViews(instance);
    if (flags & kChangeStatus)
        ShowTimedStatus("Chain variation %sC%02d:V%d was initialized", InstancePrefix(instance).c_str(),
                        chain + 1, variation + 1);
}

void ChainVar_InsertEmpty(InstanceModel& instance, int chain, int variation, int flags) {
    if (!IsChainNumber(chain) || !IsVariationNumber(variation)) {
        if (flags & kChangeStatus) ShowTimedStatus("Can't insert, no chain variation selected");
        return;
    }
    ChainVariation* variations = instance.chains[chain].variations;
    std::move_backward(variations + variation, variations + kVariationCount - 1,
                       variations + kVariationCount);
    ChainVar_Initialize(instance, chain, variation, 0);
    // The chain number must match as well: a variation copied from another chain is not affected
    // by this insert.
    Clipboard_FollowInsert(Clipboard_HoldsVariationOf(instance) && Clipboard().chain == chain,
                           &EditClipboard::variation, variation, kVariationCount);
    if (flags & kChangeRefresh) Editor().RefreshProgramView(instance.instanceNumber);
    if (flags & kChangeStatus)
        ShowTimedStatus("Inserted empty ChainVar at %sC%02d:V%d", InstancePrefix(instance).c_str(), chain + 1,
                        variation + 1);
}

void ChainVar_Copy(InstanceModel& destination, int chain, int variation, int sourceChain, int sourceVariation,
                   const InstanceModel& source) {
    if (!IsChainNumber(chain) || !IsChainNumber(sourceChain)) return;
    if (variation != -1 && !IsVariationNumber(variation)) return;
    if (sourceVariation != -1 && !IsVariationNumber(sourceVariation)) return;
    const ChainRecord& from = source.chains[sourceChain];
    ChainRecord& to = destination.chains[chain];
    // Between two variations the whole record is copied, conditions included.
    if (sourceVariation >= 0 && variation >= 0) {
        to.variations[variation] = from.variations[sourceVariation];
        return;
    }
    // With the chain's own settings on either side, only the 12 shared bytes are copied. A target
    // variation keeps its conditions, a target chain its name and variations.
    const int8_t* settings =
        sourceVariation < 0 ? Settings(from) : Settings(from.variations[sourceVariation]);
    int8_t* target = variation < 0 ? Settings(to) : Settings(to.variations[variation]);
    // Source and target are the same block when a chain's settings are copied onto themselves,
    // which memcpy does not permit.
    std::memmove(target, settings, kChainSettingsSize);
}

void MetaChain_SwitchInstance(InstanceModel& instance, int entry, int selectFlags) {
    instance.bank.bytes[kBankChainVariation] = -1;
    const int chainCount = instance.ChainCount();
    // With 4 chains, entry 9 is limited to 3. Program entries are negative, so they are below the
    // count and pass unchanged: -5 stays -5 and means program 3.
    instance.bank.bytes[kBankCurrentChain] = static_cast<int8_t>(entry < chainCount ? entry : chainCount - 1);
    Chain_Select(instance, false, selectFlags);
}

void MetaChain_Apply(InstanceModel& instance, int flags) {
    const MetaChainTable& meta = MetaChains();
    const int current = meta.current;
    if (IsMetaChainNumber(current)) {
        for (int i = 0; i < kInstanceCount; ++i) {
            const int entry = meta.entries[current][i];
            // Each instance is switched with refresh only, whatever the caller's flags; the send
            // flag leads to the single parameter message at the end. An entry of -1 leaves its
            // instance as it is.
            if (entry != -1) MetaChain_SwitchInstance(*GetInstance(i), entry, kChangeRefresh);
        }
    }
    if (flags & kChangeRefresh) RefreshMetaChainControls();
    if (flags & kChangeSend) Link().SendParamToUnit(instance.instanceNumber, kParamCurMetaChain);
}

void MetaChain_Initialize(int metaChain, int flags) {
    if (!IsMetaChainNumber(metaChain)) {
        if (flags & kChangeStatus) ShowTimedStatus("Can't initialize, no meta-chain selected");
        return;
    }
    // One byte per instance, each -1, so a fresh meta-chain switches nothing.
    std::memset(MetaChains().entries[metaChain], -1, kInstanceCount);
    std::snprintf(MetaChainNameTable().names[metaChain], kNameSize, "Meta-Chain %02d", metaChain + 1);
    if (flags & kChangeRefresh) RefreshMetaChainControls();
    if (flags & kChangeStatus) ShowTimedStatus("Meta-chain i%d was initialized", metaChain + 1);
}

void MetaChain_InsertInitial(int metaChain, int flags) {
    if (!IsMetaChainNumber(metaChain)) {
        if (flags & kChangeStatus) ShowTimedStatus("Can't insert, no meta-chain selected");
        return;
    }
    // The number of rows that move up: an insert at 13 moves 15 - 13 = 2 rows, an insert at 15
    // none.
    const size_t tail = static_cast<size_t>(kMetaChainCount - 1 - metaChain);
    auto& entries = MetaChains().entries;
    auto& names = MetaChainNameTable().names;
    // The rows overlap, so memmove is needed. Entries and names move by the same distance, or a
    // meta-chain would end up with its neighbour's name.
    std::memmove(entries + metaChain + 1, entries + metaChain, tail * sizeof entries[0]);
    std::memmove(names + metaChain + 1, names + metaChain, tail * sizeof names[0]);
    MetaChain_Initialize(metaChain, 0);
    Clipboard_FollowInsert(Clipboard_HoldsMetaChain(), &EditClipboard::metaChain, metaChain, kMetaChainCount);
    if (flags & kChangeRefresh) RefreshMetaChainControls();
    if (flags & kChangeStatus) {
        ShowTimedStatus("Inserted initial meta-chain %d", metaChain + 1);
        Clipboard_Empty();
    }
}

void MetaChain_SetName(int metaChain, const char* text) {
    if (!IsMetaChainNumber(metaChain)) return;
    CopyName(MetaChainNameTable().names[metaChain], text);
    Editor().RefreshMetaChainName();
}

void RefreshMetaChainControls() {
    if (!Editor().IsOpen()) return;
    // Relies on the parameter numbers being consecutive; a parameter placed between the two ends
    // is refreshed as well.
    for (int index = kParamMetaChainI1; index <= kParamRefLoopBeats; ++index)
        Editor().RefreshParamControls(index);
    Editor().RefreshMetaChainName();
}
