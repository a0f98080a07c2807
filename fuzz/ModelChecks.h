#pragma once

// What must hold after any load, whatever the file held: names terminated, operation modes and
// counts in their ranges, and every automation list head and count inside its table; and after
// a load that failed, the model as it was.

#include "model/AutomationState.h"
#include "model/GlobalState.h"
#include "model/ModelBackup.h"

#include <cstdlib>

inline void CheckModelAfterLoad() {
    for (int i = 0; i < kInstanceCount; ++i) {
        const InstanceModel& instance = *GetInstance(i);
        if (instance.opMode < 1 || instance.opMode > 4) std::abort();
        for (const auto& name : instance.programNames)
            if (name[kNameSize - 1] != '\0') std::abort();
        for (const ChainRecord& chain : instance.chains)
            if (chain.name[kNameSize - 1] != '\0') std::abort();
        if (InstanceNameTable().names[i][kInstanceNameSize - 1] != '\0') std::abort();
    }
    for (const auto& name : MetaChainNameTable().names)
        if (name[kNameSize - 1] != '\0') std::abort();
    const int instance = WordAsInt(SystemSettingsBlock().element[0]);
    if (instance < 0 || instance >= kInstanceCount) std::abort();
    if (&CurrentInstance() != GetInstance(CurrentInstance().instanceNumber)) std::abort();

    const AutomationState& s = Automation();
    if (s.itemCount < 0 || s.itemCount > kAutomationItemMax || s.outputCount > kAutomationOutputMax)
        std::abort();
    auto inTable = [](int16_t link, int size) { return link >= -1 && link < size; };
    for (const int16_t head : s.inputHeads)
        if (!inTable(head, kAutomationItemMax)) std::abort();
    for (const int16_t head : s.metaChainHeads)
        if (!inTable(head, kAutomationItemMax)) std::abort();
    for (const int16_t head : s.outputHeads)
        if (!inTable(head, kAutomationOutputMax)) std::abort();
}

// The records a load may change, as they were before it; a load that failed must leave every
// one of them byte for byte as it was.
class RecordsBeforeLoad {
  public:
    void Take() { backup_.Take(); }
    void CheckUnchanged() const {
        if (!backup_.Matches()) std::abort();
    }

  private:
    ModelBackup backup_; // the model before the load
};
