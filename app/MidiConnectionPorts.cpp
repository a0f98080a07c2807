/*
 * Passes the port choosers' requests on to the MIDI connection and the settings. It holds both by
 * reference, so both must outlive it. The kind picks the side: kPortMidiIn means the input, any
 * other value the output.
 */
#include "app/MidiConnectionPorts.h"

#include "app/AppSettings.h"
#include "app/MidiConnection.h"
#include "model/EditorHooks.h"

#include <utility>

namespace {

constexpr int kTimedStatusMs = 2000;

} // namespace

MidiConnectionPorts::MidiConnectionPorts(MidiConnection& connection, AppSettings& settings,
                                         std::function<bool()> setUp)
    : connection_(connection), settings_(settings), setUp_(std::move(setUp)) {}

const std::vector<std::string>& MidiConnectionPorts::PortList(PortKind kind) {
    return kind == kPortMidiIn ? connection_.InputPortList() : connection_.OutputPortList();
}

bool MidiConnectionPorts::OpenPort(PortKind kind, int index) {
    return kind == kPortMidiIn ? connection_.OpenMidiInPort(index) : connection_.OpenMidiOutPort(index);
}

bool MidiConnectionPorts::TakePortError() {
    return connection_.TakePortError();
}

void MidiConnectionPorts::SetUpPorts() {
    // Calling an empty std::function throws, so it is tested first. The result of either set-up is
    // dropped here.
    if (setUp_)
        setUp_();
    else
        connection_.SetUpMidiPorts();
}

void MidiConnectionPorts::SavePortName(PortKind kind, const std::string& name) {
    if (kind == kPortMidiIn)
        settings_.SetMidiIn(name);
    else
        settings_.SetMidiOut(name);
    // Comes after the setter, so that the settings are written with the new name.
    settings_.WriteSettingsIni();
}

void MidiConnectionPorts::ShowTimedStatus(const char* text) {
    Editor().ShowStatus(text, kTimedStatusMs);
}
