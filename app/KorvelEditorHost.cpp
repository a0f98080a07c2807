// The main object's answers to the editor side that the controls' callbacks and the builder
// need beyond the parameter interface.

#include "app/AppSettings.h"
#include "app/Korvel.h"
#include "app/MidiConnection.h"
#include "app/MidiConnectionPorts.h"
#include "link/UnitLink.h"

MidiPortAccess* Korvel::PortAccess() {
    if (!midiConnection) return nullptr;
    // The program's port set-up as it is when a chooser asks for it.
    if (!portAccess_)
        portAccess_ = std::make_unique<MidiConnectionPorts>(*midiConnection, Settings(), [this] {
            return setUpMidiPorts ? setUpMidiPorts() : midiConnection->SetUpMidiPorts();
        });
    return portAccess_.get();
}

void Korvel::WriteSettingsFile() {
    Settings().WriteSettingsIni();
}

bool Korvel::UnitPlaying() {
    return GetLink().State().unitPlaying != 0;
}
