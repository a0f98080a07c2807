#pragma once
// A LinkTestBench over a started model: eight instances with freshly initialised banks in the
// arpeggiator mode, instance 0 current, the settings blocks cleared, and the link installed as
// the model's link, so that the model's sends reach the simulated unit. The link is up.

#include "model/InstanceModel.h"
#include "tests/support/LinkTestBench.h"

#include <cstdint>
#include <span>
#include <vector>

class LinkModelBench : public LinkTestBench {
  public:
    LinkModelBench();
    ~LinkModelBench();

    InstanceModel& Inst(int instance);
    // A frame from the unit, handed to the link at once.
    void FromUnit(uint8_t command, uint8_t instance, std::span<const uint8_t> payload = {});
    // Every byte of the model's records, for checking that a frame changed nothing.
    static std::vector<uint8_t> ModelBytes();
};

// Puts the model into the state LinkModelBench starts from.
void StartFreshModel();
