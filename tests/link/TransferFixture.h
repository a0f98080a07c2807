#pragma once
// Fixture of the transfer tests: the link up with the simulated unit on a fake clock, over a
// model worth moving: the eight instances in the four operation modes with their factory banks
// (every program named after its instance), instance 2 current on its program 5, instance and
// meta-chain names set, and a few automation items.

#include "formats/AutomationChunk.h"
#include "formats/BankChunk.h"
#include "formats/ChunkBuffer.h"
#include "formats/FactoryBank.h"
#include "formats/ProgramChunk.h"
#include "formats/ProjectChunk.h"
#include "link/LinkCommand.h"
#include "model/AutomationState.h"
#include "model/GlobalState.h"
#include "model/ParamAccess.h"
#include "model/ParamTable.h"
#include "model/ProgramOps.h"
#include "tests/support/LinkModelBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

class TransferTest : public ::testing::Test {
  protected:
    static constexpr int kCurrent = 2;        // the current instance
    static constexpr int kCurrentProgram = 5; // its current program

    void SetUp() override {
        for (int i = 0; i < kInstanceCount; ++i) {
            InstanceModel& instance = *GetInstance(i);
            const int8_t mode = int8_t(i % 4 + 1);
            instance.bank.bytes[kBankOperationMode] = mode;
            instance.opMode = mode;
            LoadFactoryBank(instance, kBankLoadAll, false);
            for (int p = 0; p < instance.ProgramCount(); ++p) {
                char name[kNameSize];
                std::snprintf(name, sizeof name, "i%d p%d", i, p);
                Program_SetName(instance, p, name);
            }
            std::snprintf(InstanceNameTable().names[i], kInstanceNameSize, "Unit %d", i);
        }
        std::snprintf(MetaChainNameTable().names[3], kNameSize, "Verse");
        for (int number : {20, 21, 30}) Automation_AddLearnedItem(MidiItem(number));
        UseSystemDefaults();
        Program_Select(*GetInstance(kCurrent), kCurrentProgram, 0);
        bench.status.Clear();
        bench.unit.ClearLog();
    }
    // The started model again, with instance 2 current.
    static void StartOver() {
        StartFreshModel();
        Automation_ResetTables();
        UseSystemDefaults();
    }
    // The system settings at their defaults, instance 2 current.
    static void UseSystemDefaults() {
        for (int index = kFirstSystemParam; index <= kLastSystemParam; ++index) {
            const ParamInfo_t& row = GetParamDefStatic(index);
            if (row.max > 0) SetParamValue(CurrentInstance(), index, 0, row.def, false);
        }
        SystemSettingsBlock().element[0] = IntAsWord(kCurrent);
        SetCurrentInstancePointer(kCurrent);
    }
    void TearDown() override { Automation_ResetTables(); }

    LinkTransfers& Transfers() { return bench.link.Transfers(); }
    LinkState& State() { return bench.link.State(); }
    SimUnit& Unit() { return bench.unit; }
    StatusRecorder& Status() { return bench.status; }
    static InstanceModel& Inst(int instance) { return *GetInstance(instance); }

    // An item from a controller on input port 0 to a controller on output port 0.
    static AutomationItem MidiItem(int number) {
        AutomationItem item;
        item.used = 1;
        item.inType = kAutoInCC;
        item.inNumber = int8_t(number);
        item.inLsb = 255;
        item.inMax = 127;
        item.outType = kAutoOutCC;
        item.outNumber = int8_t(number + 1);
        item.outLsb = 255;
        item.outMax = 127;
        return item;
    }

    // What a chunk writer appends to an empty buffer now.
    template <typename Write>
    static Bytes Written(Write write) {
        const auto buffer = std::make_unique<ChunkBuffer>();
        write(*buffer);
        return Bytes(buffer->data, buffer->data + buffer->size);
    }
    static Bytes BankChunk(int instance) {
        return Written([&](ChunkBuffer& b) { Bank_GetChunk(Inst(instance), b, false); });
    }
    static Bytes ProgramChunk(int instance) {
        InstanceModel& record = Inst(instance);
        return Written(
            [&](ChunkBuffer& b) { Program_GetChunk(record, b, record.CurrentProgramIndex(), false); });
    }
    static Bytes CommonChunk() {
        return Written([](ChunkBuffer& b) { Project_GetHeaderChunks(b); });
    }
    static Bytes AutomationChunk() {
        return Written([](ChunkBuffer& b) { Automation_GetChunk(b); });
    }

    // Every record of the model by name, the automation items listed and the output records in
    // use, and the choice of the current instance.
    using ModelParts = std::vector<std::pair<std::string, Bytes>>;
    static ModelParts Model() {
        ModelParts parts;
        auto add = [&parts](std::string name, const auto& record) {
            const auto* begin = reinterpret_cast<const uint8_t*>(&record);
            parts.emplace_back(std::move(name), Bytes(begin, begin + sizeof record));
        };
        for (int i = 0; i < kInstanceCount; ++i) add("instance " + std::to_string(i), Inst(i));
        add("system settings", SystemSettingsBlock());
        add("unit settings", UnitSettingsBlock());
        add("instance names", InstanceNameTable());
        add("meta-chains", MetaChains());
        add("meta-chain names", MetaChainNameTable());
        // The automation tables by what they list: unused records and the list's column table
        // and cursor are no part of the data.
        for (int row = 0; row < Automation_RowCount(); ++row)
            add("automation row " + std::to_string(row), *Automation_RowItem(row));
        for (int i = 0; i < Automation().outputCount; ++i)
            add("automation output " + std::to_string(i), Automation().outputs[i]);
        add("current instance", CurrentInstance().instanceNumber);
        return parts;
    }
    // The parts that differ, each with its first differing byte; empty when none.
    static std::string Differences(const ModelParts& a, const ModelParts& b) {
        std::string differences;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            const auto at = std::mismatch(a[i].second.begin(), a[i].second.end(), b[i].second.begin());
            if (at.first != a[i].second.end())
                differences +=
                    a[i].first + " at byte " + std::to_string(at.first - a[i].second.begin()) + "; ";
        }
        return differences;
    }

    // The unit's frames of a command, and their payload sizes.
    std::vector<SimUnit::Received> Sent(uint8_t command) const { return bench.unit.FramesOf(command); }
    // The progress bars shown, in order.
    std::vector<StatusRecorder::Entry> Bars() const {
        std::vector<StatusRecorder::Entry> bars;
        for (const StatusRecorder::Entry& entry : bench.status.Entries())
            if (entry.percent >= 0) bars.push_back(entry);
        return bars;
    }

    LinkModelBench bench;
};
