// The MIDI port choosers of a headless editor window over the program's MIDI connection, against
// the simulated unit running as its own process on the MIDI ports of a JACK server: the ports
// chosen in the choosers' menus are opened and saved, and the link's handshake follows on them.

#include "app/AppSettings.h"
#include "app/MidiConnection.h"
#include "app/MidiConnectionPorts.h"
#include "app/MidiSystemRt.h"
#include "controls/IKorvDragBoxBtPort.h"
#include "controls/SkinSlots.h"
#include "link/GuiThread.h"
#include "link/UnitLink.h"
#include "model/LinkCommand.h"
#include "model/LinkHooks.h"
#include "tests/controls/ControlFixture.h"
#include "tests/integration/SimUnitProcess.h"
#include "tests/integration/TransferHarness.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LinkModelBench.h"
#include "tests/support/StatusRecorder.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kTopPanel = kGuiTopPanelColor;
// Heartbeats that offer the handshake before the test gives up: the dummy driver may drop the
// MIDI events of a cycle its client missed.
constexpr int kHandshakeOffers = 5;

} // namespace

class PortChooserJackTest : public ControlTest {
  protected:
    void SetUp() override {
        if (!JackServerAnswers()) GTEST_SKIP() << "no JACK server answers: start jackd -d dummy first";
        MarkGuiThread();
        // The unit's client has two input and four output ports.
        ASSERT_TRUE(unit.Start({"--api", "jack"}, 10s)) << "the simulated unit did not start";
        StartFreshModel();
        InstallEditorHooks(&status);
        InstallLinkHooks(&link);
        link.SetPort(&connection);

        std::string folder = (fs::temp_directory_path() / "korvel-port-chooser-XXXXXX").string();
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        root_ = folder;
        settings.SetStartValues();
        settings.ReadSettingsIni(root_.string());

        in = Add(new IKorvDragBoxBtPort(nullptr, graphics.get(), "midi in (from korvel hx)", kTopPanel));
        out = Add(new IKorvDragBoxBtPort(nullptr, graphics.get(), "midi out (to korvel hx)", kTopPanel));
        in->kind = kPortMidiIn;
        out->kind = kPortMidiOut;
        for (IKorvDragBoxBtPort* chooser : {in, out}) chooser->ports = &access;
        Place(in, {11, 7, 170, 34});
        Place(out, {181, 7, 340, 34});

        connection.setMidiInPortList = [this](const std::vector<std::string>& names, int selected) {
            in->PortBox_SetNames(names, selected);
        };
        connection.setMidiOutPortList = [this](const std::vector<std::string>& names, int selected) {
            out->PortBox_SetNames(names, selected);
        };
        connection.inputPortChosen = [this](int chosen, int firstUnit) {
            link.SetInputPorts(chosen, firstUnit);
        };
        connection.InputQueue().wake = [this] {
            const std::lock_guard<std::mutex> lock(wakeMutex_);
            woken_ = true;
            wakeUp_.notify_one();
        };
    }
    void TearDown() override {
        InstallLinkHooks(nullptr);
        InstallEditorHooks(nullptr);
        if (!root_.empty()) fs::remove_all(root_);
    }

    // A left press on the chooser's box with the menu answered by the item.
    void Choose(IKorvDragBoxBtPort* chooser, int item) {
        backend->QueueMenuChoice({item});
        const IRECT r = chooser->drawRect;
        Press(r.left + 60, r.bottom - 3);
        Release(r.left + 60, r.bottom - 3);
    }
    // The entry of a port list whose name holds the text, -1 none.
    static int EntryHolding(const std::vector<std::string>& list, const std::string& text) {
        for (size_t k = 1; k < list.size(); ++k)
            if (list[k].find(text) != std::string::npos) return int(k);
        return -1;
    }
    bool IniHas(const std::string& line) const {
        std::ifstream file(root_ / "Korvel" / "Korvel.ini");
        for (std::string read; std::getline(file, read);)
            if (read == line) return true;
        return false;
    }
    // The GUI loop for a while: every message that came in goes to the link, and what the unit
    // printed is read, until done() holds or the time is up.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            connection.InputQueue().Drain([this](std::vector<uint8_t>& message) {
                link.Link_HandleMessage(message.data(), message.size());
            });
            unit.Poll();
            if (done()) return true;
            if (std::chrono::steady_clock::now() >= end) return false;
            std::unique_lock<std::mutex> lock(wakeMutex_);
            wakeUp_.wait_for(lock, 5ms, [this] { return woken_; });
            woken_ = false;
        }
    }
    // Timer ticks' heartbeats, 208 ms apart, until the link is on.
    bool LinkUp() {
        for (int offer = 0; offer < kHandshakeOffers; ++offer) {
            clock.Advance(208);
            link.Link_Heartbeat();
            if (PumpUntil([this] { return !link.IsOff() && !unit.FramesOf(kCmdLinkOnReply).empty(); }, 1s))
                return true;
        }
        return false;
    }

    FakeClock clock;
    StatusRecorder status;
    UnitLink link{clock};
    AppSettings settings;
    MidiSystemRt system{{MidiSystemRt::Api::kJack}};
    MidiConnection connection{system, settings};
    MidiConnectionPorts access{connection, settings};
    SimUnitProcess unit;
    IKorvDragBoxBtPort* in = nullptr;
    IKorvDragBoxBtPort* out = nullptr;

  private:
    fs::path root_;
    std::mutex wakeMutex_;
    std::condition_variable wakeUp_;
    bool woken_ = false; // the input queue woke the loop
};

TEST_F(PortChooserJackTest, ChoosingTheUnitsPortsOpensThemAndTheHandshakeFollows) {
    // The start's set-up lists the ports into the choosers; the user then closes both.
    connection.SetUpMidiPorts();
    connection.connected = 1;
    Choose(in, 0);
    Choose(out, 0);
    EXPECT_STREQ(connection.inputName, "none");
    EXPECT_STREQ(connection.outputName, "none");
    EXPECT_TRUE(IniHas("midi_in=none"));
    EXPECT_TRUE(IniHas("midi_out=none"));

    // The unit's third output port as the program's input, its first input port as the output;
    // the set-up alone would have taken the fourth and the second.
    const int inEntry = EntryHolding(connection.InputPortList(), "Korvel HX MIDI 3");
    const int outEntry = EntryHolding(connection.OutputPortList(), "Korvel HX MIDI 1");
    ASSERT_GE(inEntry, 1);
    ASSERT_GE(outEntry, 1);
    const std::string inName = connection.InputPortList()[size_t(inEntry)];
    const std::string outName = connection.OutputPortList()[size_t(outEntry)];
    Choose(in, inEntry);
    ASSERT_GT(backend->ShownMenus().back().menu.size(), size_t(inEntry));
    EXPECT_EQ(backend->ShownMenus().back().menu[size_t(inEntry)].text, inName);
    Choose(out, outEntry);
    EXPECT_EQ(backend->ShownMenus().back().menu[size_t(outEntry)].text, outName);

    EXPECT_NE(std::string(connection.inputName).find("Korvel HX MIDI 3"), std::string::npos)
        << connection.inputName;
    EXPECT_NE(std::string(connection.outputName).find("Korvel HX MIDI 1"), std::string::npos)
        << connection.outputName;
    EXPECT_EQ(connection.chosenInput, inEntry - 1);
    EXPECT_EQ(connection.chosenOutput, outEntry - 1);
    EXPECT_EQ(in->Chosen(), inEntry);
    EXPECT_EQ(out->Chosen(), outEntry);
    EXPECT_TRUE(IniHas("midi_in=" + inName));
    EXPECT_TRUE(IniHas("midi_out=" + outName));
    EXPECT_EQ(status.Count("Error: MIDI In port seems to be occupied"), 0);
    EXPECT_EQ(status.Count("Error: MIDI Out port seems to be occupied"), 0);
    PaintAll();
    SaveRender("port-choosers-jack-1");

    // The handshake goes out on the chosen output and carries the chosen input's place among the
    // unit's ports; the unit's answer on that input turns the link on.
    ASSERT_TRUE(LinkUp()) << "the link did not come on over the chosen ports";
    const std::vector<SimUnitProcess::Frame> offers = unit.FramesOf(kCmdHandshake);
    ASSERT_FALSE(offers.empty());
    EXPECT_EQ(offers.back().result, 0);
    EXPECT_EQ(offers.back().payloadHex, "02");
    EXPECT_EQ(status.Count("USB Link is ON. Run send/recieve to synchronize"), 1);
}
