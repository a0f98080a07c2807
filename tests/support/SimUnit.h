#pragma once
// A simulated unit: plays the unit's side of the link for tests. The program's frames reach
// it through Send (it is the program's LinkPort); its own frames wait in an outbox until the
// carrier takes them, so it never calls back into the program while the program is sending.
// How the bytes travel (in process, or over MIDI ports) is the carrier's business.
//
// It answers the handshake and the keep-alive as the unit does, logs every frame it gets,
// and can send any frame, error reports and damaged frames on request.
//
// Transfers: it keeps the chunks the program sends it, whole, and sends them back when the
// program asks for them (or when a test starts a transfer). Like the program it acknowledges
// each start and data packet, the end of the common part and the end of every bank of a
// project but the last, and sends the next frame of its own transfer at each acknowledgement.

#include "link/LinkFrame.h"
#include "link/LinkPort.h"
#include "link/LinkState.h"
#include "model/AutomationState.h"
#include "model/Records.h"

#include <array>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

class SimUnit : public LinkPort {
  public:
    // One frame received from the program, decoded.
    struct Received {
        LinkFrameResult result = kFrameOk;
        uint8_t command = 0;
        uint8_t instance = 0;
        uint16_t counter = 0;
        std::vector<uint8_t> payload;
    };

    // Damage done to a frame after it was built.
    enum class Fault {
        None,
        BadChecksum, // one bit of the checksum flipped
        NoEnd,       // the closing F7 left off
        Short,       // only the first 9 bytes
        BadId,       // F0 7D 5B ...
    };

    bool answerHandshake = true; // answers the program's handshake offer with its own
    bool answerKeepAlive = true; // answers each keep-alive with the two counters
    bool silent = false;         // sends no answers at all; requested frames still go
    // Where the unit keeps a chunk of a transfer.
    enum class Slot : uint8_t { Common, Bank, Program, Automation };
    // The chunks the unit holds, as the program's writers made them.
    struct Chunks {
        std::vector<uint8_t> common;                                   // the project's common part
        std::array<std::vector<uint8_t>, kLinkInstanceCount> banks;    // the bank of each instance
        std::array<std::vector<uint8_t>, kLinkInstanceCount> programs; // a program of each instance
        std::vector<uint8_t> automation;                               // the automation chunk
        std::vector<uint8_t>& At(Slot slot, int instance);
    };
    // A chunk the program sent, received whole.
    struct ReceivedChunk {
        Slot slot = Slot::Common;
        uint8_t instance = 0; // the frame instance of its end packet
        std::vector<uint8_t> bytes;
    };

    Chunks chunks;              // what a transfer to the unit stores and one from it sends
    bool answerRequests = true; // the requests 70, 71, 72 and 89 start the unit's transfer
    // Fault switches of the transfers.
    int acksLeft = -1;                       // acknowledgements it still sends; -1 no limit, 0 none
    std::optional<uint8_t> wrongDataCommand; // its data packets go out with this command instead
    int packetsBeforeSilence = -1;           // after this many more data packets (sent or received,
                                             // acknowledged) it falls silent; -1 never

    // The item the user "plays" while the program waits for a learned input: the program's
    // 85/10 is answered with 87 {item} and 85/11, its 85/20 {row} with 88 {row, item} and 85/11.
    // None: learning requests go unanswered.
    std::optional<AutomationItem> learnedItem;

    // A frame from the program.
    bool Send(const std::vector<uint8_t>& message) override;

    // Frames for the program, oldest first.
    bool HasOutput() const { return !outbox_.empty(); }
    std::vector<uint8_t> TakeOutput();

    // Sends a frame; commands 1 to 99 take the unit's next packet counter.
    void SendFrame(uint8_t command, uint8_t instance, std::span<const uint8_t> payload = {},
                   Fault fault = Fault::None);
    // A frame with counter 0, as transfer packets travel.
    void SendPacket(uint8_t command, uint8_t instance, std::span<const uint8_t> payload = {});
    // Error report {code, 0, 0}.
    void SendError(uint8_t code);
    // Starts sending what a start command (90 to 93) carries, as though the program had asked:
    // the start, then one frame at each acknowledgement. The bank and program starts are for
    // the given instance; the project's banks go out for instances 0 to 7 in turn.
    void StartTransfer(uint8_t startCommand, uint8_t instance);
    // Frames of the unit's own transfer still waiting for acknowledgements.
    size_t FramesToSend() const { return outgoing_.size(); }
    // The chunks received whole, in order.
    const std::vector<ReceivedChunk>& ReceivedChunks() const { return receivedChunks_; }
    // Any bytes at all.
    void SendRaw(std::vector<uint8_t> bytes) { outbox_.push_back(std::move(bytes)); }
    // Sends the last frame it made once more (for a carrier that lost it); nothing before any.
    void RepeatLastFrame();

    // Edits made on the unit, sent as the program sends its own (frame instance 0).
    // An edit command whose payload is a list of numbers, each one byte (negative ones as int8).
    void SendEdit(uint8_t command, std::initializer_list<int> numbers);
    // An edit command that carries a clipboard image (copy commands).
    void SendClipboardEdit(uint8_t command, const EditClipboard& image);
    // Automation edit 85 without a row (10, 11, 31, 33) or with one (20, 21, 30, 32).
    void SendAutomationEdit(uint8_t subCode);
    void SendAutomationEdit(uint8_t subCode, int row);
    // 85/40: a cell edit with the unit's cursor image.
    void SendCellEdit(const AutomationCursor& cursor, int value);
    // 85/41: a caption; n is the caption's length unless given.
    void SendCaption(int row, std::string_view caption, std::optional<uint8_t> n = std::nullopt);
    // 86/51: current values by record; 86/52: current values of rows from firstRow on.
    void SendValuesByRecord(std::span<const std::pair<int, uint8_t>> values);
    void SendValuesByRow(int firstRow, std::span<const uint8_t> values);
    // 87: a learned item to insert; 88: a learned item that replaces the item of a row.
    void SendLearnedItem(const AutomationItem& item);
    void SendReplacedItem(int row, const AutomationItem& item);

    const std::vector<Received>& Log() const { return log_; }
    // The logged frames of one command.
    std::vector<Received> FramesOf(uint8_t command) const;
    void ClearLog() { log_.clear(); }

    // The port-offset byte of the last handshake offer, -1 before any.
    int PortOffset() const { return portOffset_; }
    // True once the program has answered the unit's handshake (command 121).
    bool LinkUp() const { return linkUp_; }
    // Counted frames received from the program since the last handshake.
    uint16_t ProgramCount() const { return programCount_; }
    // Counter of the unit's last counted frame.
    uint16_t UnitCounter() const { return unitCounter_; }

  private:
    // A frame of the unit's own transfer.
    struct Outgoing {
        uint8_t command = 0;
        uint8_t instance = 0;
        std::vector<uint8_t> payload;
        bool data = false; // a data packet (else the end of its chunk)
    };

    void OnFrame(const Received& frame);
    void AnswerLearning(const Received& frame);
    void Answer(uint8_t command, uint8_t instance, std::span<const uint8_t> payload = {});
    void Emit(uint8_t command, uint8_t instance, uint16_t counter, std::span<const uint8_t> payload,
              Fault fault);
    bool OnTransferFrame(const Received& frame);
    void ReceivePacket(const Received& frame);
    void Store(Slot slot, uint8_t instance, bool ack);
    void QueueChunk(uint8_t dataCommand, uint8_t endCommand, uint8_t instance,
                    const std::vector<uint8_t>& chunk);
    void SendNextOutgoing();
    void AckTransfer();
    void CountPacket();

    std::deque<std::vector<uint8_t>> outbox_;
    std::vector<Received> log_;
    int portOffset_ = -1;
    bool linkUp_ = false;
    uint16_t programCount_ = 0;
    uint16_t unitCounter_ = 0;
    uint8_t incomingStart_ = 0;     // start command of the transfer to the unit, 0 none
    std::vector<uint8_t> incoming_; // the chunk arriving
    std::deque<Outgoing> outgoing_; // the rest of the unit's own transfer
    std::vector<ReceivedChunk> receivedChunks_;
    std::vector<uint8_t> lastFrame_; // the last frame made, for RepeatLastFrame
};
