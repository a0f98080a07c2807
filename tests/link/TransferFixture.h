#pragma once
// Fixture of the transfer tests: the link up with the simulated unit on a fake clock, over the
// model of TransferModel.

#include "formats/ChunkBuffer.h"
#include "model/AutomationState.h"
#include "model/GlobalState.h"
#include "model/LinkCommand.h"
#include "model/ProgramOps.h"
#include "tests/support/LinkModelBench.h"
#include "tests/support/TransferModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Bytes = TransferModel::Bytes;

class TransferTest : public ::testing::Test, protected TransferModel {
  protected:
    void SetUp() override {
        FillModel();
        bench.status.Clear();
        bench.unit.ClearLog();
    }
    void TearDown() override { Automation_ResetTables(); }

    LinkTransfers& Transfers() { return bench.link.Transfers(); }
    LinkState& State() { return bench.link.State(); }
    SimUnit& Unit() { return bench.unit; }
    StatusRecorder& Status() { return bench.status; }
    static InstanceModel& Inst(int instance) { return *GetInstance(instance); }

    // The frames of a command that the unit received from the program.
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
