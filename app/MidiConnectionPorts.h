#pragma once
// The port choosers' way to the MIDI connection and the settings: the connection's port lists
// and openings, the program's port set-up, the saved port names and the timed status text.

#include "controls/MidiPortAccess.h"

#include <functional>

class AppSettings;
class MidiConnection;

class MidiConnectionPorts : public MidiPortAccess {
  public:
    // setUp is the program's port set-up, which also refills the choosers' lists; unset, the
    // connection's own set-up runs. The connected flag stays the connection handler's.
    MidiConnectionPorts(MidiConnection& connection, AppSettings& settings, std::function<bool()> setUp = {});

    const std::vector<std::string>& PortList(PortKind kind) override;
    bool OpenPort(PortKind kind, int index) override;
    bool TakePortError() override;
    void SetUpPorts() override;
    void SavePortName(PortKind kind, const std::string& name) override;
    void ShowTimedStatus(const char* text) override;

  private:
    MidiConnection& connection_;
    AppSettings& settings_;
    std::function<bool()> setUp_; // the program's port set-up, or none
};
