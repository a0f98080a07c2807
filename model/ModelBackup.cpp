#include "model/ModelBackup.h"

#include "model/AutomationState.h"
#include "model/GlobalState.h"

#include <array>
#include <cstring>
#include <type_traits>

struct ModelBackup::Records {
    std::array<InstanceModel, kInstanceCount> instances; // the eight instance records
    SystemSettings system;                               // the system settings block
    UnitSettings unit;                                   // the unit's hardware settings
    InstanceNames instanceNames;                         // the eight instance names
    MetaChainTable metaChains;                           // the meta-chain table
    MetaChainNames metaChainNames;                       // the 16 meta-chain names
    AutomationState automation;                          // the automation tables
    int current = 0;                                     // number of the current instance
};

namespace {

// Whole records, every byte of them, so that a restored model reads exactly as it was.
template <typename Record>
void CopyRecord(Record& to, const Record& from) {
    static_assert(std::is_trivially_copyable_v<Record>);
    std::memcpy(static_cast<void*>(&to), &from, sizeof(Record));
}

// Calls visit(kept, live) for each record of the copy and the model's record it keeps.
template <typename Records, typename Visit>
void ForEachRecord(Records& r, Visit visit) {
    for (int i = 0; i < kInstanceCount; ++i) visit(r.instances[size_t(i)], *GetInstance(i));
    visit(r.system, SystemSettingsBlock());
    visit(r.unit, UnitSettingsBlock());
    visit(r.instanceNames, InstanceNameTable());
    visit(r.metaChains, MetaChains());
    visit(r.metaChainNames, MetaChainNameTable());
    visit(r.automation, Automation());
}

} // namespace

ModelBackup::ModelBackup() = default;
ModelBackup::~ModelBackup() = default;

void ModelBackup::Take() {
    if (!records_) records_ = std::make_unique<Records>();
    ForEachRecord(*records_, [](auto& kept, const auto& live) { CopyRecord(kept, live); });
    records_->current = CurrentInstance().instanceNumber;
}

void ModelBackup::Restore() {
    if (!records_) return;
    ForEachRecord(*records_, [](const auto& kept, auto& live) { CopyRecord(live, kept); });
    SetCurrentInstancePointer(records_->current);
}

bool ModelBackup::Matches() const {
    if (!records_) return false;
    bool same = records_->current == CurrentInstance().instanceNumber;
    ForEachRecord(*records_, [&same](const auto& kept, const auto& live) {
        same = same && std::memcmp(&kept, &live, sizeof kept) == 0;
    });
    return same;
}
