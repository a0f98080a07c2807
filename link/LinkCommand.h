#pragma once
// Command codes of the link's frames (byte 3 of a frame). Frames with a command below 100 are
// counted; 100 and above carry counter 0.

#include <cstdint>

enum LinkCommand_t : uint8_t {
    kCmdProgramName = 3,    // text: the current program's name
    kCmdStepSelect = 8,     // {selected step, shown page} of the current instance
    kCmdChainName = 10,     // text: the chain's name, "- no chain -" without one
    kCmdMetaChainName = 12, // text: the current meta-chain's name, "- no meta-chain -" without one
    kCmdInstanceName = 13,  // text: the instance's name
    kCmdSwapSteps = 16,     // {10, program, step, step}

    kCmdAck = 100,         // transfer acknowledgement, no payload
    kCmdError = 101,       // error report: {LinkError_t, 0, 0}
    kCmdLinkOnReply = 121, // the program's answer to the unit's handshake, no payload
    kCmdAppClosing = 123,  // the program is closing, instance 0, no payload
    kCmdKeepAlive = 124,   // {app counter, unit counter}, uint16 little-endian each
    kCmdHandshake = 125,   // program: {port offset}; unit: nothing read
};

// First command that carries no packet counter.
inline constexpr uint8_t kFirstUncountedCommand = 100;
