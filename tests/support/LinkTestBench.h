#pragma once
// The program's link and a simulated unit joined in process, on a fake clock, with the status
// texts recorded. The unit's frames reach the link only when the bench pumps them, as the GUI
// loop does with the queue of the MIDI input.

#include "link/UnitLink.h"
#include "tests/support/FakeClock.h"
#include "tests/support/SimUnit.h"
#include "tests/support/StatusRecorder.h"

#include <cstddef>

class LinkTestBench {
  public:
    // Milliseconds between two timer ticks of the editor.
    static constexpr uint32_t kTickMs = 16;

    explicit LinkTestBench(uint32_t startStamp = 0);
    ~LinkTestBench();

    FakeClock clock;
    SimUnit unit;
    StatusRecorder status;
    UnitLink link{clock};

    // Hands the unit's waiting frames to the link until none is left; returns how many.
    size_t Pump();
    // Timer ticks: the clock moves on 16 ms, the heartbeat runs and the unit's answers arrive.
    void Tick(int count = 1);
    // Ticks until at least ms milliseconds have passed.
    void RunFor(uint32_t ms);
    // Gives the unit's handshake to the link, so that the link is on with clean counters.
    void LinkUp();
};
