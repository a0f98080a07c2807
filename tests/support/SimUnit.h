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

#include <cstdint>
#include <deque>
#include <span>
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
    void Answer(uint8_t command, uint8_t instance, std::span<const uint8_t> payload = {});

    std::deque<std::vector<uint8_t>> outbox_;
    std::vector<Received> log_;
    int portOffset_ = -1;
    bool linkUp_ = false;
    uint16_t programCount_ = 0;
    uint16_t unitCounter_ = 0;
};
