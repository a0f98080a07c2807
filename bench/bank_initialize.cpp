// Time of one bank initialisation (the reset of all 128 programs, the chains and the playing
// state), in each operation mode, with the reset kind of the bank command (type 1) on an instance
// other than the first; and of the construction of the main object, which initialises all eight
// banks and loads the factory bank.

#include "app/Korvel.h"
#include "link/UnitLink.h"
#include "model/GlobalState.h"
#include "model/InstanceOps.h"
#include "tests/support/FakeClock.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BankInitialize(benchmark::State& state) {
    InitInstanceModels();
    InstanceModel& instance = *GetInstance(1);
    const auto mode = static_cast<int8_t>(state.range(0));
    instance.bank.bytes[kBankOperationMode] = mode;
    instance.opMode = mode;
    for (auto _ : state) {
        Bank_Initialize(instance, 0, 1);
        benchmark::DoNotOptimize(instance.programs);
    }
}

void MainObjectConstruction(benchmark::State& state) {
    FakeClock clock{1000};
    UnitLink link(clock);
    for (auto _ : state) {
        auto korvel = std::make_unique<Korvel>(link, clock);
        benchmark::DoNotOptimize(korvel.get());
        state.PauseTiming();
        korvel.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BankInitialize)->ArgName("mode")->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(MainObjectConstruction)->Unit(benchmark::kMicrosecond);
