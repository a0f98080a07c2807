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

} // namespace

ModelBackup::ModelBackup() = default;
ModelBackup::~ModelBackup() = default;

void ModelBackup::Take() {
    if (!records_) records_ = std::make_unique<Records>();
    Records& r = *records_;
    for (int i = 0; i < kInstanceCount; ++i) CopyRecord(r.instances[size_t(i)], *GetInstance(i));
    CopyRecord(r.system, SystemSettingsBlock());
    CopyRecord(r.unit, UnitSettingsBlock());
    CopyRecord(r.instanceNames, InstanceNameTable());
    CopyRecord(r.metaChains, MetaChains());
    CopyRecord(r.metaChainNames, MetaChainNameTable());
    CopyRecord(r.automation, Automation());
    r.current = CurrentInstance().instanceNumber;
}

void ModelBackup::Restore() {
    if (!records_) return;
    const Records& r = *records_;
    for (int i = 0; i < kInstanceCount; ++i) CopyRecord(*GetInstance(i), r.instances[size_t(i)]);
    CopyRecord(SystemSettingsBlock(), r.system);
    CopyRecord(UnitSettingsBlock(), r.unit);
    CopyRecord(InstanceNameTable(), r.instanceNames);
    CopyRecord(MetaChains(), r.metaChains);
    CopyRecord(MetaChainNameTable(), r.metaChainNames);
    CopyRecord(Automation(), r.automation);
    SetCurrentInstancePointer(r.current);
}
