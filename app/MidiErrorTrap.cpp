/*
 * Gathers what RtMidi reports during one call and turns it into a MidiFailure: Run clears the
 * trap, makes the call and reads the outcome. Only the latest error and the latest warning are
 * kept.
 */
#include "app/MidiErrorTrap.h"

#include "app/MidiLibraryLog.h"

void MidiErrorTrap::OnError(RtMidiError::Type type, const std::string& text, void* self) {
    if (type == RtMidiError::DEBUG_WARNING) return;
    auto* trap = static_cast<MidiErrorTrap*>(self);
    // Logged before the lock is taken, so the mutex is not held while the line is written.
    if (type == RtMidiError::WARNING) MidiLibraryLog::Write(text);
    const std::lock_guard<std::mutex> lock(trap->mutex_);
    if (type == RtMidiError::WARNING)
        trap->warning_ = text;
    else
        trap->error_ = FailureOf(type, text);
}

MidiFailure MidiErrorTrap::FailureOf(RtMidiError::Type type, const std::string& message) {
    return {type == RtMidiError::DRIVER_ERROR ? MidiFailure::kDriver : MidiFailure::kOther, message};
}

void MidiErrorTrap::Clear() {
    const std::lock_guard<std::mutex> lock(mutex_);
    error_.reset();
    warning_.reset();
}

MidiFailure MidiErrorTrap::Outcome(Warnings warnings) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (error_) return *error_;
    if (warning_ && warnings == Warnings::kFail) return {MidiFailure::kOther, *warning_};
    return {};
}
