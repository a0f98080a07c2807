#pragma once
// The program's side of the link with the unit: the state record, the counted and uncounted
// senders, the heartbeat with its keep-alive and time-outs, the handshake, the error report,
// and the checks that every received frame goes through before its command is acted on.
//
// One thread runs all of it: the MIDI input callback only queues messages, and the GUI loop
// hands each one to Link_HandleMessage, between timer ticks that call Link_Heartbeat.

#include "link/FrameSender.h"
#include "link/LinkClock.h"
#include "link/LinkDispatcher.h"
#include "link/LinkPort.h"
#include "link/LinkState.h"
#include "link/LinkTransfers.h"
#include "link/ParamSender.h"
#include "link/SteadyLinkClock.h"
#include "model/LinkHooks.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>

// Milliseconds between two keep-alives (or handshake offers while the link is off).
inline constexpr uint32_t kKeepAliveMs = 200;
// Silence after which an idle link is declared lost.
inline constexpr int32_t kAliveTimeoutMs = 1000;
// Silence after which a project, bank or program transfer fails.
inline constexpr int32_t kTransferTimeoutMs = 2500;
// Largest payloads of the two senders: frames of at most 128 and 528 bytes.
inline constexpr size_t kMaxCountedPayload = 103;
inline constexpr size_t kMaxUncountedPayload = 453;

// The link's calls into the main object; unset ones do nothing or answer 0 and false.
struct UnitLinkCalls {
    std::function<int()> currentInstance;   // the instance every frame is sent for
    std::function<void()> setRxIndicator;   // light the RX LED
    std::function<void()> setTxIndicator;   // light the TX LED
    std::function<bool()> getSyncIndicator; // whether the SYNC LED is lit
    std::function<void()> setSyncIndicator; // light the SYNC LED
};

class UnitLink : public LinkHooks, public FrameSender {
  public:
    explicit UnitLink(LinkClock& clock = DefaultLinkClock());

    // Sets the calls into the main object all at once; {} clears them.
    void SetCalls(UnitLinkCalls calls) { calls_ = std::move(calls); }

    // Output of the frames; with none every send is dropped.
    void SetPort(LinkPort* port) { port_ = port; }
    // Index of the chosen MIDI input port and of the first input port that carries the unit's
    // name (-1 when none); the handshake tells the unit the offset between the two.
    void SetInputPorts(int chosenIndex, int firstUnitIndex);

    LinkState& State() { return state_; }
    const LinkState& State() const { return state_; }
    bool IsOff() const override { return state_.status == kLinkOff; }

    // The parameter sender and the receive dispatcher, for their callbacks.
    ParamSender& Sender() { return sender_; }
    LinkDispatcher& Dispatcher() { return dispatcher_; }
    // The transfers of whole chunks, with the send and receive menus' operations.
    LinkTransfers& Transfers() { return transfers_; }
    // The model's parameter and program sends (command 4 or 5, and command 2).
    void SendParamToUnit(int instance, int index) override { sender_.SendParamToUnit(instance, index); }
    void SendProgramSelect() override { sender_.SendProgramSelect(); }

    // Counted frame: commands below 100 take the next packet counter (1 to 4095, then 1).
    // Refuses (sends nothing, false) a payload above kMaxCountedPayload bytes.
    bool SendLinkMessage(uint8_t command, uint8_t instance, std::span<const uint8_t> payload = {}) override;
    // The same, for the model.
    void SendLinkMessage(int command, int instance, const uint8_t* payload, int length) override;
    // Frame with counter 0, for transfer packets; refuses a payload above kMaxUncountedPayload.
    bool SendLinkMessageUncounted(uint8_t command, uint8_t instance,
                                  std::span<const uint8_t> payload = {}) override;
    // Counted frame carrying a text from a fixed field of fieldSize bytes: at most
    // fieldSize - 1 characters and a terminator, whether or not the field holds one.
    bool SendLinkText(uint8_t command, uint8_t instance, const char* text, size_t fieldSize);

    // Timer poll, every tick: keep-alive or handshake offer every 200 ms, the time-outs, and the
    // merged parameter values that wait.
    void Link_Heartbeat();
    // "Reset connection": offers the handshake and counts the link as on at once.
    void Link_SendHandshake();
    // Status error; the code goes to the unit unless it was the last one sent.
    void Link_ReportError(uint8_t code);
    // Back to off, forgetting the errors; for the unit being plugged in or removed.
    void Link_Reset();
    // Starts a new session in the given status: errors met, transfer fields, clocks,
    // counters and the pending parameter are cleared (handshakes, transfer starts).
    void ResetSession(LinkStatus_t status) override;

    // One message from the unit (longer than 3 bytes), decoded in place.
    void Link_HandleMessage(uint8_t* message, size_t length);
    // Frames from the unit went missing (a gap in its counter, or messages that never reached
    // the link): "USB Link unit->app packetsLost error", and the code goes to the unit.
    void Link_FramesLost();

  private:
    bool Send(uint8_t command, uint8_t instance, uint16_t counter, std::span<const uint8_t> payload);
    uint8_t CurrentInstance() const;
    uint8_t PortOffset() const;
    void SendHandshakeOffer();
    void SendKeepAlive();
    void ShowTimed(const char* text);
    void CountUnitPacket(uint16_t counter);
    void HandleCommand(uint8_t command, uint8_t instance, std::span<const uint8_t> payload);
    void HandleUnitError(uint8_t code);

    LinkClock& clock_;
    UnitLinkCalls calls_; // the calls into the main object
    LinkPort* port_ = nullptr;
    int chosenInput_ = -1;    // chosen MIDI input port
    int firstUnitInput_ = -1; // first input port with the unit's name, -1 none
    LinkState state_;
    ParamSender sender_{*this, state_};
    LinkDispatcher dispatcher_{state_};
    LinkTransfers transfers_{*this, state_,
                             dispatcher_}; // after the dispatcher, whose transfer commands it takes
};
