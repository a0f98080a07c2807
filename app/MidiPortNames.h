#pragma once
// The names of the system's MIDI ports as the port lists show them, and the choice of the unit's
// ports among them.

#include <string>
#include <string_view>
#include <vector>

// The unit's name, found in the names of its ports.
inline constexpr std::string_view kUnitName = "Korvel HX";
// The program's own client names; their ports are never the unit's.
inline constexpr std::string_view kInputClientName = "Korvel HX MIDI Input";
inline constexpr std::string_view kOutputClientName = "Korvel HX MIDI Output";
// Bytes a port name keeps, as the settings file keeps them.
inline constexpr size_t kMaxPortNameBytes = 127;

// Drops a leading run of blanks, hyphens and digits (at most 8 characters; a name made only of
// them becomes empty), and from the first "[" on, the character before it too.
void CleanPortName(std::string& name);

// True for a port of the program's own input or output client.
bool IsOwnPort(std::string_view systemName);

// A system port name as its list entry: the ALSA " client:port" address at its end (which
// changes when the device is plugged in again) and control characters dropped, cleaned, blanks
// at either end dropped, cut to kMaxPortNameBytes on a character boundary.
std::string PortListEntry(std::string_view systemName);

// The port to open of a list whose entry 0 is "none" and entry i + 1 port i.
struct PortChoice {
    int chosen = -1;    // port index, -1 none
    int firstUnit = -1; // first port whose name holds the unit's name, -1 none
};
// The port named savedName wins; otherwise the unitOrdinal-th port (from 1) that carries the
// unit's name, or the last of them when there are fewer.
PortChoice ChooseUnitPort(const std::vector<std::string>& list, const std::string& savedName,
                          int unitOrdinal);
