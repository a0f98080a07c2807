#pragma once
// Whole chunks between the program and the unit: the project (its common part, then the banks
// of the eight instances), the current instance's bank, its current program, or the automation
// data, in either direction. The receiving side acknowledges every start and data packet
// (command 100), and each acknowledgement makes the sending side send exactly one frame: the
// next data packet of at most 428 bytes of the chunk, or the chunk's end packet. TransferBuffer
// holds the chunk under way; the status of the link's record says which part of which kind.
//
// Progress shows as a progress bar with a text, its percentage held within 0 to 99 while the
// transfer runs (chunks larger than the sizes the formulas were made for would pass 100), and
// the end as 100 % for a second. Packets that come while the program sends, acknowledgements
// that come while it receives, and packets of another part are dropped unacknowledged. A chunk from
// the unit changes the model only once it has arrived whole and read without error: a project
// is taken whole after the last bank (each part is tried on arrival, so that a bad one is
// refused at once), and a chunk that fails to read leaves the model as it was, shows the
// reader's text and is not acknowledged. A receive that stops part-way (time-out, frame error,
// handshake, another transfer) changes nothing. The transfer clock restarts only on the
// transfer's own frames (acknowledgements while sending, its packets while receiving), so a
// transfer that lost a frame times out even while the unit answers keep-alives.
//
// The send and receive menus, the file commands and the buttons start the transfers; they run
// on the GUI thread, like everything else of the link.

#include "formats/FileTransfers.h"
#include "link/LinkState.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class FrameSender;
class LinkDispatcher;
struct TransferKind;
struct TransferPart;

// Largest stretch of a chunk in one data packet.
inline constexpr int32_t kTransferPacketSize = 428;
// How long the 100 % of a finished transfer stays.
inline constexpr int kTransferDoneMs = 1000;

class LinkTransfers : public FileTransfers {
  public:
    // Sends through the link and keeps its record; takes the transfer commands of the link's
    // receive dispatcher and becomes the file commands' transfers.
    LinkTransfers(FrameSender& link, LinkState& state, LinkDispatcher& dispatcher);
    ~LinkTransfers() override;
    LinkTransfers(const LinkTransfers&) = delete;
    LinkTransfers& operator=(const LinkTransfers&) = delete;

    // To the unit: the start command, then one frame per acknowledgement. A transfer started
    // while another runs replaces it.
    void Link_SendProject();
    void Link_SendBank();
    void Link_SendProgram();
    void Link_SendAutomation();
    // Asks the unit to send (commands 70, 71, 72, 89) and waits for its start command.
    void Link_RequestProject();
    void Link_RequestBank();
    void Link_RequestProgram();
    void Link_RequestAutomation();

    // The send pump: one acknowledgement from the unit.
    void Link_SendNextPacket();
    // A frame from the unit that the link has checked; true when it was a transfer command
    // (75 to 82, 90 to 93, 100), whatever came of it.
    bool HandleCommand(uint8_t command, uint8_t frameInstance, std::span<const uint8_t> payload);

    // The file commands' view: a transfer holds TransferBuffer while the status is 4 to 8.
    bool Busy() const override;
    void SendProject() override { Link_SendProject(); }
    void SendBank() override { Link_SendBank(); }
    void SendProgram() override { Link_SendProgram(); }
    void SendAutomation() override { Link_SendAutomation(); }

  private:
    enum class Direction : uint8_t { None, Sending, Receiving };

    // The chunks of a project from the unit, kept until the last bank has arrived.
    struct ProjectParts {
        std::vector<uint8_t> common;                                // the common part ("prj1")
        std::array<std::vector<uint8_t>, kLinkInstanceCount> banks; // the bank of each instance
        std::array<bool, kLinkInstanceCount> received = {};         // that instance's bank arrived
        void Clear();
    };

    void StartSending(const TransferKind& kind);
    void Request(const TransferKind& kind);
    void BeginSession(const TransferKind& kind, Direction direction, uint8_t transferInstance);
    void EndOfChunkSent(const TransferPart& part);

    void UnitStarts(const TransferKind& kind, uint8_t frameInstance);
    void ReceivePacket(const TransferPart& part, uint8_t frameInstance, std::span<const uint8_t> payload);
    void ReceiveEnd(const TransferPart& part, uint8_t frameInstance);
    void ReceiveProjectBank(const TransferPart& part, uint8_t frameInstance);
    bool TakeProject();
    bool ReadChunk(const TransferPart& part, uint8_t instance, bool keep);

    void ShowPartProgress(const TransferPart& part, int instance);
    void Finish();
    void FailReceive(const char* text);
    void Ack();

    FrameSender& link_;                     // the frames go out through the link
    LinkState& state_;                      // the link's record, with the transfer fields
    LinkDispatcher& dispatcher_;            // whose transfer commands this takes
    Direction direction_ = Direction::None; // which way the transfer under way goes
    const TransferKind* kind_ = nullptr;    // the kind of the transfer under way, nullptr none
    ProjectParts project_;                  // a project from the unit, part by part
    std::string shownText_;                 // the progress text last shown, with its percent
};
