#pragma once
// The model's records by name, byte for byte, to tell which one an operation changed: the eight
// instances, the settings blocks, the names, the meta-chains, the automation items listed and
// the output records in use, and the choice of the current instance.

#include "model/AutomationState.h"
#include "model/GlobalState.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using ModelParts = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// Adds a record's bytes under a name.
template <typename Record>
void AddModelPart(ModelParts& parts, std::string name, const Record& record) {
    const auto* begin = reinterpret_cast<const uint8_t*>(&record);
    parts.emplace_back(std::move(name), std::vector<uint8_t>(begin, begin + sizeof record));
}

inline ModelParts ModelRecords() {
    ModelParts parts;
    for (int i = 0; i < kInstanceCount; ++i)
        AddModelPart(parts, "instance " + std::to_string(i), *GetInstance(i));
    AddModelPart(parts, "system settings", SystemSettingsBlock());
    AddModelPart(parts, "unit settings", UnitSettingsBlock());
    AddModelPart(parts, "instance names", InstanceNameTable());
    AddModelPart(parts, "meta-chains", MetaChains());
    AddModelPart(parts, "meta-chain names", MetaChainNameTable());
    // The automation tables by what they list: unused records and the list's column table and
    // cursor are no part of the data.
    for (int row = 0; row < Automation_RowCount(); ++row)
        AddModelPart(parts, "automation row " + std::to_string(row), *Automation_RowItem(row));
    for (int i = 0; i < Automation().outputCount; ++i)
        AddModelPart(parts, "automation output " + std::to_string(i), Automation().outputs[i]);
    AddModelPart(parts, "current instance", CurrentInstance().instanceNumber);
    return parts;
}

// The parts that differ, each with its first differing byte; empty when none.
inline std::string ModelDifferences(const ModelParts& a, const ModelParts& b) {
    std::string differences;
    if (a.size() != b.size()) differences = "different parts; ";
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const auto at = std::mismatch(a[i].second.begin(), a[i].second.end(), b[i].second.begin());
        if (at.first != a[i].second.end())
            differences += a[i].first + " at byte " + std::to_string(at.first - a[i].second.begin()) + "; ";
    }
    return differences;
}
