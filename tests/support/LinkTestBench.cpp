/*
 * Couples link and unit through the unit's queue: what the link sends is handled by the unit at
 * once, while the answers wait for Pump.
 */
#include "tests/support/LinkTestBench.h"

#include "model/LinkCommand.h"

#include <vector>

namespace {
// A bench whose unit and link answer each other without end stops here.
constexpr size_t kPumpLimit = 100000;
} // namespace

LinkTestBench::LinkTestBench(uint32_t startStamp) : clock(startStamp) {
    InstallEditorHooks(&status);
    link.SetPort(&unit);
}

LinkTestBench::~LinkTestBench() {
    InstallEditorHooks(nullptr);
}

size_t LinkTestBench::Pump() {
    size_t delivered = 0;
    while (unit.HasOutput() && delivered < kPumpLimit) {
        // The frame leaves the queue before the link handles it, as handling may queue further
        // answers, which this same loop delivers.
        std::vector<uint8_t> frame = unit.TakeOutput();
        link.Link_HandleMessage(frame.data(), frame.size());
        ++delivered;
    }
    return delivered;
}

void LinkTestBench::Tick(int count) {
    for (int i = 0; i < count; ++i) {
        clock.Advance(kTickMs);
        link.Link_Heartbeat();
        Pump();
    }
}

void LinkTestBench::RunFor(uint32_t ms) {
    // Rounds up to whole ticks: 17 ms gives (17 + 15) / 16 = 2 ticks, 0 ms gives none.
    Tick(int((ms + kTickMs - 1) / kTickMs));
}

void LinkTestBench::LinkUp() {
    unit.SendFrame(kCmdHandshake, 0);
    Pump();
}
