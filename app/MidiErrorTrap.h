#pragma once
// What RtMidi tells an object's error callback, made the outcome of the call under way: an error
// is kept for the call that met it, and a warning goes to the MIDI library log. With a callback
// RtMidi returns from a failed call instead of throwing; a call that throws all the same is
// caught too. A send that meets a warning failed as well: the library did not send the message.

#include "app/MidiSystem.h"

#include <RtMidi.h>

#include <mutex>
#include <optional>
#include <string>

class MidiErrorTrap {
  public:
    // Whether a warning is the call's failure.
    enum class Warnings {
        kLogged, // only logged: the call went on
        kFail,   // the call failed with the warning's text
    };

    template <typename RtObject>
    void Attach(RtObject& object) {
        object.setErrorCallback(&MidiErrorTrap::OnError, this);
    }

    // Runs the call into RtMidi and answers what it met.
    template <typename Call>
    MidiFailure Run(const Call& call, Warnings warnings = Warnings::kLogged) {
        Clear();
        try {
            call();
        } catch (const RtMidiError& error) {
            return FailureOf(error.getType(), error.getMessage());
        }
        return Outcome(warnings);
    }

    // RtMidi's error callback; from any thread.
    static void OnError(RtMidiError::Type type, const std::string& text, void* self);
    // An error of RtMidi's as a failure: a driver error is kDriver, any other kOther.
    static MidiFailure FailureOf(RtMidiError::Type type, const std::string& message);

  private:
    void Clear();
    MidiFailure Outcome(Warnings warnings);

    std::mutex mutex_;                   // the callback may come from another thread
    std::optional<MidiFailure> error_;   // the error of the call under way
    std::optional<std::string> warning_; // the last warning of the call under way
};
