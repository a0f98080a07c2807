#pragma once
// Setting up the MIDI ports to the unit: choosing and opening one input and one output port,
// filling the two port choosers and reporting the outcome in the status text.

class Korvel;
struct MidiConnection;

// The unit's name in its port names.
inline constexpr const char* kUnitPortName = "Korvel HX";

// Chooses and opens both ports; true when both are open and the unit's ports were found.
bool SetUpMidiPorts(Korvel& plug, MidiConnection& connection);
// Stops the input and closes both ports, at shutdown.
void CloseMidiPorts(MidiConnection& connection);
