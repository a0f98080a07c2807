#pragma once
// The automation item the tests learn most: a used item from a MIDI input to a MIDI output.

#include "model/AutomationItem.h"

// An item from input `inType` number `inNumber` (channel 0, no LSB, 0..127) to output `outType`
// number `outNumber` (port 0, channel 0, no LSB, 0..127).
inline AutomationItem MakeMidiItem(int inType, int inNumber, int outType, int outNumber) {
    AutomationItem item;
    item.used = 1;
    item.inType = static_cast<int8_t>(inType);
    item.inNumber = static_cast<int8_t>(inNumber);
    item.inLsb = 255;
    item.inMax = 127;
    item.outType = static_cast<int8_t>(outType);
    item.outNumber = static_cast<int8_t>(outNumber);
    item.outLsb = 255;
    item.outMax = 127;
    return item;
}
