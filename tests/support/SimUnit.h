#pragma once
// A simulated unit: plays the unit's side of the link for tests. The program's frames reach
// it through Send (it is the program's LinkPort); its own frames wait in an outbox until the
// carrier takes them, so it never calls back into the program while the program is sending.
// How the bytes travel (in process, or over MIDI ports) is the carrier's business.
//
// It answers the handshake and the keep-alive as the unit does, logs every frame it gets,
// and can send any frame, error reports and damaged frames on request.

#include "link/LinkFrame.h"
#include "link/LinkPort.h"
#include "model/AutomationState.h"
#include "model/Records.h"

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
    // Error report {code, 0, 0}.
    void SendError(uint8_t code);
    // Any bytes at all.
    void SendRaw(std::vector<uint8_t> bytes) { outbox_.push_back(std::move(bytes)); }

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
    void OnFrame(const Received& frame);
    void AnswerLearning(const Received& frame);
    void Answer(uint8_t command, uint8_t instance, std::span<const uint8_t> payload = {});

    std::deque<std::vector<uint8_t>> outbox_;
    std::vector<Received> log_;
    int portOffset_ = -1;
    bool linkUp_ = false;
    uint16_t programCount_ = 0;
    uint16_t unitCounter_ = 0;
};
