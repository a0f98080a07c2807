#pragma once
// The system's MIDI ports through RtMidi: the ALSA sequencer on a desktop, or a JACK server where
// ALSA has no sequencer device. RtMidi's errors are caught here and handed on as MidiFailure.

#include "app/MidiSystem.h"

#include <vector>

class MidiSystemRt : public MidiSystem {
  public:
    enum class Api {
        kAlsa, // the ALSA sequencer
        kJack, // a running JACK server
    };

    // Each new object takes the first of these APIs that RtMidi was built with and that can be
    // opened; when none can, the last error is the failure.
    explicit MidiSystemRt(std::vector<Api> apis = {Api::kAlsa, Api::kJack});

    std::unique_ptr<MidiInputObject> CreateInput(const std::string& clientName, unsigned queueLimit,
                                                 MidiFailure& failure) override;
    std::unique_ptr<MidiOutputObject> CreateOutput(const std::string& clientName,
                                                   MidiFailure& failure) override;

  private:
    std::vector<Api> apis_; // in the order they are tried
};
