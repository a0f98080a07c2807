#pragma once
// Whether a JACK server answers, for the tests and benchmarks that need one.

#include <jack/jack.h>

// True when a JACK server answers (the default one, or JACK_DEFAULT_SERVER's); none is started.
inline bool JackServerAnswers() {
    jack_status_t status{};
    jack_client_t* client = jack_client_open("korvel-probe", JackNoStartServer, &status);
    if (!client) return false;
    jack_client_close(client);
    return true;
}
