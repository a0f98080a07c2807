#pragma once
// What a MIDI port chooser needs of the program's MIDI connection and settings. The program
// gives the choosers an implementation over its connection; the controls know only this.

#include <string>
#include <vector>

// The direction a port chooser chooses for.
enum PortKind : int { kPortMidiIn = 1, kPortMidiOut = 2 };

class MidiPortAccess {
  public:
    virtual ~MidiPortAccess() = default;

    // The port list of the last set-up: entry 0 "none", entry i + 1 names port i.
    virtual const std::vector<std::string>& PortList(PortKind kind) = 0;
    // Opens port index of that list (-1: closes the port); true only when a port really opened.
    virtual bool OpenPort(PortKind kind, int index) = 0;
    // Whether an opening failed since the last call; the call clears it.
    virtual bool TakePortError() = 0;
    // Lists the ports again and opens the chosen ones; the choosers get the new lists.
    virtual void SetUpPorts() = 0;
    // Stores the chosen name in the settings and writes the settings file.
    virtual void SavePortName(PortKind kind, const std::string& name) = 0;
    // A status message shown for the status's timed span.
    virtual void ShowTimedStatus(const char* text) = 0;
};
