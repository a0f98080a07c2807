// The MIDI library with no system to talk to: a missing JACK server is told once in the
// program's words, and the libraries print nothing of their own.

#include "app/MidiSystemRt.h"
#include "app/MidiLibraryLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

TEST(MidiSystemRt, WithNoJackServerItSaysSoOnceAndTheLibrariesSayNothing) {
    const char* const saved = std::getenv("JACK_DEFAULT_SERVER");
    // Copied before setenv, which may invalidate the pointer getenv returned. Afterwards saved is
    // only tested for null, to tell an unset variable from an empty one.
    const std::string before = saved ? saved : "";
    // The process id makes it unlikely that a running server has this name.
    setenv("JACK_DEFAULT_SERVER", ("korvel-none-" + std::to_string(getpid())).c_str(), 1);
    MidiLibraryLog::Install("app_tests");

    MidiSystemRt system({MidiSystemRt::Api::kJack});
    std::vector<std::string> said;
    system.noSystem = [&](const std::string& finding) { said.push_back(finding); };
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    // The second round shows that each call still reports its failure while noSystem stays at one
    // call for all the attempts.
    for (int i = 0; i < 2; ++i) {
        MidiFailure failure;
        const MidiPortObjects made = system.CreatePorts("in", 16, "out", failure);
        EXPECT_EQ(made.input, nullptr);
        EXPECT_EQ(made.output, nullptr);
        EXPECT_EQ(failure.message, "no MIDI system: no JACK server is running");
        EXPECT_EQ(failure.kind, MidiFailure::kNoSystem);
        EXPECT_FALSE(system.WatchNotices([](MidiNotice) {}));
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(said, std::vector<std::string>{"no MIDI system: no JACK server is running"});

    // The environment belongs to the whole process, so later tests would otherwise look for the
    // made-up server too.
    if (saved)
        setenv("JACK_DEFAULT_SERVER", before.c_str(), 1);
    else
        unsetenv("JACK_DEFAULT_SERVER");
}

} // namespace
