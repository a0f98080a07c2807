// Transfers between the program and the simulated unit running as its own process, over the
// MIDI ports of a JACK server: each kind goes to the unit, which receives exactly the bytes the
// program's writers made, and comes back from it into the model as it was.

#include "link/LinkCommand.h"
#include "model/AutomationState.h"
#include "model/GlobalState.h"
#include "model/InstanceOps.h"
#include "model/LinkHooks.h"
#include "model/ProgramOps.h"
#include "tests/integration/TransferHarness.h"
#include "tests/support/LinkModelBench.h"
#include "tests/support/StatusRecorder.h"
#include "tests/support/TransferModel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

std::string Hex(const TransferModel::Bytes& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

class TransferJackTest : public ::testing::Test, protected TransferModel {
  protected:
    // A chunk the unit should hold after a send.
    struct Expected {
        const char* slot;
        int instance;
        Bytes bytes;
    };

    void SetUp() override {
        if (!JackServerAnswers()) GTEST_SKIP() << "no JACK server answers: start jackd -d dummy first";
        StartFreshModel();
        FillModel();
        InstallEditorHooks(&status);
        InstallLinkHooks(&jack.link);
        ASSERT_TRUE(jack.Start()) << "the simulated unit did not link up over JACK";
    }
    void TearDown() override {
        InstallLinkHooks(nullptr);
        InstallEditorHooks(nullptr);
        Automation_ResetTables();
        if (jack.Repeats() > 0)
            std::printf("%d frames lost by the JACK server were sent again\n", jack.Repeats());
    }

    void Run(void (LinkTransfers::*start)(), std::chrono::milliseconds timeout) {
        const bool ended = jack.RunTransfer([&] { (jack.link.Transfers().*start)(); }, timeout);
        EXPECT_TRUE(ended) << "the transfer did not end; status " << int(jack.link.State().status);
    }

    // Sends, checks what the unit received, spoils the model, fetches the data back and checks
    // that the model is as it was before the send.
    void SendAndFetchBack(void (LinkTransfers::*send)(), void (LinkTransfers::*request)(),
                          const std::vector<Expected>& expected, void (*spoil)(),
                          std::chrono::milliseconds timeout) {
        const ModelParts before = Model();
        const size_t chunksBefore = jack.unit.Chunks().size();
        Run(send, timeout);
        ASSERT_TRUE(
            jack.PumpUntil([&] { return jack.unit.Chunks().size() >= chunksBefore + expected.size(); }));
        for (size_t i = 0; i < expected.size(); ++i) {
            const SimUnitProcess::Chunk& got = jack.unit.Chunks()[chunksBefore + i];
            EXPECT_EQ(got.slot, expected[i].slot);
            EXPECT_EQ(got.instance, expected[i].instance);
            EXPECT_TRUE(got.hex == Hex(expected[i].bytes)) << expected[i].slot << " " << expected[i].instance;
        }
        spoil();
        ASSERT_NE(Differences(Model(), before), "");
        Run(request, timeout);
        EXPECT_EQ(Differences(Model(), before), "");
    }

    StatusRecorder status;
    TransferHarness jack;
};

TEST_F(TransferJackTest, AProjectSentAndFetchedBackLeavesTheModelByteForByte) {
    std::vector<Expected> expected = {{"common", 0, CommonChunk()}};
    for (int i = 0; i < kInstanceCount; ++i) expected.push_back({"bank", i, BankChunk(i)});
    SendAndFetchBack(&LinkTransfers::Link_SendProject, &LinkTransfers::Link_RequestProject, expected,
                     StartOver, 90s);
    EXPECT_EQ(status.Count("Sending All data: Done"), 1);
    EXPECT_EQ(status.Count("Receiving All data: Done"), 1);
}

TEST_F(TransferJackTest, ABankAProgramAndTheAutomationGoToTheUnitAndComeBack) {
    const struct {
        const char* name;
        void (LinkTransfers::*send)();
        void (LinkTransfers::*request)();
        Expected expected;
        void (*spoil)();
    } kinds[] = {
        {"bank",
         &LinkTransfers::Link_SendBank,
         &LinkTransfers::Link_RequestBank,
         {"bank", kCurrent, BankChunk(kCurrent)},
         [] { Bank_Initialize(*GetInstance(kCurrent), 0, 0); }},
        {"program",
         &LinkTransfers::Link_SendProgram,
         &LinkTransfers::Link_RequestProgram,
         {"program", kCurrent, ProgramChunk(kCurrent)},
         [] { Program_SetName(*GetInstance(kCurrent), kCurrentProgram, "changed"); }},
        {"automation",
         &LinkTransfers::Link_SendAutomation,
         &LinkTransfers::Link_RequestAutomation,
         {"automation", kCurrent, AutomationChunk()},
         Automation_ResetTables},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        SendAndFetchBack(kind.send, kind.request, {kind.expected}, kind.spoil, 30s);
    }
}

} // namespace
