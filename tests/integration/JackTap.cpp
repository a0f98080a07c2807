/*
 * Counts MIDI events on chosen JACK connections from a client of its own. Open must succeed before
 * Watch can add an input port and connect it to a source. From then on the server's process thread
 * adds to atomic counters that the test's thread reads at any time.
 */
#include "tests/integration/JackTap.h"

#include "tests/support/JackEventCount.h"

#include <jack/midiport.h>

#include <string>

namespace {

constexpr const char* kTapClientName = "korvel-tap";

} // namespace

JackTap::~JackTap() {
    if (client_) jack_client_close(client_);
}

bool JackTap::Open() {
    jack_status_t status{};
    client_ = jack_client_open(kTapClientName, JackNoStartServer, &status);
    if (!client_) return false;
    // JACK takes callbacks only while the client is inactive, so both are set before
    // jack_activate.
    jack_set_process_callback(client_, &JackTap::OnProcess, this);
    jack_set_xrun_callback(client_, &JackTap::OnXrun, this);
    if (jack_activate(client_) == 0) return true;
    jack_client_close(client_);
    client_ = nullptr;
    return false;
}

int JackTap::Watch(const std::string& sourcePort) {
    // The count is also the next free index: with w = 0 the port is named "in1" and the caller
    // gets 0.
    const int w = watchedCount_.load();
    if (!client_ || w >= kMaxWatched) return -1;
    const std::string name = "in" + std::to_string(w + 1);
    jack_port_t* port = jack_port_register(client_, name.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    if (!port) return -1;
    if (jack_connect(client_, sourcePort.c_str(), jack_port_name(port)) != 0) {
        // Without its connection the port is given back and the count stays, so a later call can
        // use the same entry and name.
        jack_port_unregister(client_, port);
        return -1;
    }
    watched_[size_t(w)].port = port;
    // Raised only after the port is stored, since OnProcess reads every entry below the count and
    // would otherwise ask for the buffer of a null port.
    watchedCount_.store(w + 1);
    return w;
}

std::string JackTap::SourceOf(const std::string& inputPort) const {
    if (!client_) return "";
    jack_port_t* port = jack_port_by_name(client_, inputPort.c_str());
    if (!port) return "";
    const char** sources = jack_port_get_all_connections(client_, port);
    if (!sources) return "";
    // Only the first connection is reported; the list belongs to the caller and is released with
    // jack_free once the name is copied.
    std::string source = sources[0] ? sources[0] : "";
    jack_free(sources);
    return source;
}

// The server's process thread: counts, allocates nothing. Its reading is not the program's.
int JackTap::OnProcess(jack_nframes_t frames, void* self) {
    const JackEventCount::NotHere notThePrograms;
    auto& tap = *static_cast<JackTap*>(self);
    const int count = tap.watchedCount_.load();
    for (int w = 0; w < count; ++w) {
        Watched& watched = tap.watched_[size_t(w)];
        void* buffer = jack_port_get_buffer(watched.port, frames);
        const uint32_t events = jack_midi_get_event_count(buffer);
        for (uint32_t i = 0; i < events; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) != 0) continue;
            watched.events.fetch_add(1);
            // The size test comes first so that the first and last byte exist and differ: F0 F7
            // counts as whole, a lone F0 does not.
            if (event.size >= 2 && event.buffer[0] == 0xF0 && event.buffer[event.size - 1] == 0xF7)
                watched.wholeSysEx.fetch_add(1);
        }
    }
    return 0;
}

int JackTap::OnXrun(void* self) {
    static_cast<JackTap*>(self)->xruns_.fetch_add(1);
    return 0;
}
