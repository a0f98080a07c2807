/*
 * Brings the instance records and the shared global records into their start-up state, and derives
 * the counts, chain and variation in effect from stored bytes, limiting them before they serve as
 * indices. Initialisation runs in rounds driven by one file-level counter: a record gets its
 * number from the order of the calls, not from its address. Call 0 of a round also resets the
 * global records and the clipboard.
 */
#include "model/InstanceModel.h"

#include <cstring>

#include "model/GlobalState.h"

namespace {
// Records initialised in the current round; the first of a round resets the global records.
int gInitCount = 0;

void ResetGlobalRecords() {
    MetaChainTable& meta = MetaChains();
    // Filling every byte with 0xFF makes a signed integer field of any width read as -1.
    std::memset(meta.entries, -1, sizeof meta.entries);
    meta.count = 8;
    meta.current = -1;
    MetaChainNameTable() = MetaChainNames{};
    InstanceNameTable() = InstanceNames{};
    // Element 0, the "Instance" number that SelectCurrentInstance reads, is not touched here.
    SystemSettings& system = SystemSettingsBlock();
    system.element[1] = IntAsWord(8);   // MaxInstances
    system.element[2] = IntAsWord(128); // MaxPrograms
    system.element[3] = IntAsWord(0);   // SoloMode
    UnitSettingsBlock() = UnitSettings{};
}
} // namespace

int InstanceModel::ProgramCount() const {
    // The byte stores the count less 8: 0 gives 8 programs, 120 gives 128.
    const int count = bank.bytes[kBankNumPrograms] + 8;
    return count < 8 ? 8 : (count > kProgramCount ? kProgramCount : count);
}

int InstanceModel::ChainCount() const {
    const int count = bank.bytes[kBankNumChains];
    return count < 1 ? 1 : (count > kChainCount ? kChainCount : count);
}

int InstanceModel::VariationInEffect() const {
    // Without a chain in effect a leftover playingVariation of 0..2 is ignored.
    if (ChainInEffect() < 0) return -1;
    return playingVariation >= 0 && playingVariation < kVariationCount ? playingVariation : -1;
}

ChainRecord* InstanceModel::ChainInEffectRecord() {
    const int chain = ChainInEffect();
    return chain >= 0 ? &chains[chain] : nullptr;
}

const ChainRecord* InstanceModel::ChainInEffectRecord() const {
    const int chain = ChainInEffect();
    return chain >= 0 ? &chains[chain] : nullptr;
}

ChainVariation* InstanceModel::VariationInEffectRecord() {
    const int variation = VariationInEffect();
    // playingChain can index directly here, since a variation is in effect only when the chain
    // number is in range.
    return variation >= 0 ? &chains[playingChain].variations[variation] : nullptr;
}

const ChainVariation* InstanceModel::VariationInEffectRecord() const {
    const int variation = VariationInEffect();
    return variation >= 0 ? &chains[playingChain].variations[variation] : nullptr;
}

void InstanceModel_Init(InstanceModel& instance) {
    if (gInitCount == 0) ResetGlobalRecords();
    const int number = gInitCount;
    // Wraps to 0 after the eighth call, so a ninth call would start a new round and reset the
    // global records again.
    gInitCount = (gInitCount + 1) % kInstanceCount;

    // Saved first because assigning a fresh record would clear it.
    Korvel* const mainObject = instance.mainObject;
    instance = InstanceModel{};
    instance.mainObject = mainObject;
    instance.instanceNumber = static_cast<int8_t>(number);
    instance.prevArpState = number == 0 ? 1 : 0;
    std::strcpy(instance.infoTexts[6], "-");
    std::strcpy(instance.infoTexts[7], "-");
    // Set after the assignment above, which replaces keyProcessor and would lose the owner.
    instance.keyProcessor.owner = &instance;

    if (number == 0) {
        Clipboard() = EditClipboard{};
        ClipboardSource() = nullptr;
    }
}

void InitInstanceModels() {
    // Starts a new round even if an earlier one stopped partway, so that record i receives number
    // i.
    gInitCount = 0;
    for (int i = 0; i < kInstanceCount; ++i) InstanceModel_Init(*GetInstance(i));
    SetCurrentInstancePointer(0);
}
