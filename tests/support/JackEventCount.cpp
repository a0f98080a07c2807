#include "tests/support/JackEventCount.h"

#include <jack/midiport.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <dlfcn.h>

// The JACK library's functions, called through; this program's definitions stand in for them in
// every library it loads, the MIDI library's included. A reader asks for the count of a port's
// events once a cycle, on the thread of its client: that starts the thread's next cycle.

namespace {

// Events of one cycle whose digests a thread keeps, to know them again in the next.
constexpr size_t kKeptPerCycle = 64;
// Only events longer than this are known again: short ones, such as acknowledgements, follow
// each other alike in consecutive cycles by nature.
constexpr size_t kShortestKnown = 32;

struct Cycles {
    std::array<uint64_t, kKeptPerCycle> before{}; // digests of the cycle before
    size_t beforeCount = 0;
    std::array<uint64_t, kKeptPerCycle> now{}; // digests of this cycle
    size_t nowCount = 0;
};

std::atomic<size_t> gRead{0};
std::atomic<size_t> gRepeated{0};
std::atomic<size_t> gWritten{0};
std::atomic<size_t> gRefused{0};
thread_local int tNotHere = 0; // living NotHere objects of this thread
thread_local Cycles tCycles;   // what this thread read

template <typename Function>
Function* Real(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

// FNV-1a of an event's time, size and bytes.
uint64_t Digest(const jack_midi_event_t& event) {
    uint64_t digest = 14695981039346656037ull;
    auto mix = [&](uint64_t byte) { digest = (digest ^ byte) * 1099511628211ull; };
    mix(event.time);
    mix(event.size);
    for (size_t i = 0; i < event.size; ++i) mix(event.buffer[i]);
    return digest;
}

} // namespace

JackEventCount JackEventCount::Now() {
    return {gRead.load(), gRepeated.load(), gWritten.load(), gRefused.load()};
}

JackEventCount::NotHere::NotHere() {
    ++tNotHere;
}

JackEventCount::NotHere::~NotHere() {
    --tNotHere;
}

extern "C" {

uint32_t jack_midi_get_event_count(void* portBuffer) {
    static auto* const real = Real<decltype(jack_midi_get_event_count)>("jack_midi_get_event_count");
    Cycles& cycles = tCycles;
    cycles.before = cycles.now;
    cycles.beforeCount = cycles.nowCount;
    cycles.nowCount = 0;
    return real(portBuffer);
}

int jack_midi_event_get(jack_midi_event_t* event, void* portBuffer, uint32_t eventIndex) {
    static auto* const real = Real<decltype(jack_midi_event_get)>("jack_midi_event_get");
    const int result = real(event, portBuffer, eventIndex);
    if (result != 0 || tNotHere > 0) return result;
    gRead.fetch_add(1);
    if (event->size <= kShortestKnown) return result;
    Cycles& cycles = tCycles;
    const uint64_t digest = Digest(*event);
    const auto before = cycles.before.begin() + long(cycles.beforeCount);
    if (std::find(cycles.before.begin(), before, digest) != before) gRepeated.fetch_add(1);
    if (cycles.nowCount < kKeptPerCycle) cycles.now[cycles.nowCount++] = digest;
    return result;
}

int jack_midi_event_write(void* portBuffer, jack_nframes_t time, const jack_midi_data_t* data, size_t size) {
    static auto* const real = Real<decltype(jack_midi_event_write)>("jack_midi_event_write");
    const int result = real(portBuffer, time, data, size);
    if (tNotHere == 0) (result == 0 ? gWritten : gRefused).fetch_add(1);
    return result;
}

jack_midi_data_t* jack_midi_event_reserve(void* portBuffer, jack_nframes_t time, size_t size) {
    static auto* const real = Real<decltype(jack_midi_event_reserve)>("jack_midi_event_reserve");
    jack_midi_data_t* const reserved = real(portBuffer, time, size);
    if (tNotHere == 0) (reserved ? gWritten : gRefused).fetch_add(1);
    return reserved;
}

} // extern "C"
