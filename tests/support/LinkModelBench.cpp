/*
 * Runs the costly start of the model once, keeps a copy of its records, and copies them back for
 * each bench, so tests don't see each other's changes. A bench resets the model first, then
 * installs its link as the model's link and brings it up, and last empties the logs, so a test
 * sees just its own traffic.
 */
#include "tests/support/LinkModelBench.h"

#include "model/GlobalState.h"
#include "model/InstanceOps.h"
#include "model/LinkHooks.h"
#include "model/ParamChange.h"

#include <cstring>

namespace {

// The records of the started model, made once.
struct FreshModel {
    std::vector<InstanceModel> instances;
    MetaChainTable metaChains;
    MetaChainNames metaChainNames;
    InstanceNames instanceNames;
};

// The first call builds the records in the live model itself, overwriting what it held; later
// calls leave the model alone.
const FreshModel& Fresh() {
    static const FreshModel fresh = [] {
        InitInstanceModels();
        SystemSettingsBlock() = SystemSettings{};
        FreshModel made;
        for (int i = 0; i < kInstanceCount; ++i) {
            InstanceModel& instance = *GetInstance(i);
            // The mode is set in the bank's bytes and in the instance alike, before
            // Bank_Initialize runs.
            instance.bank.bytes[kBankOperationMode] = 1;
            instance.opMode = 1;
            Bank_Initialize(instance, 0, 1);
        }
        for (int i = 0; i < kInstanceCount; ++i) made.instances.push_back(*GetInstance(i));
        made.metaChains = MetaChains();
        made.metaChainNames = MetaChainNameTable();
        made.instanceNames = InstanceNameTable();
        return made;
    }();
    return fresh;
}

template <typename Record>
void AppendBytes(std::vector<uint8_t>& bytes, const Record& record) {
    const auto* begin = reinterpret_cast<const uint8_t*>(&record);
    bytes.insert(bytes.end(), begin, begin + sizeof(Record));
}

} // namespace

void StartFreshModel() {
    const FreshModel& fresh = Fresh();
    for (int i = 0; i < kInstanceCount; ++i) *GetInstance(i) = fresh.instances[size_t(i)];
    MetaChains() = fresh.metaChains;
    MetaChainNameTable() = fresh.metaChainNames;
    InstanceNameTable() = fresh.instanceNames;
    // The settings blocks are not part of the kept copy; they go back to their default values
    // here.
    SystemSettingsBlock() = SystemSettings{};
    UnitSettingsBlock() = UnitSettings{};
    GuiSettingsBlock() = GuiSettings{};
    SetCurrentInstancePointer(0);
    ClearBankStash();
}

LinkModelBench::LinkModelBench() {
    StartFreshModel();
    InstallLinkHooks(&link);
    LinkUp();
    unit.ClearLog();
    status.Clear();
}

LinkModelBench::~LinkModelBench() {
    // This runs before the members of the base class are destroyed, so the model doesn't keep a
    // pointer to a dead link.
    InstallLinkHooks(nullptr);
}

InstanceModel& LinkModelBench::Inst(int instance) {
    return *GetInstance(instance);
}

void LinkModelBench::FromUnit(uint8_t command, uint8_t instance, std::span<const uint8_t> payload) {
    unit.SendFrame(command, instance, payload);
    Pump();
}

std::vector<uint8_t> LinkModelBench::ModelBytes() {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < kInstanceCount; ++i) AppendBytes(bytes, *GetInstance(i));
    AppendBytes(bytes, MetaChains());
    AppendBytes(bytes, MetaChainNameTable());
    AppendBytes(bytes, InstanceNameTable());
    AppendBytes(bytes, SystemSettingsBlock());
    AppendBytes(bytes, UnitSettingsBlock());
    AppendBytes(bytes, GuiSettingsBlock());
    // Appends the pointer itself, not the record, so a change of the current instance shows as
    // well.
    AppendBytes(bytes, &CurrentInstance());
    return bytes;
}
