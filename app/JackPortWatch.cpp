#include "app/JackPortWatch.h"

#include "app/MidiLibraryLog.h"

#include <jack/jack.h>

#include <utility>

namespace {

// Without the unit's name, so that the client is never taken for the unit.
constexpr const char* kClientName = "Korvel-Ctrl port watch";

using Notify = std::function<void(MidiNotice)>;

void OnPortRegistration(jack_port_id_t /*port*/, int /*registered*/, void* notify) {
    (*static_cast<Notify*>(notify))(MidiNotice::kPortsChanged);
}

void OnPortRename(jack_port_id_t /*port*/, const char* /*oldName*/, const char* /*newName*/, void* notify) {
    (*static_cast<Notify*>(notify))(MidiNotice::kPortsChanged);
}

void OnShutdown(void* notify) {
    (*static_cast<Notify*>(notify))(MidiNotice::kSystemGone);
}

} // namespace

JackPortWatch::~JackPortWatch() {
    // A client whose server has gone is closed all the same; what JACK says of that is expected.
    const MidiLibraryLog::Quiet quiet;
    if (client_) jack_client_close(client_);
}

bool JackPortWatch::Open() {
    const MidiLibraryLog::Quiet quiet;
    jack_status_t status{};
    client_ = jack_client_open(kClientName, JackNoStartServer, &status);
    return client_ != nullptr;
}

bool JackPortWatch::Start(std::function<void(MidiNotice)> notify) {
    if (!client_) return false;
    notify_ = std::move(notify);
    // The callbacks are set before the client is activated, as JACK asks.
    const bool watching = jack_set_port_registration_callback(client_, &OnPortRegistration, &notify_) == 0 &&
                          jack_set_port_rename_callback(client_, &OnPortRename, &notify_) == 0;
    jack_on_shutdown(client_, &OnShutdown, &notify_);
    return watching && jack_activate(client_) == 0;
}
