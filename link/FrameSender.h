#pragma once
// What the parts of the link send through: counted frames, uncounted transfer packets, and the
// start of a new session. The link with the unit is the one sender; the parameter sender and
// the transfers know it by this interface only.

#include "link/LinkState.h"

#include <cstdint>
#include <span>

class FrameSender {
  public:
    virtual ~FrameSender() = default;

    // Counted frame: commands below 100 take the next packet counter; false when refused.
    virtual bool SendLinkMessage(uint8_t command, uint8_t instance,
                                 std::span<const uint8_t> payload = {}) = 0;
    // Frame with counter 0, for transfer packets; false when refused.
    virtual bool SendLinkMessageUncounted(uint8_t command, uint8_t instance,
                                          std::span<const uint8_t> payload = {}) = 0;
    // Starts a new session in the given status: errors met, transfer fields, clocks, counters
    // and the pending parameter are cleared.
    virtual void ResetSession(LinkStatus_t status) = 0;
};
