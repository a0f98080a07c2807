// Transfers from the program to the unit: the packets, the percentages and texts, the end, and
// what the unit holds afterwards.

#include "tests/link/TransferFixture.h"

namespace {

using Sending = TransferTest;

TEST_F(Sending, AProgramGoesOutAsTwoPacketsThenItsEnd) {
    const Bytes chunk = ProgramChunk(kCurrent);
    ASSERT_EQ(chunk.size(), 595u);
    Transfers().Link_SendProgram();
    bench.Pump();

    ASSERT_EQ(Sent(kCmdStartProgram).size(), 1u);
    EXPECT_EQ(Sent(kCmdStartProgram)[0].instance, kCurrent);
    const auto packets = Sent(kCmdProgramData);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0].payload.size(), 428u);
    EXPECT_EQ(packets[1].payload.size(), 167u);
    for (const auto& packet : packets) {
        EXPECT_EQ(packet.counter, 0);
        EXPECT_EQ(packet.instance, kCurrent);
    }
    ASSERT_EQ(Sent(kCmdProgramEnd).size(), 1u);
    EXPECT_EQ(Unit().chunks.programs[kCurrent], chunk);

    const auto bars = Bars();
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_EQ(bars[0].text, "Sending Program 06, instance 3");
    EXPECT_EQ(bars[0].percent, 0);
    EXPECT_EQ(bars[1].text, "Sending Program data: P006, Instance 3");
    EXPECT_EQ(bars[1].percent, 71);
    EXPECT_EQ(bars[2].percent, 99);
    EXPECT_EQ(bars[3].text, "Sending Program data: Done");
    EXPECT_EQ(bars[3].percent, 100);
    EXPECT_EQ(bars[3].timeoutMs, kTransferDoneMs);
    EXPECT_EQ(bars[2].timeoutMs, -1);
    EXPECT_EQ(State().status, kLinkDone);
}

// Every chunk arrives whole and as the writers make it, in packets of at most 428 bytes that
// begin with the chunk's tag, and no running bar passes 99 (a bank of 128 programs and 128
// automation items are both larger than the sizes the percentages were made for).
TEST_F(Sending, EveryKindReachesTheUnitByteForByte) {
    for (int p = 0; p < 128; ++p) Program_SetName(Inst(kCurrent), p, "long bank");
    Inst(kCurrent).bank.bytes[kBankNumPrograms] = 120;
    while (Automation_AddLearnedItem(MidiItem(40)) >= 0) {
    }
    ASSERT_GE(Automation_RowCount(), 100);

    const struct {
        const char* name;
        void (LinkTransfers::*start)();
        uint8_t data, end;
        const char* tag;
        const char* done;
    } kinds[] = {
        {"project", &LinkTransfers::Link_SendProject, kCmdBankData, kCmdBankEnd, "bbnk",
         "Sending All data: Done"},
        {"bank", &LinkTransfers::Link_SendBank, kCmdBankData, kCmdBankEnd, "bbnk", "Sending Bank data: Done"},
        {"automation", &LinkTransfers::Link_SendAutomation, kCmdAutomationData, kCmdAutomationEnd, "autm",
         "Sending automation data: Done"},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        Unit().ClearLog();
        Status().Clear();
        (Transfers().*kind.start)();
        bench.Pump();

        const auto packets = Sent(kind.data);
        ASSERT_FALSE(packets.empty());
        for (const auto& packet : packets) EXPECT_LE(packet.payload.size(), size_t(kTransferPacketSize));
        EXPECT_EQ(std::string(packets[0].payload.begin(), packets[0].payload.begin() + 4), kind.tag);
        const auto bars = Bars();
        ASSERT_FALSE(bars.empty());
        for (size_t i = 0; i + 1 < bars.size(); ++i) {
            EXPECT_GE(bars[i].percent, 0);
            EXPECT_LE(bars[i].percent, 99) << bars[i].text;
        }
        EXPECT_EQ(bars.back().text, kind.done);
        EXPECT_EQ(bars.back().percent, 100);
        EXPECT_EQ(State().status, kLinkDone);
    }
    EXPECT_EQ(Unit().chunks.common, CommonChunk());
    for (int i = 0; i < kInstanceCount; ++i) EXPECT_EQ(Unit().chunks.banks[size_t(i)], BankChunk(i)) << i;
    EXPECT_EQ(Unit().chunks.automation, AutomationChunk());
}

TEST_F(Sending, AProjectIsTheCommonPartThenTheEightBanksInTurn) {
    Transfers().Link_SendProject();
    bench.Pump();

    std::vector<int> order; // the frame instance of each end packet, common part first
    for (const SimUnit::Received& frame : Unit().Log())
        if (frame.command == kCmdProjectEnd || frame.command == kCmdBankEnd) order.push_back(frame.instance);
    EXPECT_EQ(order, (std::vector<int>{0, 0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Sent(kCmdProjectData)[0].instance, 0);
    EXPECT_EQ(Bars().front().text, "Step 1/9. Sending Project data");

    // The bars of instance 4's bank lie between 4 x 12 + 3 and 12 more.
    int shown = 0;
    for (const auto& bar : Bars()) {
        if (bar.text != "Sending All data: Instance 5 / 8 ...") continue;
        EXPECT_GE(bar.percent, 51);
        EXPECT_LE(bar.percent, 63);
        ++shown;
    }
    EXPECT_GT(shown, 1);
}

// The progress names the part on its way: the common part, then each instance's bank from its
// first packet on, also where a bank begins at the percent the part before it ended with.
TEST_F(Sending, TheProjectsProgressNamesThePartOnItsWay) {
    Transfers().Link_SendProject();
    size_t seen = 0; // frames of the unit's log looked at
    int banks = 0;   // bank packets looked at
    while (Unit().HasOutput()) {
        // One frame at a time, so that the text shown as each packet goes out can be read.
        std::vector<uint8_t> frame = Unit().TakeOutput();
        bench.link.Link_HandleMessage(frame.data(), frame.size());
        for (const auto& log = Unit().Log(); seen < log.size(); ++seen) {
            const SimUnit::Received& sent = log[seen];
            if (sent.command == kCmdProjectData) {
                EXPECT_EQ(Bars().back().text, "Sending All data: Project common ...");
            } else if (sent.command == kCmdBankData) {
                EXPECT_EQ(Bars().back().text,
                          "Sending All data: Instance " + std::to_string(sent.instance + 1) + " / 8 ...");
                ++banks;
            }
        }
    }
    EXPECT_GT(banks, 8);
    EXPECT_EQ(Bars().back().text, "Sending All data: Done");
}

TEST_F(Sending, AutomationWithoutItemsEndsAtTheFirstAcknowledgement) {
    Automation_ResetTables();
    Transfers().Link_SendAutomation();
    bench.Pump();

    std::vector<int> commands;
    for (const SimUnit::Received& frame : Unit().Log()) commands.push_back(frame.command);
    EXPECT_EQ(commands, (std::vector<int>{kCmdStartAutomation, kCmdAutomationEnd}));
    EXPECT_EQ(Bars().back().text, "Sending automation data: Done");
    EXPECT_TRUE(Unit().chunks.automation.empty());
}

// A unit that stops acknowledging leaves the program waiting until the time-out, which then
// ends the transfer and is reported; the next transfer starts afresh.
TEST_F(Sending, AUnitThatFallsSilentTimesOutAfter2500Ms) {
    Unit().packetsBeforeSilence = 3; // it acknowledges three packets, then no more
    Transfers().Link_SendBank();
    bench.Pump();
    ASSERT_EQ(Sent(kCmdBankData).size(), 4u);
    const ModelParts before = Model();

    bench.RunFor(2400);
    EXPECT_EQ(State().status, kXferBank);
    EXPECT_EQ(Status().Count("USB Link timeout error"), 0);
    bench.RunFor(400);
    EXPECT_EQ(State().status, kLinkError);
    EXPECT_EQ(Status().Count("USB Link timeout error"), 1);
    ASSERT_EQ(Sent(kCmdError).size(), 1u);
    EXPECT_EQ(Sent(kCmdError)[0].payload, (Bytes{kLinkErrTimeout, 0, 0}));
    EXPECT_EQ(Differences(Model(), before), "");

    Unit().silent = false;
    Transfers().Link_SendProgram();
    bench.Pump();
    EXPECT_EQ(State().status, kLinkDone);
    EXPECT_EQ(Unit().chunks.programs[kCurrent], ProgramChunk(kCurrent));
}

// One frame of a transfer lost on the way, while the unit goes on answering keep-alives: the
// transfer times out after 2500 ms without a frame of its own, and the next one works.
TEST_F(Sending, ATransferThatLostAFrameTimesOutThoughKeepAlivesAreAnswered) {
    Unit().chunks.banks[kCurrent] = BankChunk(kCurrent);
    const struct {
        const char* name;
        void (LinkTransfers::*start)();
        uint8_t lost; // the unit's second frame of this command is lost
    } cases[] = {
        {"send, the acknowledgement of its first packet lost", &LinkTransfers::Link_SendBank, kCmdAck},
        {"receive, its second packet lost", &LinkTransfers::Link_RequestBank, kCmdBankData},
    };
    constexpr size_t kCommandByte = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Status().Clear();
        (Transfers().*c.start)();
        int seen = 0;
        while (Unit().HasOutput()) {
            std::vector<uint8_t> frame = Unit().TakeOutput();
            if (frame[kCommandByte] == c.lost && ++seen == 2) continue;
            bench.link.Link_HandleMessage(frame.data(), frame.size());
        }
        ASSERT_EQ(seen, 2);
        ASSERT_EQ(State().status, kXferBank);
        const size_t keepAlivesBefore = Sent(kCmdKeepAlive).size();

        bench.RunFor(2400);
        EXPECT_EQ(State().status, kXferBank);
        EXPECT_EQ(Status().Count("USB Link timeout error"), 0);
        bench.RunFor(400);
        EXPECT_EQ(State().status, kLinkError);
        EXPECT_EQ(Status().Count("USB Link timeout error"), 1);
        EXPECT_GE(Sent(kCmdKeepAlive).size(), keepAlivesBefore + 13); // and the unit answered each

        Transfers().Link_SendProgram();
        bench.Pump();
        EXPECT_EQ(State().status, kLinkDone);
    }
}

// Packets from the unit while the program sends belong to no transfer of the program: they
// neither join the chunk going out nor get an acknowledgement.
TEST_F(Sending, PacketsFromTheUnitDuringASendAreDropped) {
    Unit().acksLeft = 1; // only the start is acknowledged
    Transfers().Link_SendProgram();
    bench.Pump();
    ASSERT_EQ(Sent(kCmdProgramData).size(), 1u);
    const size_t acks = Unit().Log().size();

    const uint8_t stray[] = {'p', 'r', 'o', 'g', 1, 2, 3};
    Unit().SendPacket(kCmdProgramData, kCurrent, stray);
    Unit().SendPacket(kCmdProgramEnd, kCurrent);
    bench.Pump();
    EXPECT_EQ(Unit().Log().size(), acks);
    EXPECT_EQ(State().status, kXferProgram);

    Unit().acksLeft = -1;
    Unit().SendFrame(kCmdAck, 0);
    bench.Pump();
    EXPECT_EQ(Unit().chunks.programs[kCurrent], ProgramChunk(kCurrent));
}

} // namespace
