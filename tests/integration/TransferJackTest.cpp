// Transfers between the program and the simulated unit running as its own process, over the
// MIDI ports of a JACK server: each kind goes to the unit, which receives exactly the bytes the
// program's writers made, and comes back from it into the model as it was. Every test tells how
// many frames were sent again for the JACK server and where the frames went, and fails when one
// was lost inside the program.

#include "formats/FileCommands.h"
#include "formats/FileDialogs.h"
#include "model/AutomationState.h"
#include "model/GlobalState.h"
#include "model/InstanceOps.h"
#include "model/LinkCommand.h"
#include "model/LinkHooks.h"
#include "model/ProgramOps.h"
#include "tests/integration/TransferHarness.h"
#include "tests/support/DamagedFiles.h"
#include "tests/support/LinkModelBench.h"
#include "tests/support/StatusRecorder.h"
#include "tests/support/TransferModel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// File dialogs that answer every prompt with one path.
class OnePathDialogs : public FileDialogs {
  public:
    explicit OnePathDialogs(std::string path) : path_(std::move(path)) {}
    std::optional<std::string> PromptOpen(const std::string&, const char*) override { return path_; }
    std::optional<std::string> PromptSave(const std::string&, const std::string&, const char*) override {
        return path_;
    }

  private:
    std::string path_;
};

TransferModel::Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return TransferModel::Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& path, const TransferModel::Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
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
        StartFreshModel();
        FillModel();
        InstallEditorHooks(&status);
        InstallLinkHooks(&jack.link);
        ASSERT_TRUE(jack.Start()) << "the simulated unit did not link up over JACK";
        started = jack.Settled();
    }
    void TearDown() override {
        if (started) {
            const TransferHarness::Counts counts = jack.Settled() - *started;
            const size_t again = counts.programRepeats + counts.unitRepeats;
            std::printf("%zu frames lost by the JACK server were sent again; %s\n", again,
                        counts.Text().c_str());
            RecordProperty("frames_sent_again", int(again));
            EXPECT_EQ(counts.LostInsideTheProgram(), "");
        }
        InstallLinkHooks(nullptr);
        InstallEditorHooks(nullptr);
        Automation_ResetTables();
    }

    // Runs a transfer to its end and tells where its frames went.
    void Run(const std::string& what, void (LinkTransfers::*start)(), std::chrono::milliseconds timeout) {
        const TransferHarness::Counts before = jack.Settled();
        const bool ended = jack.RunTransfer([&] { (jack.link.Transfers().*start)(); }, timeout);
        const TransferHarness::Counts counts = jack.Settled() - before;
        std::printf("%s: %s; %s\n", what.c_str(), ended ? "done" : "failed", counts.Text().c_str());
        EXPECT_TRUE(ended) << "the transfer did not end; status " << int(jack.link.State().status);
    }

    // Sends, checks what the unit received, spoils the model, fetches the data back and checks
    // that the model is as it was before the send.
    void SendAndFetchBack(const std::string& what, void (LinkTransfers::*send)(),
                          void (LinkTransfers::*request)(), const std::vector<Expected>& expected,
                          void (*spoil)(), std::chrono::milliseconds timeout) {
        const ModelParts before = Model();
        const size_t chunksBefore = jack.unit.Chunks().size();
        Run(what + " to the unit", send, timeout);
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
        Run(what + " from the unit", request, timeout);
        EXPECT_EQ(Differences(Model(), before), "");
    }

    StatusRecorder status;
    TransferHarness jack;
    std::optional<TransferHarness::Counts> started; // the counts once the link was up
};

TEST_F(TransferJackTest, AProjectSentAndFetchedBackLeavesTheModelByteForByte) {
    std::vector<Expected> expected = {{"common", 0, CommonChunk()}};
    for (int i = 0; i < kInstanceCount; ++i) expected.push_back({"bank", i, BankChunk(i)});
    SendAndFetchBack("project", &LinkTransfers::Link_SendProject, &LinkTransfers::Link_RequestProject,
                     expected, StartOver, 90s);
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
        SendAndFetchBack(kind.name, kind.send, kind.request, {kind.expected}, kind.spoil, 30s);
    }
}

// Ten banks to the unit and ten back, as a user meets them: nothing is sent again, the timer
// tick runs on the real time with its keep-alives, and a transfer that lost a frame fails with
// the time-out. Each one ends done, or the counts trace its failure to the JACK server: a frame
// it lost, or one it delivered twice, which spoils the chunk.
TEST_F(TransferJackTest, TenBanksEachWayEndDoneOrLoseTheirFramesInTheJackServer) {
    constexpr int kTransfers = 10;
    jack.repeatLostFrames = false;
    jack.heartbeat = true;
    jack.unit.Command("chunk bank " + std::to_string(kCurrent) + " " + Hex(BankChunk(kCurrent)));
    const struct {
        const char* name;
        void (LinkTransfers::*start)();
        const char* doneText;
    } ways[] = {
        {"bank to the unit", &LinkTransfers::Link_SendBank, "Sending Bank data: Done"},
        {"bank from the unit", &LinkTransfers::Link_RequestBank, "Receiving Bank data: Done"},
    };
    for (const auto& way : ways) {
        int done = 0;
        for (int i = 1; i <= kTransfers; ++i) {
            SCOPED_TRACE(std::string(way.name) + " " + std::to_string(i));
            const TransferHarness::Counts before = jack.Settled();
            const bool ended = jack.RunTransfer([&] { (jack.link.Transfers().*way.start)(); }, 60s);
            const TransferHarness::Counts counts = jack.Settled() - before;
            const std::string outcome = ended ? "done" : "failed (" + status.Entries().back().text + ")";
            std::printf("%s %d: %s; %s\n", way.name, i, outcome.c_str(), counts.Text().c_str());
            EXPECT_EQ(counts.LostInsideTheProgram(), "");
            if (ended)
                ++done;
            else
                EXPECT_NE(counts.JackFaults(), "") << "a transfer failed that the JACK server carried whole";
        }
        EXPECT_EQ(status.Count(way.doneText), done);
        std::printf("%s: %d of %d done\n", way.name, done, kTransfers);
    }
}

// The program's second bank packet is lost on its way, and the unit, which goes on answering
// keep-alives, never acknowledges it: the send fails with the time-out once 2500 ms have passed
// without a frame of the transfer, and then the file commands work and the link carries the
// bank that a load sends.
TEST_F(TransferJackTest, ASendThatLostAFrameTimesOutThoughKeepAlivesAreAnsweredAndTheLinkRecovers) {
    constexpr size_t kCommandByte = 3;
    int bankPackets = 0;
    jack.loses = [&](const std::vector<uint8_t>& frame) {
        return frame[kCommandByte] == kCmdBankData && ++bankPackets == 2;
    };
    jack.repeatLostFrames = false;
    jack.link.Transfers().Link_SendBank();
    ASSERT_TRUE(jack.PumpUntil([&] { return bankPackets >= 2; }));
    ASSERT_EQ(jack.link.State().status, kXferBank);

    // One keep-alive every 208 ms; the unit answers each one that reaches it.
    int answered = 0;
    auto keepAlive = [&] {
        const size_t before = jack.MessagesReceived();
        jack.clock.Advance(208);
        jack.link.Link_Heartbeat();
        answered += jack.PumpUntil([&] { return jack.MessagesReceived() > before; }, 2s);
    };
    for (int i = 0; i < 12; ++i) keepAlive(); // 2496 ms
    EXPECT_GE(answered, 6) << "the unit did not answer the keep-alives";
    EXPECT_EQ(jack.link.State().status, kXferBank);
    EXPECT_EQ(status.Count("USB Link timeout error"), 0);
    keepAlive(); // 2704 ms
    EXPECT_EQ(jack.link.State().status, kLinkError);
    EXPECT_EQ(status.Count("USB Link timeout error"), 1);

    jack.loses = nullptr;
    jack.repeatLostFrames = true;
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("korvel-lost-frame-" + std::to_string(getpid()) + ".fxb");
    OnePathDialogs dialogs(file.string());
    InstallFileDialogs(&dialogs);
    SaveBankCmd();
    EXPECT_TRUE(std::filesystem::exists(file)) << status.Entries().back().text;
    const size_t chunksBefore = jack.unit.Chunks().size();
    LoadBankCmd();
    EXPECT_TRUE(jack.PumpUntil([&] { return jack.link.State().status == kLinkDone; }, 30s))
        << "the bank a load sends did not reach the unit; status " << int(jack.link.State().status);
    EXPECT_EQ(status.Count("error: USB Link transfer running"), 0);
    EXPECT_EQ(status.Count("Sending Bank data: Done"), 1);
    ASSERT_TRUE(jack.PumpUntil([&] { return jack.unit.Chunks().size() > chunksBefore; }));
    EXPECT_EQ(jack.unit.Chunks().back().slot, "bank");
    EXPECT_TRUE(jack.unit.Chunks().back().hex == Hex(BankChunk(kCurrent)));
    InstallFileDialogs(nullptr);
    std::filesystem::remove(file);
}

// With the link on, bank files that fail to load send nothing: no frame leaves for the unit,
// the model is as it was, and the status shows the load's error text, which stays.
TEST_F(TransferJackTest, AFailedBankLoadSendsNoFrameAndShowsItsError) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("korvel-failed-load-" + std::to_string(getpid()) + ".fxb");
    ResultText saved;
    SaveBankFile(CurrentInstance(), file.c_str(), saved);
    ASSERT_TRUE(saved.Empty()) << saved.c_str();
    const Bytes intact = ReadBytes(file);
    Program_SetName(CurrentInstance(), kCurrentProgram, "not from the file");
    OnePathDialogs dialogs(file.string());
    InstallFileDialogs(&dialogs);
    for (const DamagedFile& copy : DamagedCopies(FileKind::Bank, intact, kCurrentProgram)) {
        SCOPED_TRACE(copy.what);
        WriteBytes(file, copy.bytes);
        const ModelParts before = Model();
        const size_t framesBefore = jack.FramesSent();
        LoadBankCmd();
        EXPECT_FALSE(jack.PumpUntil([&] { return jack.FramesSent() > framesBefore; }, 200ms));
        EXPECT_EQ(jack.FramesSent(), framesBefore);
        EXPECT_EQ(Differences(Model(), before), "");
        ASSERT_FALSE(status.Entries().empty());
        EXPECT_EQ(status.Entries().back().text.rfind(copy.text, 0), 0u) << status.Entries().back().text;
        EXPECT_EQ(status.Entries().back().timeoutMs, -1);
    }
    InstallFileDialogs(nullptr);
    std::filesystem::remove(file);
}

} // namespace
