// The MIDI set-up of the program's start: MidiConnection::SetUpMidiPorts on a MidiSystemRt made
// afresh, with the systems the program tries (the ALSA sequencer, then a JACK server), once
// beside a JACK server of the benchmark's own on the dummy driver and once with no server at all
// (and, on a machine without an ALSA sequencer, no MIDI system). Each set-up's objects and watch
// are closed before the next one, outside the time taken, as the program's end would close them.
// The counter "clients" is the program's JACK clients the last set-up left open: the input, the
// output and the watch, when the objects were made on the JACK server.

#include "app/AppSettings.h"
#include "app/MidiConnection.h"
#include "app/MidiLibraryLog.h"
#include "app/MidiSystemRt.h"
#include "tests/integration/JackServerProcess.h"

#include <benchmark/benchmark.h>
#include <jack/jack.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The program's clients a JACK server has, asked by a client of the benchmark's own.
int ProgramClientsOpen() {
    const MidiLibraryLog::Quiet quiet;
    jack_client_t* client = jack_client_open("midi setup count", JackNoStartServer, nullptr);
    if (!client) return 0;
    int clients = 0;
    for (const char* name : {"Korvel HX MIDI Input", "Korvel HX MIDI Output", "Korvel-Ctrl port watch"})
        if (char* uuid = jack_get_uuid_for_client_name(client, name)) {
            ++clients;
            jack_free(uuid);
        }
    jack_client_close(client);
    return clients;
}

// One set-up after another, each timed alone.
void SetUps(benchmark::State& state) {
    AppSettings settings; // no settings file: nothing is written
    int clients = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto system = std::make_unique<MidiSystemRt>();
        auto connection = std::make_unique<MidiConnection>(*system, settings);
        connection->SetUpMidiPorts();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        clients = ProgramClientsOpen();
        connection.reset();
        system.reset();
    }
    state.counters["clients"] = clients;
}

void BM_SetUpBesideJackServer(benchmark::State& state) {
    JackServerProcess server("korvel-bench-setup-" + std::to_string(::getpid()));
    if (!server.Start(std::chrono::seconds(20))) {
        state.SkipWithError("jackd -d dummy did not start");
        return;
    }
    SetUps(state);
}
BENCHMARK(BM_SetUpBesideJackServer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_SetUpWithNoJackServer(benchmark::State& state) {
    const char* const saved = std::getenv("JACK_DEFAULT_SERVER");
    const std::string before = saved ? saved : "";
    setenv("JACK_DEFAULT_SERVER", ("korvel-bench-none-" + std::to_string(::getpid())).c_str(), 1);
    SetUps(state);
    if (saved)
        setenv("JACK_DEFAULT_SERVER", before.c_str(), 1);
    else
        unsetenv("JACK_DEFAULT_SERVER");
}
BENCHMARK(BM_SetUpWithNoJackServer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// The libraries' messages go to the program's log, as in the program.
const bool gLogInstalled = [] {
    MidiLibraryLog::Install("bench_midi_setup");
    return true;
}();

} // namespace
