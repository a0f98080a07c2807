// The program's MIDI side against the simulated unit running as its own process, over the MIDI
// ports of a JACK server: the port set-up finds and opens the unit's ports, the handshake turns
// the link on, and parameters travel both ways as command 4 without echo.

#include "app/AppSettings.h"
#include "app/MidiConnection.h"
#include "app/MidiSystemRt.h"
#include "link/GuiThread.h"
#include "link/UnitLink.h"
#include "model/GlobalState.h"
#include "model/LinkCommand.h"
#include "model/LinkHooks.h"
#include "model/ParamAccess.h"
#include "model/ParamChange.h"
#include "model/ParamNames.h"
#include "tests/integration/JackProbe.h"
#include "tests/integration/SimUnitProcess.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LinkModelBench.h"
#include "tests/support/StatusRecorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

namespace {

using namespace std::chrono_literals;

class JackLinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!JackServerAnswers()) GTEST_SKIP() << "no JACK server answers: start jackd -d dummy first";
        MarkGuiThread();
        ASSERT_TRUE(unit.Start({"--api", "jack"}, 10s)) << "the simulated unit did not start";
        StartFreshModel();
        InstallEditorHooks(&status);
        InstallLinkHooks(&link);
        link.SetPort(&connection);
        connection.inputPortChosen = [this](int chosen, int firstUnit) {
            link.SetInputPorts(chosen, firstUnit);
        };
        connection.InputQueue().wake = [this] {
            const std::lock_guard<std::mutex> lock(wakeMutex);
            woken = true;
            wakeUp.notify_one();
        };
    }
    void TearDown() override {
        InstallLinkHooks(nullptr);
        InstallEditorHooks(nullptr);
    }

    // The GUI loop for a while: hands every message that came in to the link, and reads what the
    // unit printed, until done() holds or the time is up.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            connection.InputQueue().Drain([this](std::vector<uint8_t>& message) {
                link.Link_HandleMessage(message.data(), message.size());
            });
            unit.Poll();
            if (done()) return true;
            if (std::chrono::steady_clock::now() >= end) return false;
            std::unique_lock<std::mutex> lock(wakeMutex);
            wakeUp.wait_for(lock, 5ms, [this] { return woken; });
            woken = false;
        }
    }
    // One timer tick's heartbeat, 208 ms after the last, so that it offers the handshake or
    // sends a keep-alive.
    void Heartbeat() {
        clock.Advance(208);
        link.Link_Heartbeat();
    }
    // A value changed in the editor.
    void Edit(int index, int value) {
        InstanceModel& instance = CurrentInstance();
        SetParamValue(instance, index, instance.currentProgram, value, false);
        ApplyParamChange(instance, index, kChangeRefresh | kChangeInfo | kChangeSend);
    }
    void SetUpAndLink() {
        ASSERT_TRUE(connection.SetUpMidiPorts());
        connection.connected = 1;
        Heartbeat();
        ASSERT_TRUE(PumpUntil([this] { return !link.IsOff() && !unit.FramesOf(kCmdLinkOnReply).empty(); }))
            << "the link did not come on";
    }

    std::mutex wakeMutex;
    std::condition_variable wakeUp;
    bool woken = false; // the input queue woke the loop
    FakeClock clock;
    StatusRecorder status;
    UnitLink link{clock};
    AppSettings settings;
    MidiSystemRt system{{MidiSystemRt::Api::kJack}};
    MidiConnection connection{system, settings};
    SimUnitProcess unit;
};

TEST_F(JackLinkTest, TheProgramFindsTheUnitLinksUpAndExchangesParametersWithoutEcho) {
    ASSERT_TRUE(connection.SetUpMidiPorts());
    connection.connected = 1;
    // The unit's fourth output port is the program's input, its second input port the output.
    EXPECT_NE(std::string(connection.inputName).find("Korvel HX MIDI 4"), std::string::npos)
        << connection.inputName;
    EXPECT_NE(std::string(connection.outputName).find("Korvel HX MIDI 2"), std::string::npos)
        << connection.outputName;
    EXPECT_EQ(connection.chosenInput - connection.firstUnitInput, 3);
    EXPECT_EQ(settings.GetMidiIn(), connection.InputPortList()[size_t(connection.chosenInput) + 1]);

    Heartbeat(); // the handshake offer, with the port offset
    ASSERT_TRUE(PumpUntil([this] { return !link.IsOff() && !unit.FramesOf(kCmdLinkOnReply).empty(); }));
    ASSERT_FALSE(unit.FramesOf(kCmdHandshake).empty());
    EXPECT_EQ(unit.FramesOf(kCmdHandshake)[0].payloadHex, "03");
    EXPECT_EQ(status.Count("USB Link is ON. Run send/recieve to synchronize"), 1);

    Edit(kParamFixedKey, 10);
    ASSERT_TRUE(PumpUntil([this] { return !unit.FramesOf(kCmdParamValue).empty(); }));
    const SimUnitProcess::Frame sent = unit.FramesOf(kCmdParamValue)[0];
    EXPECT_EQ(sent.result, 0);
    EXPECT_EQ(sent.instance, 0);
    EXPECT_EQ(sent.payloadHex, "00320a");

    unit.Command("send 4 0 00 32 21");
    ASSERT_TRUE(PumpUntil([] {
        const InstanceModel& instance = *GetInstance(0);
        return GetParamValue(instance, kParamFixedKey, instance.currentProgram, false) == 0x21;
    }));
    for (int tick = 0; tick < 3; ++tick) Heartbeat(); // a merged value would go out now
    // An edit of another parameter goes out after whatever the heartbeats sent.
    Edit(kParamGate, 60);
    ASSERT_TRUE(PumpUntil([this] { return unit.FramesOf(kCmdParamValue).back().payloadHex == "00293c"; }));
    EXPECT_EQ(unit.FramesOf(kCmdParamValue).size(), 2u) << "the unit's change came back";
    EXPECT_FALSE(link.IsOff());
}

TEST_F(JackLinkTest, APortThatVanishesGivesConnectionLost) {
    SetUpAndLink();
    unit.Stop(); // the unit goes away with its ports
    ASSERT_TRUE(PumpUntil([this] {
        link.SendProgramSelect();
        return status.Count("Error: USB connection lost") > 0;
    }));
    EXPECT_FALSE(connection.Send({0xF0, 0x7D, 0x5A, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0xF7}));
}

} // namespace
