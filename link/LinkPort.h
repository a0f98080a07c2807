#pragma once
// Where the link's frames go: the MIDI output port to the unit, or a test peer. Each call
// carries one complete SysEx message.

#include <cstdint>
#include <vector>

class LinkPort {
  public:
    virtual ~LinkPort() = default;
    // Sends one message; false when nothing was sent (no open port, or the port failed).
    virtual bool Send(const std::vector<uint8_t>& message) = 0;
};
