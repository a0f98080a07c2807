#include "tests/support/JackEventCount.h"

#include <jack/midiport.h>

#include <atomic>
#include <dlfcn.h>

// The JACK library's functions, called through; this program's definitions stand in for them in
// every library it loads, the MIDI library's included.

namespace {

std::atomic<size_t> gRead{0};
std::atomic<size_t> gWritten{0};
std::atomic<size_t> gRefused{0};
thread_local int tNotHere = 0; // living NotHere objects of this thread

template <typename Function>
Function* Real(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

} // namespace

JackEventCount JackEventCount::Now() {
    return {gRead.load(), gWritten.load(), gRefused.load()};
}

JackEventCount::NotHere::NotHere() {
    ++tNotHere;
}

JackEventCount::NotHere::~NotHere() {
    --tNotHere;
}

extern "C" {

int jack_midi_event_get(jack_midi_event_t* event, void* portBuffer, uint32_t eventIndex) {
    static auto* const real = Real<decltype(jack_midi_event_get)>("jack_midi_event_get");
    const int result = real(event, portBuffer, eventIndex);
    if (result == 0 && tNotHere == 0) gRead.fetch_add(1);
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
