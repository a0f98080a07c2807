#include "app/MidiPorts.h"

#include "app/Korvel.h"
#include "app/MidiConnection.h"

#include <cstring>
#include <string>
#include <vector>

// No MIDI port is reachable from this build: both lists hold only "none", no port opens and
// the unit counts as not found.
bool SetUpMidiPorts(Korvel& plug, MidiConnection& connection) {
    const std::vector<std::string> none{"none"};
    connection.chosenInput = -1;
    std::strcpy(connection.inputName, "none");
    plug.SetMidiInPortList(none, connection.chosenInput + 1);
    connection.chosenOutput = -1;
    std::strcpy(connection.outputName, "none");
    plug.SetMidiOutPortList(none, connection.chosenOutput + 1);
    plug.ShowStatusMessageTimed("Korvel HX is not connected (ports not found)");
    return false;
}

void CloseMidiPorts(MidiConnection& /*connection*/) {}
