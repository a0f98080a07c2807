// A whole project sent over JACK MIDI to the simulated unit running as its own process, paced by
// the unit's acknowledgements: the time it takes, beside the number of frames the program sent
// times the round trip of one bare frame (command 93 out, the unit's acknowledgement back)
// measured in the same run. The project is the one the program starts with: the factory bank in
// all eight instances. A run in which the JACK server lost a frame is run again. Skips itself
// when no JACK server answers.

#include "formats/BankChunk.h"
#include "formats/FactoryBank.h"
#include "model/AutomationState.h"
#include "model/GlobalState.h"
#include "model/InstanceOps.h"
#include "model/LinkCommand.h"
#include "tests/integration/TransferHarness.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kRoundTrips = 101; // bare round trips measured before the projects; the median counts
constexpr int kAttempts = 3;     // runs of one project at most, when frames were lost

// The program's side with the unit linked up and the start-up project, made once for the run.
std::unique_ptr<TransferHarness> StartedHarness() {
    auto harness = std::make_unique<TransferHarness>();
    InitInstanceModels();
    for (int i = 0; i < kInstanceCount; ++i) Bank_Initialize(*GetInstance(i), 0, 1);
    LoadFactoryBank(*GetInstance(0), kBankLoadAll, true);
    Automation_ResetTables();
    if (!harness->Start()) return nullptr;
    return harness;
}

// One bare frame out and the unit's bare answer back, in seconds. The link sees the answer as a
// stray acknowledgement and sends nothing for it.
double RoundTrip(TransferHarness& jack) {
    const size_t received = jack.MessagesReceived();
    const auto start = Clock::now();
    jack.link.SendLinkMessage(kCmdStartAutomation, 0);
    jack.PumpUntil([&] { return jack.MessagesReceived() > received; });
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_ProjectToUnit(benchmark::State& state) {
    if (!JackServerAnswers()) {
        state.SkipWithError("no JACK server answers: start jackd -d dummy to measure transfers over JACK");
        return;
    }
    static std::unique_ptr<TransferHarness> jack = StartedHarness();
    if (!jack) {
        state.SkipWithError("the simulated unit did not link up over JACK");
        return;
    }
    std::vector<double> trips;
    for (int i = 0; i < kRoundTrips; ++i) trips.push_back(RoundTrip(*jack));
    std::nth_element(trips.begin(), trips.begin() + kRoundTrips / 2, trips.end());
    const double roundTrip = trips[kRoundTrips / 2];

    size_t frames = 0;
    int lossy = 0; // runs in which the server lost a frame
    for (auto _ : state) {
        double seconds = 0;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            const int repeats = jack->Repeats();
            const size_t before = jack->FramesSent();
            const auto start = Clock::now();
            if (!jack->RunTransfer([&] { jack->link.Transfers().Link_SendProject(); }, 120s)) {
                state.SkipWithError("the project transfer did not end");
                return;
            }
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            frames = jack->FramesSent() - before;
            if (jack->Repeats() == repeats) break;
            ++lossy;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["frames"] = double(frames);
    state.counters["round_trip_ms"] = roundTrip * 1e3;
    state.counters["frames_x_round_trip_s"] = double(frames) * roundTrip;
    state.counters["lossy_runs"] = lossy;
}
BENCHMARK(BM_ProjectToUnit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
