#pragma once
// The record of the MIDI connection with the unit: the chosen ports and whether the last port
// set-up found the unit. Made by the entry point, deleted at shutdown.

#include <cstdint>

struct MidiConnection {
    static constexpr int kNameSize = 128;

    char inputName[kNameSize] = "none";  // name of the open input port, "none" when none
    char outputName[kNameSize] = "none"; // name of the open output port
    int32_t chosenInput = 0;             // index of the chosen input port, -1 none
    int32_t chosenOutput = 0;            // index of the chosen output port, -1 none
    int32_t firstUnitInput = -1;         // first input port carrying the unit's name, -1 none seen
    int32_t firstUnitOutput = -1;        // the same for the output ports
    uint8_t connected = 0;               // result of the last set-up; sending needs 1
};
