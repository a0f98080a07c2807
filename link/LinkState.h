#pragma once
// The link's state record and its codes.

#include <cstdint>

inline constexpr int kLinkInstanceCount = 8;
// How long the link's status messages stay.
inline constexpr int kTimedStatusMs = 2000;

// The command 4 last sent for one instance, and the later value of the same parameter that
// waits for the next timer tick.
struct PendingParam {
    int16_t param = -1;  // parameter of the last command 4 sent for the instance, -1 none
    uint16_t value = 0;  // value last sent or deferred for it
    uint8_t waiting = 0; // 1 while a deferred value waits
};

enum LinkStatus_t : uint8_t {
    kLinkOff = 0,           // not linked; the heartbeat offers the handshake
    kLinkOn = 2,            // linked and idle
    kLinkDone = 3,          // linked; the last transfer ended
    kXferAutomation = 4,    // automation transfer, either direction
    kXferProjectCommon = 5, // project transfer, common part
    kXferBank = 6,          // single bank transfer
    kXferProjectBanks = 7,  // project transfer, the eight banks
    kXferProgram = 8,       // single program transfer
    kLinkError = 255,       // an error occurred or the link was lost
};

// Codes of the error report, command 101.
enum LinkError_t : uint8_t {
    kLinkErrNone = 2,
    kLinkErrChecksum = 10,
    kLinkErrTruncated = 11,
    kLinkErrTimeout = 12,
    kLinkErrOverflow = 13,
    kLinkErrPacketsLost = 14,
    kLinkErrUnknown = 99,
};

struct LinkState {
    uint32_t previousStamp = 0; // stamp of the previous heartbeat
    uint32_t currentStamp = 0;  // stamp of this heartbeat
    uint32_t delta = 0;         // ms between the two
    uint32_t keepAliveSum = 0;  // ms since the last keep-alive (or handshake offer) went out
    LinkStatus_t status = kLinkOff;
    uint8_t lastError = 0;                    // last LinkError_t met or reported by the unit, 0 none
    uint8_t lastReportedError = 0;            // last code sent to the unit with command 101, 0 none
    uint8_t transferInstance = 0;             // instance whose bank or program a transfer carries
    uint8_t unitPlaying = 0;                  // 1 while the unit reports that it plays
    int32_t partOffset = 0;                   // bytes of the current chunk already sent or received
    int16_t percent = 0;                      // progress of the current transfer
    int16_t shownPercent = 0;                 // percent last shown, -1 none
    int32_t aliveClock = 0;                   // ms without a frame from the unit while the link is on
    int32_t transferClock = 0;                // ms without a frame from the unit during a transfer
    int32_t rxLightTicks = 0;                 // timer ticks the RX indicator stays lit
    int32_t txLightTicks = 0;                 // timer ticks the TX indicator stays lit
    uint16_t appCounter = 0;                  // packet counter of the last counted frame sent
    uint16_t unitCounter = 0;                 // counted frames received from the unit
    PendingParam pending[kLinkInstanceCount]; // the parameter sender's record, one per instance
    uint16_t lastUnitPacket = 0;              // counter of the last counted frame from the unit, 0 none
};
