#include "app/MidiConnectionPorts.h"

#include "app/AppSettings.h"
#include "app/MidiConnection.h"
#include "controls/IKorvDragBoxBtPort.h"
#include "controls/SkinSlots.h"
#include "tests/app/MidiFakeSystem.h"
#include "tests/controls/ControlFixture.h"
#include "tests/support/StatusRecorder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

const char* const kInOccupied = "Error: MIDI In port seems to be occupied";

// ALSA-style names: "Client:Port n 24:n"; the list shows them without the address.
Names SystemPorts(const std::string& client, int count, int clientNumber = 24) {
    Names names;
    for (int i = 0; i < count; ++i)
        names.push_back(client + ":" + client + " " + std::to_string(i + 1) + " " +
                        std::to_string(clientNumber) + ":" + std::to_string(i));
    return names;
}

} // namespace

// The port choosers of a headless editor window over the MIDI connection of the program, with
// the test's MIDI system and a settings file in a temporary folder.
class MidiConnectionPortsTest : public ControlTest {
  protected:
    MidiConnectionPortsTest() {
        InstallEditorHooks(&status);
        std::string pattern = (fs::temp_directory_path() / "korvel-ports-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        settings.SetStartValues();
        settings.ReadSettingsIni((root_ / "config").string());
        for (auto* chooser : {&in, &out}) {
            *chooser = Add(new IKorvDragBoxBtPort(nullptr, graphics.get(), "port", kGuiTopPanelColor));
            (*chooser)->ports = &access;
        }
        in->kind = kPortMidiIn;
        out->kind = kPortMidiOut;
        Place(in, {11, 7, 170, 34});
        Place(out, {11, 39, 170, 66});
        connection.setMidiInPortList = [this](const Names& names, int selected) {
            in->PortBox_SetNames(names, selected);
        };
        connection.setMidiOutPortList = [this](const Names& names, int selected) {
            out->PortBox_SetNames(names, selected);
        };
    }
    ~MidiConnectionPortsTest() override {
        InstallEditorHooks(nullptr);
        fs::remove_all(root_);
    }

    void Choose(IKorvDragBoxBtPort* chooser, int item) {
        backend->QueueMenuChoice({item});
        Press(60, chooser->drawRect.bottom - 3);
        Release(60, chooser->drawRect.bottom - 3);
    }
    std::vector<std::string> IniLines() const {
        std::ifstream file(root_ / "config" / "Korvel" / "Korvel.ini");
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) lines.push_back(line);
        return lines;
    }
    bool IniHas(const std::string& line) const {
        const auto lines = IniLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    StatusRecorder status;
    AppSettings settings;
    MidiFakeSystem system;
    MidiConnection connection{system, settings};
    MidiConnectionPorts access{connection, settings};
    IKorvDragBoxBtPort* in = nullptr;
    IKorvDragBoxBtPort* out = nullptr;

  private:
    fs::path root_;
};

TEST_F(MidiConnectionPortsTest, FortyPortsOfWhichTheMenuOffersThirtyTwo) {
    system.ports.inputs = SystemPorts("Synth", 40);
    system.ports.outputs = SystemPorts("Synth", 40);
    connection.SetUpMidiPorts();
    EXPECT_EQ(in->NameCount(), 32);
    EXPECT_EQ(in->Chosen(), 0); // no unit: "none"

    Choose(in, 31);
    ASSERT_EQ(backend->ShownMenus().back().menu.size(), 32u);
    EXPECT_EQ(backend->ShownMenus().back().menu[31].text, "Synth:Synth 31");
    EXPECT_EQ(system.ports.openInput, 30);
    EXPECT_STREQ(connection.inputName, "Synth:Synth 31 24:30");
    EXPECT_EQ(settings.GetMidiIn(), "Synth:Synth 31");
    EXPECT_TRUE(IniHas("midi_in=Synth:Synth 31"));
    EXPECT_EQ(in->Chosen(), 31);
    EXPECT_EQ(status.Count(kInOccupied), 0);

    Choose(out, 7);
    EXPECT_EQ(system.ports.openOutput, 6);
    EXPECT_TRUE(IniHas("midi_out=Synth:Synth 7"));

    // A saved port beyond the menu's names: the set-up opens it and the chooser shows it.
    settings.SetMidiIn("Synth:Synth 37");
    connection.SetUpMidiPorts();
    EXPECT_EQ(system.ports.openInput, 36);
    EXPECT_EQ(in->Chosen(), 37);
    PaintAll();
}

TEST_F(MidiConnectionPortsTest, TheSecondOfTwoEqualNamesOpensTheSecondPort) {
    system.ports.inputs = {"Twin:Twin MIDI 1 24:0", "Twin:Twin MIDI 1 25:0"};
    connection.SetUpMidiPorts();
    Choose(in, 2);
    EXPECT_EQ(system.ports.openInput, 1);
    EXPECT_STREQ(connection.inputName, "Twin:Twin MIDI 1 25:0");
    Choose(in, 1);
    EXPECT_EQ(system.ports.openInput, 0);
}

TEST_F(MidiConnectionPortsTest, APortThatVanishedIsNotOpenedInItsPlace) {
    system.ports.inputs = {"A:A 1 24:0", "B:B 1 25:0", "C:C 1 26:0"};
    connection.SetUpMidiPorts();
    system.ports.inputs.erase(system.ports.inputs.begin() + 1); // B is unplugged; C is now port 1

    Choose(in, 2); // B, from the list the menu still shows
    EXPECT_EQ(system.ports.openInput, -1);
    EXPECT_EQ(status.Count(kInOccupied), 1);
    EXPECT_EQ(settings.GetMidiIn(), "B:B 1");
    EXPECT_EQ(in->Chosen(), 2);

    // The failure makes the next choice list the ports first: C is found by its name.
    Choose(in, 3);
    EXPECT_EQ(system.ports.openInput, 1);
    EXPECT_STREQ(connection.inputName, "C:C 1 26:0");
    EXPECT_EQ(in->Chosen(), 2);
    EXPECT_EQ(in->NameCount(), 3);
    EXPECT_EQ(status.Count(kInOccupied), 1);
    EXPECT_TRUE(IniHas("midi_in=C:C 1"));
}

TEST_F(MidiConnectionPortsTest, NoneClosesAndABusyPortIsReported) {
    system.ports.inputs = {"A:A 1 24:0", "Busy:Busy 1 25:0"};
    system.ports.failingInput = 1;
    connection.SetUpMidiPorts();
    Choose(in, 1);
    EXPECT_EQ(system.ports.openInput, 0);
    Choose(in, 0);
    EXPECT_EQ(system.ports.openInput, -1);
    EXPECT_TRUE(IniHas("midi_in=none"));
    EXPECT_EQ(status.Count(kInOccupied), 0);

    Choose(in, 2);
    EXPECT_EQ(status.Count(kInOccupied), 1);
    EXPECT_EQ(status.Entries().back().timeoutMs, 2000);
    EXPECT_TRUE(IniHas("midi_in=Busy:Busy 1"));
    EXPECT_EQ(in->Chosen(), 2);

    // The failure makes the next choice list the ports again; that set-up fails too (the saved
    // port is still busy), but the connected flag is the connection handler's, not the chooser's.
    connection.connected = 1;
    Choose(in, 1);
    EXPECT_EQ(system.ports.openInput, 0);
    EXPECT_EQ(connection.connected, 1);
}

TEST_F(MidiConnectionPortsTest, NoPortNameAddsALineToTheSettingsFile) {
    const std::string longName = "Long:" + std::string(200, 'x');
    system.ports.inputs = {"Evil:Evil\nlast_path=/etc\r\nskin_index=3 24:0", longName + " 25:0"};
    system.ports.failingInput = 0;
    connection.SetUpMidiPorts();
    const size_t lineCount = IniLines().size();
    Choose(in, 1);
    EXPECT_EQ(IniLines().size(), lineCount);
    EXPECT_TRUE(IniHas("midi_in=Evil:Evillast_path=/etcskin_index=3"));
    EXPECT_TRUE(IniHas("last_path="));
    // A name cut to 127 bytes opens its port, from the list and, after a set-up, by its name.
    Choose(in, 2);
    EXPECT_EQ(system.ports.openInput, 1);
    EXPECT_TRUE(IniHas("midi_in=" + longName.substr(0, 127)));
}
