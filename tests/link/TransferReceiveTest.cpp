// Transfers from the unit to the program: requested or not, what the model holds afterwards,
// and what a bad, oversized or unfinished transfer leaves behind.

#include "tests/link/TransferFixture.h"

#include "model/InstanceOps.h"

#include <cstring>

namespace {

using Receiving = TransferTest;

size_t PacketsOf(const Bytes& chunk) {
    return (chunk.size() + kTransferPacketSize - 1) / kTransferPacketSize;
}

size_t AcksSent(const SimUnit& unit) {
    return unit.FramesOf(kCmdAck).size();
}

// A chunk head with a body of junk: the tag is right, nothing after it reads.
Bytes Damaged(const char* tag, size_t bodySize) {
    Bytes chunk(tag, tag + 4);
    const uint32_t length = uint32_t(bodySize);
    for (int shift = 0; shift < 32; shift += 8) chunk.push_back(uint8_t(length >> shift));
    for (size_t i = 0; i < bodySize; ++i) chunk.push_back(uint8_t(i * 13 + 7));
    return chunk;
}

// Whatever the program sends, the unit sends back when asked, and the model ends exactly as it
// was before it sent.
TEST_F(Receiving, EachKindSentAndFetchedBackLeavesTheModelAsItWas) {
    const struct {
        const char* name;
        void (LinkTransfers::*send)();
        void (LinkTransfers::*request)();
        void (*scramble)();
        const char* start;
        const char* progress;
        const char* done;
    } kinds[] = {
        {"project", &LinkTransfers::Link_SendProject, &LinkTransfers::Link_RequestProject, StartOver,
         "Step 1/9. Receiving Project data", "Receiving All data: Project common ...",
         "Receiving All data: Done"},
        {"bank", &LinkTransfers::Link_SendBank, &LinkTransfers::Link_RequestBank,
         [] { Bank_Initialize(*GetInstance(kCurrent), 0, 0); }, "Step 1/1. Receiving Bank data, instance 3",
         "Receiving Bank data: Instance 3", "Receiving Bank data: Done"},
        {"program", &LinkTransfers::Link_SendProgram, &LinkTransfers::Link_RequestProgram,
         [] {
             InstanceModel& instance = *GetInstance(kCurrent);
             Program_SetName(instance, kCurrentProgram, "changed");
             instance.lanes[kCurrentProgram].lane[2][7] ^= 1;
         },
         "Receiving Program 06, instance 3", "Receiving Program data: P006, Instance 3",
         "Receiving Program data: Done"},
        {"automation", &LinkTransfers::Link_SendAutomation, &LinkTransfers::Link_RequestAutomation,
         [] { Automation_ResetTables(); }, "Receiving automation data", "Receiving automation data",
         "Receiving automation data: Done"},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const ModelParts before = Model();
        (Transfers().*kind.send)();
        bench.Pump();
        ASSERT_EQ(State().status, kLinkDone);
        kind.scramble();
        ASSERT_NE(Differences(Model(), before), "");

        Status().Clear();
        (Transfers().*kind.request)();
        bench.Pump();
        EXPECT_EQ(State().status, kLinkDone);
        EXPECT_EQ(Differences(Model(), before), "");
        const auto bars = Bars();
        ASSERT_GE(bars.size(), 3u);
        EXPECT_EQ(bars[0].text, kind.start);
        EXPECT_EQ(bars[0].percent, 0);
        EXPECT_EQ(bars[1].text, kind.progress);
        EXPECT_EQ(bars.back().text, kind.done);
        EXPECT_EQ(bars.back().percent, 100);
        EXPECT_EQ(bars.back().timeoutMs, kTransferDoneMs);
    }
}

// The unit may start on its own; the program follows it into the instance the start names,
// while its texts name the current instance and program.
TEST_F(Receiving, TheUnitMayStartUnasked) {
    Unit().chunks.programs[6] = ProgramChunk(kCurrent);
    Unit().StartTransfer(kCmdStartProgram, 6);
    bench.Pump();

    EXPECT_EQ(State().status, kLinkDone);
    EXPECT_STREQ(Inst(6).programNames[Inst(6).CurrentProgramIndex()], "i2 p5");
    const auto bars = Bars();
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(bars[0].text, "Receiving Program data: P006, Instance 3");
    EXPECT_EQ(bars[0].percent, 71);
    EXPECT_EQ(bars[2].text, "Receiving Program data: Done");
    EXPECT_EQ(AcksSent(Unit()), 3u); // the start and the two packets, not the end
}

// A chunk that does not read is not acknowledged, changes nothing, and says why for two
// seconds; nothing is reported to the unit. A project is refused at the bad part.
TEST_F(Receiving, AChunkThatFailsToReadLeavesTheModelAndShowsWhy) {
    Transfers().Link_SendProject(); // the unit now holds a good project
    bench.Pump();
    const SimUnit::Chunks good = Unit().chunks;

    const struct {
        const char* name;
        void (LinkTransfers::*request)();
        void (*damage)(SimUnit::Chunks& chunks);
        size_t acks; // acknowledgements the program sends in all
    } cases[] = {
        {"bank", &LinkTransfers::Link_RequestBank,
         [](SimUnit::Chunks& c) { c.banks[kCurrent] = Damaged("bbnk", 900); },
         1 + PacketsOf(Damaged("bbnk", 900))},
        {"program", &LinkTransfers::Link_RequestProgram,
         [](SimUnit::Chunks& c) { c.programs[kCurrent] = Damaged("prog", 587); }, 1 + 2},
        {"project common part", &LinkTransfers::Link_RequestProject,
         [](SimUnit::Chunks& c) { c.common = Damaged("prj1", 40); }, 1 + 1},
        {"project bank 3", &LinkTransfers::Link_RequestProject,
         [](SimUnit::Chunks& c) { c.banks[3] = Damaged("bbnk", 900); },
         // the start, the common part and its end, banks 0 to 2 with their ends, bank 3's packets
         1 + PacketsOf(good.common) + 1 + PacketsOf(good.banks[0]) + PacketsOf(good.banks[1]) +
             PacketsOf(good.banks[2]) + 3 + PacketsOf(Damaged("bbnk", 900))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Unit().chunks = good;
        c.damage(Unit().chunks);
        StartOver();
        const ModelParts before = Model();
        Unit().ClearLog();
        Status().Clear();

        (Transfers().*c.request)();
        bench.Pump();
        EXPECT_EQ(State().status, kLinkError);
        EXPECT_EQ(Differences(Model(), before), "");
        EXPECT_EQ(AcksSent(Unit()), c.acks);
        EXPECT_TRUE(Sent(kCmdError).empty());
        ASSERT_FALSE(Status().Entries().empty());
        const StatusRecorder::Entry& last = Status().Entries().back();
        EXPECT_EQ(last.percent, -1);
        EXPECT_EQ(last.timeoutMs, kTimedStatusMs);
        EXPECT_EQ(last.text.rfind("error", 0), 0u) << last.text;
    }
}

TEST_F(Receiving, APacketBeyondTheTransferBufferEndsTheTransfer) {
    const Bytes huge = Damaged("bbnk", size_t(kChunkCapacity));
    Unit().chunks.banks[kCurrent] = huge;
    const ModelParts before = Model();
    Transfers().Link_RequestBank();
    bench.Pump();

    EXPECT_EQ(State().status, kLinkError);
    EXPECT_EQ(Status().Count("USB Link unit-app overflow Error"), 1);
    EXPECT_EQ(Status().Entries().back().timeoutMs, kTimedStatusMs);
    // The start and every packet that fitted; not the one that would not.
    EXPECT_EQ(AcksSent(Unit()), 1 + size_t(kChunkCapacity) / size_t(kTransferPacketSize));
    EXPECT_LE(TransferBuffer.size, kChunkCapacity);
    EXPECT_EQ(Differences(Model(), before), "");
    EXPECT_TRUE(Sent(kCmdError).empty());
}

// A unit that falls silent part-way through a project: the time-out comes after 2500 ms, the
// banks that did arrive are not taken, and the next transfer works.
TEST_F(Receiving, AUnitSilentMidProjectTimesOutAndChangesNothing) {
    Transfers().Link_SendProject();
    bench.Pump();
    const SimUnit::Chunks& held = Unit().chunks;
    Unit().packetsBeforeSilence = int(PacketsOf(held.common) + PacketsOf(held.banks[0]) +
                                      PacketsOf(held.banks[1]) + PacketsOf(held.banks[2]) + 10);
    Unit().chunks.programs[kCurrent] = ProgramChunk(kCurrent);
    StartOver();
    const ModelParts before = Model();

    Transfers().Link_RequestProject();
    bench.Pump();
    ASSERT_TRUE(Unit().silent);
    EXPECT_EQ(State().status, kXferProjectBanks);
    bench.RunFor(2400);
    EXPECT_EQ(Status().Count("USB Link timeout error"), 0);
    bench.RunFor(400);
    EXPECT_EQ(Status().Count("USB Link timeout error"), 1);
    EXPECT_EQ(State().status, kLinkError);
    EXPECT_EQ(Differences(Model(), before), "");

    Unit().silent = false;
    Transfers().Link_RequestProgram();
    bench.Pump();
    EXPECT_EQ(State().status, kLinkDone);
    EXPECT_STREQ(Inst(kCurrent).programNames[Inst(kCurrent).CurrentProgramIndex()], "i2 p5");
}

// A bank from the unit that stops after some of its packets, for each way a receive can end
// early: the bank is never taken, and the model is as it was.
TEST_F(Receiving, ABankThatStopsPartWayLeavesTheModelAsItWas) {
    Transfers().Link_SendBank();
    bench.Pump();
    const Bytes bank = Unit().chunks.banks[kCurrent];
    ASSERT_GT(PacketsOf(bank), 10u);
    Bank_Initialize(Inst(kCurrent), 0, 0); // what the unit would bring back differs from the model
    const struct {
        const char* name;
        void (*stop)(LinkModelBench& bench); // after the unit fell silent part-way
        LinkStatus_t status;                 // the link's status afterwards
    } endings[] = {
        {"time-out", [](LinkModelBench& b) { b.RunFor(2800); }, kLinkError},
        {"error from the unit", [](LinkModelBench& b) { b.unit.SendError(13); }, kLinkError},
        {"handshake from the unit", [](LinkModelBench& b) { b.unit.SendFrame(kCmdHandshake, 0); }, kLinkOn},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        Unit().chunks.banks[kCurrent] = bank;
        Unit().silent = false;
        Unit().packetsBeforeSilence = 7;
        const ModelParts before = Model();
        Transfers().Link_RequestBank();
        bench.Pump();
        ASSERT_TRUE(Unit().silent);
        EXPECT_EQ(State().status, kXferBank);
        Unit().silent = false;
        Unit().packetsBeforeSilence = -1;
        ending.stop(bench);
        bench.Pump();
        EXPECT_EQ(State().status, ending.status);
        EXPECT_EQ(Differences(Model(), before), "");
    }
}

TEST_F(Receiving, APacketOfAnotherKindIsDroppedWithoutAcknowledgement) {
    Unit().chunks.banks[kCurrent] = BankChunk(kCurrent);
    Unit().wrongDataCommand = kCmdProgramData;
    Transfers().Link_RequestBank();
    bench.Pump();

    EXPECT_EQ(AcksSent(Unit()), 1u); // the start only
    EXPECT_EQ(State().status, kXferBank);
    EXPECT_EQ(TransferBuffer.size, 0);
}

// A data packet that begins with the chunk's tag starts the chunk afresh, wherever it falls.
TEST_F(Receiving, ATagInTheMiddleOfABankRestartsIt) {
    const Bytes source = BankChunk(5);
    Bytes chunk = Damaged("bbnk", kTransferPacketSize - 8);
    chunk.insert(chunk.end(), source.begin(), source.end());
    Unit().chunks.banks[kCurrent] = chunk;
    Transfers().Link_RequestBank();
    bench.Pump();

    EXPECT_EQ(State().status, kLinkDone);
    EXPECT_EQ(BankChunk(kCurrent), source);
}

// Acknowledgements belong to sending: one that comes while the program receives sends nothing.
// Starts, bank packets and ends that name no instance are dropped.
TEST_F(Receiving, StrayAcknowledgementsAndUnknownInstancesAreDropped) {
    Unit().answerRequests = false;
    Transfers().Link_RequestProgram();
    Unit().SendFrame(kCmdAck, 0);
    Unit().SendFrame(kCmdStartBank, 8);
    bench.Pump();
    EXPECT_TRUE(Sent(kCmdProgramData).empty());
    EXPECT_TRUE(Sent(kCmdProgramEnd).empty());
    EXPECT_EQ(AcksSent(Unit()), 0u);
    EXPECT_EQ(State().status, kXferProgram);

    Unit().SendFrame(kCmdStartProject, 0);
    Unit().SendPacket(kCmdProjectData, 0, CommonChunk());
    Unit().SendPacket(kCmdProjectEnd, 0);
    Unit().SendPacket(kCmdBankData, 9, Bytes{'b', 'b', 'n', 'k'});
    Unit().SendPacket(kCmdBankEnd, 9);
    bench.Pump();
    EXPECT_EQ(AcksSent(Unit()), 3u); // the start, the packet and the common part's end
    EXPECT_EQ(State().status, kXferProjectBanks);
}

} // namespace
