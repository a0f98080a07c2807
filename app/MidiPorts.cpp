/*
 * Ties the connection's callbacks to the main object and its link, then runs the set-up. The
 * callbacks come first because the set-up calls them.
 */
#include "app/MidiPorts.h"

#include "app/Korvel.h"
#include "app/MidiConnection.h"
#include "link/UnitLink.h"

bool SetUpMidiPorts(Korvel& plug, MidiConnection& connection) {
    // The callbacks hold plug by reference, so it must live as long as the connection may call
    // them.
    connection.setMidiInPortList = [&plug](const std::vector<std::string>& names, int selected) {
        plug.SetMidiInPortList(names, selected);
    };
    connection.setMidiOutPortList = [&plug](const std::vector<std::string>& names, int selected) {
        plug.SetMidiOutPortList(names, selected);
    };
    connection.inputPortChosen = [&plug](int chosenInput, int firstUnitInput) {
        plug.GetLink().SetInputPorts(chosenInput, firstUnitInput);
    };
    return connection.SetUpMidiPorts();
}

void CloseMidiPorts(MidiConnection& connection) {
    connection.ClosePorts();
}
