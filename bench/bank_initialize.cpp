// Time of one bank initialisation (the reset of all 128 programs, the chains and the playing
// state), in each operation mode, with the reset kind of the bank command (type 1) on an instance
// other than the first.

#include "model/GlobalState.h"
#include "model/InstanceOps.h"

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK(BankInitialize)->ArgName("mode")->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);
