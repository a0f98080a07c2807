/*
 * Keeps one session with the unit going and carries frames both ways. Outgoing messages are
 * size-checked, given a counter where their command takes one, encoded and handed to the port.
 * Incoming ones are decoded in place, counted, and then acted on here (handshake, keep-alive,
 * error) or passed to the dispatcher. Both directions and the heartbeat share state_: received
 * frames clear the silence clock that the heartbeat advances, and keep-alives carry the packet
 * counters. A new session has to clear counters and clocks together, which is what ResetSession is
 * for.
 */
#include "link/UnitLink.h"

#include "link/GuiThread.h"
#include "link/LinkFrame.h"
#include "model/EditorHooks.h"
#include "model/LinkCommand.h"

#include <cassert>
#include <cstring>
#include <iterator>
#include <vector>

// Sections: error texts; construction and set-up; sending; heartbeat and session state;
// receiving.

namespace {

constexpr uint16_t kLastCounterValue = 4095;

// Texts of the error codes the unit reports; the last entry stands for any other code.
struct UnitErrorText {
    uint8_t code;
    const char* text;
};
// The unknown-error entry must stay last, because ErrorTextFor falls back to it by position and
// not by code.
constexpr UnitErrorText kUnitErrorTexts[] = {
    {kLinkErrChecksum, "USB Link app->unit checkSum error"},
    {kLinkErrTruncated, "USB Link app->unit truncated sysex"},
    {kLinkErrTimeout, "USB Link app->unit timeout Error"},
    {kLinkErrOverflow, "USB Link app->unit overflow Error"},
    {kLinkErrPacketsLost, "USB Link unit->app packetsLost error"},
    {kLinkErrUnknown, "USB Link unknown Error"},
};

const UnitErrorText& ErrorTextFor(uint8_t code) {
    for (const UnitErrorText& entry : kUnitErrorTexts)
        if (entry.code == code) return entry;
    return kUnitErrorTexts[std::size(kUnitErrorTexts) - 1];
}

// The counter after c: 1, 2, ..., 4095, then 1 again; never 0.
uint16_t NextCounter(uint16_t c) {
    // Wrapping to 1 keeps 0 free to mark a frame without a counter. The 0 left by ResetSession
    // also gives 1, so the first counted frame after a reset carries 1.
    return c >= kLastCounterValue ? 1 : uint16_t(c + 1);
}

bool IsCounted(uint8_t command) {
    return command < kFirstUncountedCommand;
}

// Link-control frames light no TX indicator.
bool LightsTx(uint8_t command) {
    return command != kCmdAck && command != kCmdKeepAlive && command != kCmdHandshake;
}

// The play-position streams, acknowledgements and keep-alives light no RX indicator.
bool LightsRx(uint8_t command) {
    return command != 6 && command != 11 && command != kCmdAck && command != kCmdKeepAlive;
}

bool IsTimedTransfer(LinkStatus_t status) {
    // Relies on the order of LinkStatus_t: a status inserted between these two becomes a timed
    // transfer as well.
    return status >= kXferProjectCommon && status <= kXferProgram;
}

void PutLe16(uint8_t* out, uint16_t value) {
    out[0] = uint8_t(value & 0xFF);
    out[1] = uint8_t(value >> 8);
}

} // namespace

// ---- Construction and set-up

UnitLink::UnitLink(LinkClock& clock) : clock_(clock) {
    // Makes the first heartbeat measure its delta from construction.
    state_.currentStamp = clock_.NowStamp();
}

void UnitLink::SetInputPorts(int chosenIndex, int firstUnitIndex) {
    chosenInput_ = chosenIndex;
    firstUnitInput_ = firstUnitIndex;
}

uint8_t UnitLink::CurrentInstance() const {
    return calls_.currentInstance ? uint8_t(calls_.currentInstance()) : 0;
}

uint8_t UnitLink::PortOffset() const {
    // With the unit's first port at 2, choosing port 4 gives 2; no unit port, or a choice before
    // it, gives 0.
    if (firstUnitInput_ == -1 || chosenInput_ < firstUnitInput_) return 0;
    return uint8_t((chosenInput_ - firstUnitInput_) & 0xFF);
}

void UnitLink::ShowTimed(const char* text) {
    Editor().ShowStatus(text, kTimedStatusMs);
}

// ---- Sending

bool UnitLink::SendLinkMessage(uint8_t command, uint8_t instance, std::span<const uint8_t> payload) {
    if (payload.size() > kMaxCountedPayload) return false;
    uint16_t counter = 0;
    if (IsCounted(command)) {
        // The number is used up even if the port is missing or the send fails, whereas a payload
        // refused for its size uses none.
        state_.appCounter = NextCounter(state_.appCounter);
        counter = state_.appCounter;
    }
    return Send(command, instance, counter, payload);
}

void UnitLink::SendLinkMessage(int command, int instance, const uint8_t* payload, int length) {
    SendLinkMessage(uint8_t(command), uint8_t(instance),
                    std::span<const uint8_t>(payload, payload && length > 0 ? size_t(length) : 0));
}

bool UnitLink::SendLinkMessageUncounted(uint8_t command, uint8_t instance, std::span<const uint8_t> payload) {
    if (payload.size() > kMaxUncountedPayload) return false;
    return Send(command, instance, 0, payload);
}

bool UnitLink::SendLinkText(uint8_t command, uint8_t instance, const char* text, size_t fieldSize) {
    // A full 16-byte field without a terminator yields 15 characters plus the added 0. A field
    // size of 0 sends the 0 alone and never reads text.
    const size_t length = fieldSize > 0 ? strnlen(text, fieldSize - 1) : 0;
    std::vector<uint8_t> payload(text, text + length);
    payload.push_back(0);
    return SendLinkMessage(command, instance, payload);
}

bool UnitLink::Send(uint8_t command, uint8_t instance, uint16_t counter, std::span<const uint8_t> payload) {
    std::vector<uint8_t> frame(LinkFrameLength(payload.size()));
    SysEx_Encode(command, instance, counter, payload.data(), payload.size(), frame.data());
    // Without a port the result is false, yet the TX indicator still lights, as it depends on the
    // command alone.
    const bool sent = port_ && port_->Send(frame);
    if (LightsTx(command) && calls_.setTxIndicator) calls_.setTxIndicator();
    return sent;
}

void UnitLink::SendHandshakeOffer() {
    const uint8_t offset = PortOffset();
    SendLinkMessage(kCmdHandshake, CurrentInstance(), std::span(&offset, 1));
}

void UnitLink::SendKeepAlive() {
    uint8_t payload[4];
    PutLe16(payload, state_.appCounter);
    PutLe16(payload + 2, state_.unitCounter);
    SendLinkMessage(kCmdKeepAlive, CurrentInstance(), payload);
}

// ---- Heartbeat and session state

void UnitLink::Link_Heartbeat() {
    assert(OnGuiThread());
    state_.previousStamp = state_.currentStamp;
    state_.currentStamp = clock_.NowStamp();
    state_.delta = StampDelta(state_.previousStamp, state_.currentStamp);
    state_.keepAliveSum += state_.delta;

    if (state_.keepAliveSum >= kKeepAliveMs) {
        if (state_.status == kLinkOff)
            SendHandshakeOffer();
        else
            SendKeepAlive();
        if (IsTimedTransfer(state_.status)) {
            // The clock moves in whole keep-alive periods: at exactly 200 ms each, a silent
            // transfer fails at 2600, the first sum above 2500.
            state_.transferClock += int32_t(state_.keepAliveSum);
            if (state_.transferClock > kTransferTimeoutMs) {
                state_.transferClock = 0;
                Link_ReportError(kLinkErrTimeout);
                ShowTimed("USB Link timeout error");
            }
        }
        // The excess is dropped, not carried over: with 30 ms ticks the sum fires on the seventh
        // tick at 210 and then starts from 0.
        state_.keepAliveSum = 0;
    }

    // The report below sets kLinkError, so this branch is not entered again on later ticks until
    // the status returns to on or done.
    if (state_.status == kLinkOn || state_.status == kLinkDone) {
        state_.aliveClock += int32_t(state_.delta);
        if (state_.aliveClock > kAliveTimeoutMs) {
            state_.aliveClock = 0;
            ShowTimed("USB Link is OFF (no response)");
            Link_ReportError(kLinkErrTimeout);
        }
    }

    sender_.FlushDeferred();
}

void UnitLink::Link_SendHandshake() {
    SendHandshakeOffer();
    // Comes after the offer, so that the session starts with appCounter at 0 whatever number the
    // offer took.
    ResetSession(kLinkOn);
}

void UnitLink::Link_ReportError(uint8_t code) {
    state_.status = kLinkError;
    // A repeated code still sets the status and lastError but sends nothing, so a lasting error
    // does not fill the link with reports. ResetSession leaves lastReportedError alone; Link_Reset
    // clears it.
    if (state_.lastReportedError != code) {
        const uint8_t payload[3] = {code, 0, 0};
        SendLinkMessage(kCmdError, CurrentInstance(), payload);
        state_.lastReportedError = code;
    }
    state_.lastError = code;
}

void UnitLink::Link_Reset() {
    ResetSession(kLinkOff);
    state_.lastReportedError = 0;
}

void UnitLink::ResetSession(LinkStatus_t status) {
    state_.status = status;
    state_.lastError = 0;
    state_.transferInstance = 0;
    state_.partOffset = 0;
    state_.percent = 0;
    state_.shownPercent = -1;
    state_.aliveClock = 0;
    state_.transferClock = 0;
    state_.appCounter = 0;
    state_.unitCounter = 0;
    state_.lastUnitPacket = 0;
    for (PendingParam& pending : state_.pending) pending = {};
}

// ---- Receiving

void UnitLink::Link_HandleMessage(uint8_t* message, size_t length) {
    assert(OnGuiThread());
    if (length <= 3) return;
    DecodedFrame frame;
    // The clamp keeps a length above INT32_MAX from being cut to a wrong, possibly negative,
    // value.
    const int32_t checkedLength = length > size_t(INT32_MAX) ? INT32_MAX : int32_t(length);
    const LinkFrameResult result = SysEx_Decode(message, checkedLength, frame);
    if (result == kFrameBadChecksum) {
        ShowTimed("USB Link unit-app checkSum Error");
        Link_ReportError(kLinkErrChecksum);
        return;
    }
    if (result != kFrameOk) {
        ShowTimed("USB Link unit-app truncated sysex");
        Link_ReportError(kLinkErrTruncated);
        return;
    }
    if (frame.command == 0) return;

    // Damaged frames have returned by now, so they neither step the count nor clear aliveClock.
    if (IsCounted(frame.command)) CountUnitPacket(frame.counter);
    if (LightsRx(frame.command) && calls_.setRxIndicator) calls_.setRxIndicator();
    // Any frame shows the unit alive; only the transfer's own frames restart the transfer clock
    // (LinkTransfers), so that a transfer that lost a frame times out while keep-alives go on.
    state_.aliveClock = 0;
    if (!(calls_.getSyncIndicator && calls_.getSyncIndicator()) && calls_.setSyncIndicator)
        calls_.setSyncIndicator();

    // The decoded payload lies at the start of the caller's buffer, so the span is valid only as
    // long as that buffer is left alone.
    HandleCommand(frame.command, frame.instance, std::span<const uint8_t>(message, frame.count));
}

// Steps the count of the unit's counted frames and checks the unit's own counter for a gap.
// Only frames that carry a counter take part (the unit sends transfer packets with 0); a step
// back or a repeat is taken as the unit's resynchronisation, not as a loss.
void UnitLink::CountUnitPacket(uint16_t counter) {
    // Steps for a counter of 0 too, so unitCounter counts frames while lastUnitPacket holds the
    // last number seen.
    state_.unitCounter = NextCounter(state_.unitCounter);
    if (counter == 0) return;
    if (state_.lastUnitPacket != 0) {
        int step = int(counter) - int(state_.lastUnitPacket);
        // Undoes the wrap: from 4095 to 1 the raw step of -4094 becomes 1, no loss; from 4094 to 1
        // the step of -4093 becomes 2 and is reported.
        if (step < -2048) step += kLastCounterValue;
        if (step > 1) Link_FramesLost();
    }
    state_.lastUnitPacket = counter;
}

void UnitLink::Link_FramesLost() {
    ShowTimed(ErrorTextFor(kLinkErrPacketsLost).text);
    Link_ReportError(kLinkErrPacketsLost);
}

void UnitLink::HandleCommand(uint8_t command, uint8_t instance, std::span<const uint8_t> payload) {
    switch (command) {
    case kCmdHandshake:
        // The reset precedes the reply; the other way round it would wipe out any number the reply
        // had taken.
        ResetSession(kLinkOn);
        SendLinkMessage(kCmdLinkOnReply, CurrentInstance());
        ShowTimed("USB Link is ON. Run send/recieve to synchronize");
        break;
    case kCmdKeepAlive:
        // The unit's figure replaces the program's own, low byte first: bytes 0x34 and 0x02 set
        // 564, and the next counted frame carries 565.
        if (payload.size() >= 2) state_.appCounter = uint16_t(payload[0] | (payload[1] << 8));
        break;
    case kCmdError:
        if (!payload.empty()) HandleUnitError(payload[0]);
        break;
    default: dispatcher_.Dispatch(command, instance, payload); break;
    }
}

// The unit's error report; nothing is sent back for it.
void UnitLink::HandleUnitError(uint8_t code) {
    // This code clears lastError only; a status of kLinkError stays as it is.
    if (code == kLinkErrNone) {
        state_.lastError = 0;
        return;
    }
    const UnitErrorText& entry = ErrorTextFor(code);
    ShowTimed(entry.text);
    state_.status = kLinkError;
    // Stores the table's code, so a code without an entry is recorded as kLinkErrUnknown.
    state_.lastError = entry.code;
}
