/*
 * Drives the app's side of the unit link against a simulated unit and checks the frames sent, the
 * state record, the status texts and the indicator calls. Each test builds its own bench, so no
 * link state passes from one test to the next. What the link sends is read back from the unit's
 * log; what the unit sends waits until Pump or Tick hands it to the link. A tick stands for 16 ms,
 * which gives counts such as 13 ticks (208 ms) and 63 ticks (1008 ms). Several tests clear the
 * logs after linking up, so that setup traffic stays out of their counts.
 */
#include "link/UnitLink.h"
#include "model/LinkCommand.h"
#include "tests/support/LinkTestBench.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <tuple>
#include <vector>

// Stays outside the unnamed namespace because googletest finds PrintTo by argument-dependent
// lookup, in the namespace of LinkStatus_t.
void PrintTo(LinkStatus_t status, std::ostream* os) {
    *os << int(status);
}

namespace {

using Bytes = std::vector<uint8_t>;

// The tests count status entries by these texts, so wording and spelling have to change together
// with the link's own.
const char* const kLinkOnText = "USB Link is ON. Run send/recieve to synchronize";
const char* const kLinkOffText = "USB Link is OFF (no response)";

// Every field of the state record, for comparing two of them.
auto Fields(const LinkState& s) {
    // Pending entries become tuples, which bring the element-wise == that EXPECT_EQ needs.
    std::vector<std::tuple<int16_t, uint16_t, uint8_t>> pending;
    for (const PendingParam& p : s.pending) pending.emplace_back(p.param, p.value, p.waiting);
    // std::tuple deduces value types here, so the result is a copy that keeps its values when the
    // link moves on. A field added to the state record has to be added here by hand, or the
    // comparison misses it.
    return std::tuple(s.previousStamp, s.currentStamp, s.delta, s.keepAliveSum, s.status, s.lastError,
                      s.lastReportedError, s.transferInstance, s.unitPlaying, s.partOffset, s.percent,
                      s.shownPercent, s.aliveClock, s.transferClock, s.rxLightTicks, s.txLightTicks,
                      s.appCounter, s.unitCounter, pending, s.lastUnitPacket);
}

// ---- Senders and counters

TEST(UnitLinkSend, CountedFramesRunFromOneTo4095ThenStartAgainAtOne) {
    LinkTestBench bench;
    // The first frame takes number 1, so the 4095th takes 4095, the last number before the wrap.
    for (int i = 0; i < 4095; ++i) bench.link.SendLinkMessage(2, 0, Bytes{1});
    EXPECT_EQ(bench.unit.Log().back().counter, 4095);

    // These commands go through the counting sender too, yet they leave with counter 0 and use up
    // no number.
    for (uint8_t command : {kCmdAck, kCmdError, kCmdKeepAlive, kCmdHandshake}) {
        bench.link.SendLinkMessage(command, 0, Bytes{0});
        EXPECT_EQ(bench.unit.Log().back().counter, 0) << int(command);
    }
    bench.link.SendLinkMessageUncounted(75, 0, Bytes{1, 2});
    EXPECT_EQ(bench.unit.Log().back().counter, 0);
    // Neither the four commands nor the uncounted frame moved the counter on.
    EXPECT_EQ(bench.link.State().appCounter, 4095);

    // The number after 4095 is 1 and not 0, because 0 is what frames without a number carry.
    bench.link.SendLinkMessage(4, 0, Bytes{0, 50, 10});
    EXPECT_EQ(bench.unit.Log().back().counter, 1);
}

TEST(UnitLinkSend, PayloadsBeyondTheFrameBuffersAreRefused) {
    LinkTestBench bench;
    // Both payloads are exactly at their limit and must still pass whole.
    EXPECT_TRUE(bench.link.SendLinkMessage(3, 0, Bytes(kMaxCountedPayload, 'x')));
    EXPECT_TRUE(bench.link.SendLinkMessageUncounted(75, 0, Bytes(kMaxUncountedPayload, 'x')));
    ASSERT_EQ(bench.unit.Log().size(), 2u);
    EXPECT_EQ(bench.unit.Log()[0].payload.size(), kMaxCountedPayload);
    EXPECT_EQ(bench.unit.Log()[1].payload.size(), kMaxUncountedPayload);
    // With header and trailer the largest frames come to 128 and 528 bytes, so a change to either
    // payload limit or to the framing shows up here.
    EXPECT_EQ(LinkFrameLength(kMaxCountedPayload), 128u);
    EXPECT_EQ(LinkFrameLength(kMaxUncountedPayload), 528u);

    // One byte over the limit gives false, and the log stays at two frames: nothing is cut short
    // and sent.
    EXPECT_FALSE(bench.link.SendLinkMessage(3, 0, Bytes(kMaxCountedPayload + 1, 'x')));
    EXPECT_FALSE(bench.link.SendLinkMessageUncounted(75, 0, Bytes(kMaxUncountedPayload + 1, 'x')));
    EXPECT_EQ(bench.unit.Log().size(), 2u);
    EXPECT_EQ(bench.link.State().appCounter, 1); // the refused counted frame took no number
}

TEST(UnitLinkSend, TextsFromFixedFieldsAreBoundedAndTerminated) {
    LinkTestBench bench;
    // A 48-byte name field without a terminator, followed by more text in memory.
    char fields[2][48];
    // Both rows are filled, so a reader that ignores the field size would run on into the second
    // row and send more than 48 bytes.
    std::memset(fields, 'A', sizeof fields);
    bench.link.SendLinkText(12, 0, fields[0], sizeof fields[0]);

    char shortName[48] = "Lead";
    bench.link.SendLinkText(3, 0, shortName, sizeof shortName);

    ASSERT_EQ(bench.unit.Log().size(), 2u);
    // The terminator counts towards the 48 bytes, so 47 letters survive and the last place goes to
    // the zero.
    Bytes expected(47, 'A');
    expected.push_back(0);
    EXPECT_EQ(bench.unit.Log()[0].payload, expected);
    // A short text ends at its own terminator: 5 bytes go out, not the whole 48-byte field.
    EXPECT_EQ(bench.unit.Log()[1].payload, (Bytes{'L', 'e', 'a', 'd', 0}));
}

TEST(UnitLinkSend, WithoutAPortNothingIsSentAndTheCallerIsTold) {
    LinkTestBench bench;
    // The bench connects a port by itself, so it has to be taken away first.
    bench.link.SetPort(nullptr);
    EXPECT_FALSE(bench.link.SendLinkMessage(2, 0, Bytes{1}));
    EXPECT_TRUE(bench.unit.Log().empty());
}

TEST(UnitLinkSend, IndicatorsLightForTheCommandsThatShowThem) {
    LinkTestBench bench;
    int tx = 0, rx = 0, sync = 0;
    bool syncLit = false;
    UnitLinkCalls calls;
    calls.setTxIndicator = [&] { ++tx; };
    calls.setRxIndicator = [&] { ++rx; };
    calls.getSyncIndicator = [&] { return syncLit; };
    // Stores the lit state so that the link's next query through getSyncIndicator sees the lamp
    // on.
    calls.setSyncIndicator = [&] {
        ++sync;
        syncLit = true;
    };
    bench.link.SetCalls(calls);
    // Keeps the simulated unit from adding answers of its own to the indicator counts.
    bench.unit.answerHandshake = false;
    bench.unit.answerKeepAlive = false;

    const struct {
        uint8_t command;
        bool lights;
    } sent[] = {{4, true}, {101, true}, {121, true}, {100, false}, {124, false}, {125, false}};
    for (const auto& c : sent) {
        // Cleared per case, so a command that lights nothing must leave 0 behind.
        tx = 0;
        bench.link.SendLinkMessage(c.command, 0, Bytes{0, 0, 0, 0});
        EXPECT_EQ(tx, c.lights ? 1 : 0) << int(c.command);
    }

    const struct {
        uint8_t command;
        bool lights;
    } received[] = {{2, true}, {125, true}, {6, false}, {11, false}, {100, false}, {124, false}};
    for (const auto& c : received) {
        rx = 0;
        bench.unit.SendFrame(c.command, 0, Bytes{0, 0, 0, 0});
        // The frame reaches the link only when the bench pumps it; before that rx could not have
        // changed.
        bench.Pump();
        EXPECT_EQ(rx, c.lights ? 1 : 0) << int(c.command);
    }
    EXPECT_EQ(sync, 1); // switched on by the first frame, then left lit
}

// ---- Heartbeat

TEST(UnitLinkHeartbeat, OffersTheHandshakeEvery13TicksWithThePortOffset) {
    // The offset is chosen minus firstUnit when both are real ports: 6 - 3 = 3. A port before the
    // first unit port (2 - 3) or a missing port (-1) gives 0 instead of a negative byte.
    const struct {
        int chosen, firstUnit;
        uint8_t offset;
    } cases[] = {{6, 3, 3}, {3, 3, 0}, {2, 3, 0}, {5, -1, 0}, {-1, -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        LinkTestBench bench;
        bench.unit.answerHandshake = false;
        bench.link.SetInputPorts(c.chosen, c.firstUnit);

        // 12 ticks are 192 ms, still short of the 200 ms period.
        bench.Tick(12);
        EXPECT_TRUE(bench.unit.Log().empty());
        bench.Tick(1); // 208 ms
        ASSERT_EQ(bench.unit.FramesOf(kCmdHandshake).size(), 1u);
        EXPECT_EQ(bench.unit.Log().back().payload, Bytes{c.offset});
        EXPECT_EQ(bench.unit.Log().back().counter, 0);
        // The sum goes back to 0 when the heartbeat fires; the 8 ms beyond 200 are dropped, so the
        // next handshake again takes 13 ticks.
        EXPECT_EQ(bench.link.State().keepAliveSum, 0u);

        bench.Tick(13);
        EXPECT_EQ(bench.unit.FramesOf(kCmdHandshake).size(), 2u);
        // Offering the handshake on the heartbeat does not turn the link on; that takes the unit's
        // answer.
        EXPECT_EQ(bench.link.State().status, kLinkOff);
    }
}

TEST(UnitLinkHeartbeat, UnitAnsweringTheHandshakeTurnsTheLinkOn) {
    LinkTestBench bench;
    EXPECT_TRUE(bench.link.IsOff());
    // The handshake goes out on tick 13, and the unit's answer is handled within the same call.
    bench.Tick(13);

    EXPECT_EQ(bench.link.State().status, kLinkOn);
    EXPECT_FALSE(bench.link.IsOff());
    EXPECT_TRUE(bench.unit.LinkUp()); // the link answered with 121
    EXPECT_EQ(bench.unit.FramesOf(kCmdLinkOnReply).size(), 1u);
    ASSERT_EQ(bench.status.Count(kLinkOnText), 1);
    // The text is shown for a limited time, not left standing.
    EXPECT_EQ(bench.status.Entries().back().timeoutMs, kTimedStatusMs);
}

TEST(UnitLinkHeartbeat, KeepAlivesEvery200MsKeepAnAnsweringUnitLinked) {
    LinkTestBench bench;
    bench.Tick(13);
    ASSERT_EQ(bench.link.State().status, kLinkOn);
    bench.unit.ClearLog();
    bench.link.SendLinkMessage(2, 0, Bytes{7}); // one counted frame, so the counters show

    // 650 ticks are 10.4 s, which is 50 periods of 13 ticks and ten times the silence that would
    // take the link off.
    bench.Tick(13 * 50); // more than ten seconds
    const auto keepAlives = bench.unit.FramesOf(kCmdKeepAlive);
    EXPECT_EQ(keepAlives.size(), 50u);
    // The leading 1 comes from the counted frame sent above; with no such frame the payload would
    // be all zeros and prove little.
    EXPECT_EQ(keepAlives.back().payload, (Bytes{1, 0, 0, 0}));
    EXPECT_EQ(bench.link.State().status, kLinkOn);
    EXPECT_EQ(bench.status.Count(kLinkOffText), 0);
    EXPECT_TRUE(bench.unit.FramesOf(kCmdError).empty());
}

TEST(UnitLinkHeartbeat, SilentUnitTakesTheLinkOffAfterOneSecondOnce) {
    LinkTestBench bench;
    bench.LinkUp();
    bench.unit.silent = true;
    // Drops the link-on text from linking up, so the entries below come from the silence.
    bench.status.Clear();

    bench.Tick(62); // 992 ms
    EXPECT_EQ(bench.link.State().status, kLinkOn);
    // Tick 63 brings the silence to 1008 ms, past the one-second limit.
    bench.Tick(1);
    EXPECT_EQ(bench.link.State().status, kLinkError);
    EXPECT_EQ(bench.status.Count(kLinkOffText), 1);

    // Another 8 s hold 38 heartbeats. The link is already in the error state, so neither the text
    // nor the error frame is repeated.
    bench.Tick(500);
    EXPECT_EQ(bench.status.Count(kLinkOffText), 1);
    const auto reports = bench.unit.FramesOf(kCmdError);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].payload, (Bytes{kLinkErrTimeout, 0, 0}));
    // In the error state the heartbeat keeps sending keep-alives.
    EXPECT_GT(bench.unit.FramesOf(kCmdKeepAlive).size(), 30u);
}

TEST(UnitLinkHeartbeat, TransfersTimeOutAfter2500MsExceptAutomation) {
    const struct {
        LinkStatus_t status;
        bool timesOut;
    } cases[] = {{kXferProjectCommon, true},
                 {kXferBank, true},
                 {kXferProjectBanks, true},
                 {kXferProgram, true},
                 {kXferAutomation, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.status));
        LinkTestBench bench;
        bench.unit.silent = true;
        // Starts the session directly in the transfer state, without a handshake.
        bench.link.ResetSession(c.status);

        // The transfer clock grows by 208 ms per keep-alive: 12 of them are 2496 ms.
        bench.Tick(13 * 12);
        EXPECT_EQ(bench.link.State().status, c.status);
        // The 13th keep-alive brings the clock to 2704 ms, past 2500.
        bench.Tick(13);
        if (c.timesOut) {
            EXPECT_EQ(bench.link.State().status, kLinkError);
            EXPECT_EQ(bench.status.Count("USB Link timeout error"), 1);
            ASSERT_EQ(bench.unit.FramesOf(kCmdError).size(), 1u);
            EXPECT_EQ(bench.unit.FramesOf(kCmdError)[0].payload, (Bytes{kLinkErrTimeout, 0, 0}));
        } else {
            // Another 20.8 s of silence must leave an automation transfer running.
            bench.Tick(13 * 100);
            EXPECT_EQ(bench.link.State().status, c.status);
            EXPECT_TRUE(bench.status.Entries().empty());
        }
    }
}

TEST(UnitLinkHeartbeat, StampsWrapAtTheMinute) {
    // Stamps run from 0 to 59999, so a smaller current stamp means a wrap: 6 + 60000 - 59990 = 16.
    EXPECT_EQ(StampDelta(59990, 6), 16u);
    // Equal stamps mean no time has passed, not a full minute.
    EXPECT_EQ(StampDelta(100, 100), 0u);
    EXPECT_EQ(StampDelta(0, 59999), 59999u);

    // Starts 10 ms before the wrap, so the first tick crosses it.
    LinkTestBench bench(59990);
    bench.unit.answerHandshake = false;
    bench.Tick(1);
    EXPECT_EQ(bench.link.State().currentStamp, 6u);
    EXPECT_EQ(bench.link.State().delta, 16u);
    // Together with the first tick this makes 208 ms; a wrong delta at the wrap would send the
    // handshake too early or too late.
    bench.Tick(12);
    EXPECT_EQ(bench.unit.FramesOf(kCmdHandshake).size(), 1u);
}

// ---- Handshake, reset and error reports

TEST(UnitLinkSession, ResetConnectionTurnsTheLinkOnAtOnceWithFreshCounters) {
    LinkTestBench bench;
    // With no answer from the unit, the link-on state below can only come from Link_SendHandshake
    // itself.
    bench.unit.answerHandshake = false;
    bench.link.SetInputPorts(6, 3);
    bench.link.SendLinkMessage(2, 0, Bytes{1});
    // A reference to the live record: the values set here are seen by the link, and the checks
    // below read what it did to them.
    LinkState& state = bench.link.State();
    state.status = kLinkError;
    state.lastError = kLinkErrTimeout;
    state.lastReportedError = kLinkErrTimeout;
    state.percent = 50;
    state.pending[3] = {9, 40, 1};

    bench.link.Link_SendHandshake();
    EXPECT_EQ(bench.unit.Log().back().command, kCmdHandshake);
    EXPECT_EQ(bench.unit.Log().back().payload, Bytes{3});
    EXPECT_EQ(state.status, kLinkOn);
    EXPECT_EQ(state.lastError, 0);
    EXPECT_EQ(state.lastReportedError, kLinkErrTimeout); // a handshake does not clear it
    EXPECT_EQ(state.appCounter, 0);
    EXPECT_EQ(state.percent, 0);
    EXPECT_EQ(state.shownPercent, -1);
    // A param of -1 marks the pending slot as empty.
    EXPECT_EQ(state.pending[3].param, -1);
    EXPECT_EQ(state.pending[3].waiting, 0);

    // Goes further than the handshake: the link ends up off and the last reported code is
    // forgotten, so the same error can be reported again.
    bench.link.Link_Reset();
    EXPECT_EQ(state.status, kLinkOff);
    EXPECT_EQ(state.lastReportedError, 0);
}

// The last row shows that a code outside the known ones, 50, is stored as 99.
TEST(UnitLinkSession, UnitErrorReportsShowTheirTextAndSendNothingBack) {
    const struct {
        uint8_t code;
        const char* text;
        uint8_t lastError;
    } cases[] = {
        {10, "USB Link app->unit checkSum error", 10},
        {11, "USB Link app->unit truncated sysex", 11},
        {12, "USB Link app->unit timeout Error", 12},
        {13, "USB Link app->unit overflow Error", 13},
        {14, "USB Link unit->app packetsLost error", 14},
        {99, "USB Link unknown Error", 99},
        {50, "USB Link unknown Error", 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.code));
        LinkTestBench bench;
        bench.LinkUp();
        bench.unit.ClearLog();
        bench.unit.SendError(c.code);
        bench.Pump();
        EXPECT_EQ(bench.status.Count(c.text), 1);
        EXPECT_EQ(bench.link.State().status, kLinkError);
        EXPECT_EQ(bench.link.State().lastError, c.lastError);
        // The unit's own report is not answered with an error frame, which would have the two
        // sides trading reports.
        EXPECT_TRUE(bench.unit.Log().empty());

        // Code 2 clears the error but leaves the status.
        bench.unit.SendError(kLinkErrNone);
        bench.Pump();
        EXPECT_EQ(bench.link.State().lastError, 0);
        EXPECT_EQ(bench.link.State().status, kLinkError);
    }
}

TEST(UnitLinkSession, FrameErrorsAreReportedOncePerCodeUntilReset) {
    LinkTestBench bench;
    bench.LinkUp();
    bench.unit.answerKeepAlive = false;
    bench.unit.ClearLog();
    auto errorCodes = [&] {
        Bytes codes;
        // at() throws on an empty payload, so a malformed report fails the test.
        for (const auto& frame : bench.unit.FramesOf(kCmdError)) codes.push_back(frame.payload.at(0));
        return codes;
    };

    // Two equal faults in a row give two status texts but one report to the unit, since the code
    // matches the last one reported.
    bench.unit.SendFrame(2, 0, Bytes{1}, SimUnit::Fault::BadChecksum);
    bench.unit.SendFrame(2, 0, Bytes{1}, SimUnit::Fault::BadChecksum);
    bench.Pump();
    EXPECT_EQ(errorCodes(), (Bytes{kLinkErrChecksum}));
    EXPECT_EQ(bench.status.Count("USB Link unit-app checkSum Error"), 2);
    EXPECT_EQ(bench.link.State().status, kLinkError);

    // A missing end and a wrong id both count as truncated. That differs from the checksum code
    // reported last, so one new report goes out for the pair.
    bench.unit.SendFrame(2, 0, Bytes{1}, SimUnit::Fault::NoEnd);
    bench.unit.SendFrame(2, 0, Bytes{1}, SimUnit::Fault::BadId);
    bench.Pump();
    EXPECT_EQ(errorCodes(), (Bytes{kLinkErrChecksum, kLinkErrTruncated}));
    EXPECT_EQ(bench.status.Count("USB Link unit-app truncated sysex"), 2);

    bench.link.Link_SendHandshake(); // leaves the last reported code in place
    bench.unit.SendFrame(2, 0, Bytes{1}, SimUnit::Fault::Short);
    bench.Pump();
    EXPECT_EQ(errorCodes().size(), 2u);

    // Clears the last reported code, so the truncated error is sent a second time.
    bench.link.Link_Reset();
    bench.unit.SendFrame(2, 0, Bytes{1}, SimUnit::Fault::Short);
    bench.Pump();
    EXPECT_EQ(errorCodes(), (Bytes{kLinkErrChecksum, kLinkErrTruncated, kLinkErrTruncated}));
}

TEST(UnitLinkSession, RejectedFramesAndCommandZeroChangeNothing) {
    LinkTestBench bench;
    bench.LinkUp();
    bench.unit.silent = true;
    bench.Tick(10); // the alive clock runs
    // Makes the app counter nonzero, so a reset would show as well as a wrong new value.
    bench.link.SendLinkMessage(2, 0, Bytes{1});
    int indicatorCalls = 0;
    UnitLinkCalls calls;
    calls.setRxIndicator = [&] { ++indicatorCalls; };
    calls.setSyncIndicator = [&] { ++indicatorCalls; };
    bench.link.SetCalls(calls);
    // A copy, as the record itself goes on changing.
    const LinkState before = bench.link.State();

    for (SimUnit::Fault fault : {SimUnit::Fault::BadChecksum, SimUnit::Fault::NoEnd, SimUnit::Fault::BadId}) {
        // If it were accepted, this keep-alive would set the app counter to 0x0234 and restart the
        // alive clock.
        bench.unit.SendFrame(kCmdKeepAlive, 0, Bytes{0x34, 0x02, 0, 0}, fault);
        bench.unit.SendFrame(2, 0, Bytes{5}, fault);
    }
    bench.unit.SendFrame(0, 0, Bytes{1, 2, 3});
    bench.Pump();

    const LinkState& after = bench.link.State();
    // Compares single fields because rejected frames do change the error fields; the second bench
    // below can compare the whole record.
    EXPECT_EQ(after.appCounter, before.appCounter);
    EXPECT_EQ(after.unitCounter, before.unitCounter);
    EXPECT_EQ(after.aliveClock, before.aliveClock);
    EXPECT_EQ(indicatorCalls, 0);

    // Command 0 on its own does not even count as an error.
    LinkTestBench quiet;
    quiet.LinkUp();
    quiet.status.Clear();
    quiet.Tick(5);
    const LinkState quietBefore = quiet.link.State();
    // The payload looks like a timeout report, but command 0 must be dropped before it is read.
    quiet.unit.SendFrame(0, 0, Bytes{kLinkErrTimeout, 0, 0});
    quiet.Pump();
    EXPECT_EQ(Fields(quiet.link.State()), Fields(quietBefore));
    EXPECT_TRUE(quiet.status.Entries().empty());
}

TEST(UnitLinkSession, UnitKeepAliveSetsTheAppCounter) {
    LinkTestBench bench;
    bench.LinkUp();
    bench.unit.SendFrame(kCmdKeepAlive, 0, Bytes{0x10, 0x02, 0, 0}); // 0x0210
    bench.Pump();
    // The link takes over the counter named by the unit, low byte first, and numbers its next
    // frame one higher.
    bench.link.SendLinkMessage(2, 0, Bytes{1});
    EXPECT_EQ(bench.unit.Log().back().counter, 0x0211);
}

TEST(UnitLinkSession, AGapInTheUnitsCounterIsReportedAsLostFrames) {
    const char* const lostText = "USB Link unit->app packetsLost error";
    LinkTestBench bench;
    bench.LinkUp();
    bench.unit.SendFrame(2, 0, Bytes{1});
    bench.unit.SendFrame(75, 0, Bytes{1}); // transfer packets carry no counter
    bench.unit.SendFrame(2, 0, Bytes{1});
    bench.Pump();
    EXPECT_EQ(bench.status.Count(lostText), 0);
    EXPECT_EQ(bench.link.State().unitCounter, 3); // every frame of 1 to 99 is counted

    bench.unit.SendFrame(2, 0, Bytes{1});
    // Empties the unit's output before the link sees it, while the unit's counter has already
    // moved on.
    bench.unit.TakeOutput(); // lost on the way
    bench.unit.SendFrame(2, 0, Bytes{1});
    bench.Pump();
    EXPECT_EQ(bench.status.Count(lostText), 1);
    EXPECT_EQ(bench.link.State().status, kLinkError);
    ASSERT_EQ(bench.unit.FramesOf(kCmdError).size(), 1u);
    EXPECT_EQ(bench.unit.FramesOf(kCmdError)[0].payload, (Bytes{kLinkErrPacketsLost, 0, 0}));
}

TEST(UnitLinkSession, UnitCounterWrapAndRestartAreNoLoss) {
    LinkTestBench bench;
    bench.LinkUp();
    bench.unit.answerKeepAlive = false;
    // 4096 frames include the step from 4095 to 1, which must not pass for a gap.
    for (int i = 0; i < 4096; ++i) bench.unit.SendFrame(2, 0, Bytes{1}); // 1 ... 4095, 1
    bench.Pump();
    bench.unit.SendFrame(kCmdHandshake, 0); // both sides restart their counters
    // Numbered 1 again after the restart; without the reset on the link's side this would look
    // like a loss.
    bench.unit.SendFrame(2, 0, Bytes{1});
    bench.Pump();
    EXPECT_EQ(bench.status.Count("USB Link unit->app packetsLost error"), 0);
    EXPECT_EQ(bench.link.State().status, kLinkOn);
}

} // namespace
