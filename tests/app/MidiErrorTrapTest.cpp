// What the MIDI library's error callback makes of a call: an error fails it, a warning only goes
// to the log, except while sending, where the library did not send the message.

#include "app/MidiErrorTrap.h"
#include "app/MidiLibraryLog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Stands in for an RtMidi object: its error callback, called as RtMidi would.
struct FakeRtObject {
    RtMidiErrorCallback callback = nullptr;
    void* userData = nullptr;
    void setErrorCallback(RtMidiErrorCallback errorCallback, void* data) {
        callback = errorCallback;
        userData = data;
    }
    void Tell(RtMidiError::Type type, const std::string& text) const { callback(type, text, userData); }
};

TEST(MidiErrorTrap, ErrorsFailEveryCallAndWarningsFailSends) {
    MidiLibraryLog::Install("app_tests");
    FakeRtObject object;
    MidiErrorTrap trap;
    trap.Attach(object);
    const std::string warning = "MidiOutAlsa::sendMessage: error sending MIDI message to port.";
    const struct {
        const char* what;
        RtMidiError::Type type;
        MidiErrorTrap::Warnings warnings;
        MidiFailure::Kind kind;
    } cases[] = {
        {"a warning of a port query", RtMidiError::WARNING, MidiErrorTrap::Warnings::kLogged,
         MidiFailure::kNone},
        {"a warning while sending", RtMidiError::WARNING, MidiErrorTrap::Warnings::kFail,
         MidiFailure::kOther},
        {"a debug warning while sending", RtMidiError::DEBUG_WARNING, MidiErrorTrap::Warnings::kFail,
         MidiFailure::kNone},
        {"a driver error", RtMidiError::DRIVER_ERROR, MidiErrorTrap::Warnings::kLogged, MidiFailure::kDriver},
        {"another error", RtMidiError::INVALID_PARAMETER, MidiErrorTrap::Warnings::kLogged,
         MidiFailure::kOther},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        const MidiFailure failure = trap.Run([&] { object.Tell(c.type, warning); }, c.warnings);
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_EQ(failure.kind, c.kind);
        EXPECT_EQ(failure.message, c.kind == MidiFailure::kNone ? "" : warning);
        EXPECT_EQ(logged.find(warning) != std::string::npos, c.type == RtMidiError::WARNING);
        // What a call met is not the next one's.
        EXPECT_FALSE(trap.Run([] {}, MidiErrorTrap::Warnings::kFail).Failed());
    }
}

} // namespace
