#pragma once
// A model worth moving, for the transfer tests in process and over MIDI: the eight instances in
// the four operation modes with their factory banks (every program named after its instance),
// instance 2 current on its program 5, instance and meta-chain names, the system settings at
// their defaults and a few automation items. With it: the chunks the program's writers make of
// it now, and the model's records by name, to tell which one a transfer changed.

#include "model/AutomationItem.h"
#include "tests/support/ModelRecords.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TransferModel {
    using Bytes = std::vector<uint8_t>;
    using ModelParts = ::ModelParts;

    static constexpr int kCurrent = 2;        // the current instance
    static constexpr int kCurrentProgram = 5; // its current program

    // Puts the model into the state above (from the started model of LinkModelBench).
    static void FillModel();
    // The started model again, with the system settings at their defaults and instance 2 current.
    static void StartOver();
    static void UseSystemDefaults();

    // An item from a controller on input port 0 to a controller on output port 0.
    static AutomationItem MidiItem(int number);

    // What the writers append to an empty buffer now: an instance's bank (plain), the current
    // program of an instance (plain), the project's common part, the automation chunk.
    static Bytes BankChunk(int instance);
    static Bytes ProgramChunk(int instance);
    static Bytes CommonChunk();
    static Bytes AutomationChunk();

    // The model's records (tests/support/ModelRecords.h).
    static ModelParts Model() { return ModelRecords(); }
    static std::string Differences(const ModelParts& a, const ModelParts& b) {
        return ModelDifferences(a, b);
    }
};
