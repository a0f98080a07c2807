#pragma once
// The main object's use of the MIDI connection: the port set-up fills the main object's port
// choosers and tells the link which input port it speaks on.

class Korvel;
class MidiConnection;

// Sets up the ports of the connection for the main object; true when both are open and the
// unit's ports were found (or the saved ports opened without them).
bool SetUpMidiPorts(Korvel& plug, MidiConnection& connection);
// Stops the input and closes both ports, at shutdown.
void CloseMidiPorts(MidiConnection& connection);
