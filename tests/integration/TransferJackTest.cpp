// Transfers between the program and the simulated unit running as its own process, over the
// MIDI ports of a JACK server: each kind goes to the unit, which receives exactly the bytes the
// program's writers made, and comes back from it into the model as it was.

#include "app/AppSettings.h"
#include "app/MidiConnection.h"
#include "app/MidiSystemRt.h"
#include "link/GuiThread.h"
#include "link/LinkCommand.h"
#include "link/UnitLink.h"
#include "model/AutomationState.h"
#include "model/GlobalState.h"
#include "model/InstanceOps.h"
#include "model/LinkHooks.h"
#include "model/ProgramOps.h"
#include "tests/integration/SimUnitProcess.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LinkModelBench.h"
#include "tests/support/StatusRecorder.h"
#include "tests/support/TransferModel.h"

#include <jack/jack.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

namespace {

using namespace std::chrono_literals;

bool JackServerAnswers() {
    jack_status_t status{};
    jack_client_t* client = jack_client_open("korvel-probe", JackNoStartServer, &status);
    if (!client) return false;
    jack_client_close(client);
    return true;
}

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
        MarkGuiThread();
        ASSERT_TRUE(unit.Start({"--api", "jack"}, 10s)) << "the simulated unit did not start";
        StartFreshModel();
        FillModel();
        InstallEditorHooks(&status);
        InstallLinkHooks(&link);
        link.SetPort(&connection);
        connection.inputPortChosen = [this](int chosen, int firstUnit) {
            link.SetInputPorts(chosen, firstUnit);
        };
        connection.InputQueue().wake = [this] {
            const std::lock_guard<std::mutex> lock(wakeMutex);
            woken = true;
            wakeUp.notify_one();
        };
        ASSERT_TRUE(connection.SetUpMidiPorts());
        connection.connected = 1;
        clock.Advance(208); // a heartbeat that offers the handshake
        link.Link_Heartbeat();
        ASSERT_TRUE(PumpUntil([this] { return !link.IsOff() && !unit.FramesOf(kCmdLinkOnReply).empty(); }))
            << "the link did not come on";
    }
    void TearDown() override {
        InstallLinkHooks(nullptr);
        InstallEditorHooks(nullptr);
        Automation_ResetTables();
    }

    // The GUI loop: hands every message that came in to the link at once, and reads what the
    // unit printed, until done() holds or the time is up.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            connection.InputQueue().Drain([this](std::vector<uint8_t>& message) {
                link.Link_HandleMessage(message.data(), message.size());
            });
            unit.Poll();
            if (done()) return true;
            if (std::chrono::steady_clock::now() >= end) return false;
            std::unique_lock<std::mutex> lock(wakeMutex);
            wakeUp.wait_for(lock, 2ms, [this] { return woken; });
            woken = false;
        }
    }

    // Runs a transfer to its end; false when it did not end well in time.
    bool RunTransfer(void (LinkTransfers::*start)(), std::chrono::milliseconds timeout) {
        (link.Transfers().*start)();
        const bool ended = PumpUntil([this] { return link.State().status == kLinkDone; }, timeout);
        if (!ended) ADD_FAILURE() << "the transfer did not end; status " << int(link.State().status);
        return ended;
    }

    // Sends, checks what the unit received, spoils the model, fetches the data back and checks
    // that the model is as it was before the send.
    void SendAndFetchBack(void (LinkTransfers::*send)(), void (LinkTransfers::*request)(),
                          const std::vector<Expected>& expected, void (*spoil)(),
                          std::chrono::milliseconds timeout) {
        const ModelParts before = Model();
        const size_t chunksBefore = unit.Chunks().size();
        ASSERT_TRUE(RunTransfer(send, timeout));
        ASSERT_TRUE(PumpUntil([&] { return unit.Chunks().size() >= chunksBefore + expected.size(); }));
        for (size_t i = 0; i < expected.size(); ++i) {
            const SimUnitProcess::Chunk& got = unit.Chunks()[chunksBefore + i];
            EXPECT_EQ(got.slot, expected[i].slot);
            EXPECT_EQ(got.instance, expected[i].instance);
            EXPECT_TRUE(got.hex == Hex(expected[i].bytes)) << expected[i].slot << " " << expected[i].instance;
        }
        spoil();
        ASSERT_NE(Differences(Model(), before), "");
        ASSERT_TRUE(RunTransfer(request, timeout));
        EXPECT_EQ(Differences(Model(), before), "");
    }

    std::mutex wakeMutex;
    std::condition_variable wakeUp;
    bool woken = false; // the input queue woke the loop
    FakeClock clock;
    StatusRecorder status;
    UnitLink link{clock};
    AppSettings settings;
    MidiSystemRt system{{MidiSystemRt::Api::kJack}};
    MidiConnection connection{system, settings};
    SimUnitProcess unit;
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
