/*
 * Exercises the MIDI connection over a simulated MIDI system: how port names are trimmed, which
 * ports a set-up picks and opens, what it reports when that fails, and how notices and messages
 * pass between threads. A test fills system.ports, runs SetUpMidiPorts, then reads the outcome
 * from the connection, the settings, the fake's open ports and the recorded status texts. Sending
 * also needs the connected flag, which the caller sets after the set-up. Notices and input that
 * arrive on another thread only wait there, until the test's own thread collects them with
 * TakeNotices or Drain.
 */
#include "app/MidiConnection.h"
#include "app/AppSettings.h"
#include "app/MidiPortNames.h"
#include "link/GuiThread.h"
#include "link/LinkFrame.h"
#include "model/LinkCommand.h"
#include "tests/app/MidiFakeSystem.h"
#include "tests/support/LinkModelBench.h"
#include "tests/support/StatusRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Names = std::vector<std::string>;

const char* const kNotFound = "Korvel HX is not connected (ports not found)";

// The first list is taken by value, so a constant such as "other" can be extended for several
// cases and stay as it is.
Names Concat(Names a, const Names& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The connection works on the fixture's system and settings, not on copies: tests change either
// one after construction and the next call sees it. Both are therefore declared before the
// connection, so that they are built first and destroyed last.
class MidiConnectionTest : public ::testing::Test {
  protected:
    void SetUp() override { InstallEditorHooks(&status); }
    // The hooks point at this fixture's recorder, so they must be taken out before it is
    // destroyed.
    void TearDown() override { InstallEditorHooks(nullptr); }

    StatusRecorder status;
    AppSettings settings; // no settings file: nothing is written
    MidiFakeSystem system;
    MidiConnection connection{system, settings};
};

// ---- Names

TEST(MidiPortNames, CleaningDropsLeadingNumbersAndBracketedEnds) {
    // Two cuts are at work. At the front digits, "-" and blanks go, so "12- " loses four
    // characters; at the end the text goes from one character before "[", which normally is the
    // blank. A bracket in first place leaves nothing.
    const struct {
        const char* name;
        const char* cleaned;
    } cases[] = {
        {"12- Korvel HX MIDI 1 [hw:2,0,0]", "Korvel HX MIDI 1"},
        {"[Korvel HX]", ""},
        {"123456789 Synth", "9 Synth"}, // at most eight characters go
        {"12345678", ""},               // only such characters: nothing is left
        {"Korvel HX[2]", "Korvel H"},   // the character before "[" goes too
        {"Midi Through Port-0", "Midi Through Port-0"},
    };
    for (const auto& c : cases) {
        std::string name = c.name;
        CleanPortName(name);
        EXPECT_EQ(name, c.cleaned) << c.name;
    }
}

TEST(MidiPortNames, ListEntriesSurviveTheSettingsFile) {
    // The limit is 127 bytes, which would fall inside the 64th two-byte character (bytes 127 and
    // 128). The cut moves back to the character's start, leaving 63 whole characters, or 126
    // bytes.
    std::string longName;
    for (int i = 0; i < 70; ++i) longName += "\xC3\xA9"; // 140 bytes of two-byte characters
    const struct {
        std::string system;
        std::string entry;
    } cases[] = {
        {"Korvel HX:Korvel HX MIDI 1 20:0", "Korvel HX:Korvel HX MIDI 1"},
        {"Korvel HX:Korvel HX MIDI 1 28:0", "Korvel HX:Korvel HX MIDI 1"}, // plugged in again
        {"Evil\nmidi_out=x 24:1", "Evilmidi_out=x"},
        {"Korvel HX:Korvel HX MIDI 4", "Korvel HX:Korvel HX MIDI 4"}, // JACK names have no address
        {longName, longName.substr(0, 126)},
    };
    for (const auto& c : cases) {
        const std::string entry = PortListEntry(c.system);
        EXPECT_EQ(entry, c.entry);
        // A new settings object for each case, so that the name read back can only be the one just
        // saved. If the settings shortened or changed an entry further, the comparison with the
        // port list would fail at the next start.
        AppSettings saved;
        saved.SetMidiIn(entry);
        EXPECT_EQ(saved.GetMidiIn(), entry); // a saved name matches its port at the next start
    }
}

// ---- Choosing and opening

TEST_F(MidiConnectionTest, TheSavedNamesWinOtherwiseTheUnitsFourthInputAndSecondOutput) {
    const Names other = {"Midi Through:Midi Through Port-0 14:0"};
    const struct {
        const char* name;
        Names inputs, outputs;
        std::string savedIn, savedOut;
        // Indexes into the port list without its "none" entry, counted from 0. With another device
        // in front, the unit's inputs are ports 1 to 5, so its fourth is 4, and its second output
        // is 2. A unit with fewer ports gives its last one: with two inputs, port 1. In the
        // saved-names row the input is port 0, which isn't the unit's at all, while the first unit
        // port is still reported as 1.
        int chosenIn, chosenOut, firstIn, firstOut;
    } cases[] = {
        {"five each", UnitPortNames(5), UnitPortNames(5), "", "", 3, 1, 0, 0},
        {"two each", UnitPortNames(2), UnitPortNames(2), "", "", 1, 1, 0, 0},
        {"one each", UnitPortNames(1), UnitPortNames(1), "", "", 0, 0, 0, 0},
        {"after another device", Concat(other, UnitPortNames(5)), Concat(other, UnitPortNames(3)), "", "", 4,
         2, 1, 1},
        {"saved names", Concat(other, UnitPortNames(5)), Concat(other, UnitPortNames(3)),
         "Midi Through:Midi Through Port-0", "Korvel HX:Korvel HX MIDI 3", 0, 3, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        system.ports.inputs = c.inputs;
        system.ports.outputs = c.outputs;
        // A set-up writes the ports it chose back to the settings, as checked below. Each case
        // therefore sets both names itself; otherwise the choice of the case before would count as
        // a saved name.
        settings.SetMidiIn(c.savedIn);
        settings.SetMidiOut(c.savedOut);
        EXPECT_TRUE(connection.SetUpMidiPorts());
        EXPECT_EQ(connection.chosenInput, c.chosenIn);
        EXPECT_EQ(connection.chosenOutput, c.chosenOut);
        EXPECT_EQ(connection.firstUnitInput, c.firstIn);
        EXPECT_EQ(connection.firstUnitOutput, c.firstOut);
        EXPECT_EQ(system.ports.openInput, c.chosenIn);
        EXPECT_EQ(system.ports.openOutput, c.chosenOut);
        EXPECT_STREQ(connection.inputName, c.inputs[size_t(c.chosenIn)].c_str()); // the system's own name
        // Entry 0 of the list is "none", so port n is entry n + 1: chosen input 3 is compared with
        // entry 4. The settings hold the list's form of the name, without the address, while
        // inputName keeps the system's full name.
        EXPECT_EQ(settings.GetMidiIn(), connection.InputPortList()[size_t(c.chosenIn) + 1]);
        EXPECT_EQ(settings.GetMidiOut(), connection.OutputPortList()[size_t(c.chosenOut) + 1]);
        EXPECT_EQ(status.Entries().size(), 0u);
    }
}

// The program's own output appears among the system's inputs, and its own input among the outputs.
// Both carry the unit's name, so matching on that name alone would connect the program to itself.
TEST_F(MidiConnectionTest, TheProgramsOwnPortsAreNeverTheUnits) {
    system.ports.inputs = Concat({"Korvel HX MIDI Output:RtMidi Output 129:0"}, UnitPortNames(1));
    system.ports.outputs = Concat({"Korvel HX MIDI Input:RtMidi Input 128:0"}, UnitPortNames(1));
    std::vector<std::pair<int, int>> told;
    connection.inputPortChosen = [&](int chosen, int firstUnit) { told.emplace_back(chosen, firstUnit); };
    EXPECT_TRUE(connection.SetUpMidiPorts());
    EXPECT_EQ(connection.InputPortList(), (Names{"none", "Korvel HX:Korvel HX MIDI 1"}));
    EXPECT_EQ(connection.OutputPortList(), (Names{"none", "Korvel HX:Korvel HX MIDI 1"}));
    // Leaving out a port shifts the numbering: list and callback count without the program's own
    // port, but opening must use the system's number. Mixing the two up would open port 0 here,
    // the program's own.
    EXPECT_EQ(system.ports.openInput, 1); // the system's port 1, the list's port 0
    EXPECT_EQ(system.ports.openOutput, 1);
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{0, 0}}));
}

// Ports that aren't found and ports that can't be opened both make the set-up fail with one status
// text, but only the second kind raises the port error. The failing numbers are the ports the
// set-up would choose: input 3 of four and output 1 of two.
TEST_F(MidiConnectionTest, OutcomesOfTheSetUp) {
    const struct {
        const char* name;
        Names inputs, outputs;
        int failingInput, failingOutput;
        bool result;
        const char* text;
        bool portError;
    } cases[] = {
        {"no unit", {"Midi Through:Midi Through Port-0 14:0"}, {}, -1, -1, false, kNotFound, false},
        {"nothing at all", {}, {}, -1, -1, false, kNotFound, false},
        {"input busy", UnitPortNames(4), UnitPortNames(2), 3, -1, false,
         "Error: MIDI In port seems to be occupied", true},
        {"output busy", UnitPortNames(4), UnitPortNames(2), -1, 1, false,
         "Error: MIDI Out port seems to be occupied", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder and the connection are shared by the cases, so old texts are cleared before
        // the single entry is checked.
        status.Clear();
        system.ports.inputs = c.inputs;
        system.ports.outputs = c.outputs;
        system.ports.failingInput = c.failingInput;
        system.ports.failingOutput = c.failingOutput;
        EXPECT_EQ(connection.SetUpMidiPorts(), c.result);
        ASSERT_EQ(status.Entries().size(), 1u);
        EXPECT_EQ(status.Entries()[0].text, c.text);
        EXPECT_EQ(status.Entries()[0].timeoutMs, 2000);
        EXPECT_EQ(connection.TakePortError(), c.portError);
        EXPECT_FALSE(connection.TakePortError()); // taking clears it
    }
    // The last case failed to open its output, yet the name of the chosen port is kept.
    EXPECT_STREQ(connection.outputName, "Korvel HX:Korvel HX MIDI 2 20:1");
}

TEST_F(MidiConnectionTest, AFailedCreationShowsTheLibrarysTextUntilReplaced) {
    system.ports.createFailure = "MidiInAlsa::initialize: error creating ALSA sequencer client object.";
    std::vector<int> shownLists;
    connection.setMidiInPortList = [&](const Names&, int selected) { shownLists.push_back(selected); };
    EXPECT_FALSE(connection.SetUpMidiPorts());
    ASSERT_EQ(status.Entries().size(), 1u);
    EXPECT_EQ(status.Entries()[0].text, system.ports.createFailure);
    // A timeout of -1 leaves the text up until another replaces it, unlike the 2000 ms of the
    // connection's own messages.
    EXPECT_EQ(status.Entries()[0].timeoutMs, -1);
    // Without a MIDI system there is no port list to show, so the chooser isn't updated at all.
    EXPECT_TRUE(shownLists.empty());
    EXPECT_FALSE(connection.OpenMidiInPort(0)); // no object to open a port with
}

// ---- Notices

TEST_F(MidiConnectionTest, TheSystemsNoticesComeToArrivalsAndRemovals) {
    using Event = MidiConnection::PortsEvent;
    const Names other = {"Midi Through:Midi Through Port-0 14:0"};
    system.ports.inputs = other;
    EXPECT_FALSE(connection.SetUpMidiPorts()); // no unit yet
    // The watch is installed even though the set-up returned false; without it, a unit plugged in
    // later would go unnoticed.
    ASSERT_TRUE(system.ports.notify) << "the set-up watches the system";
    int wakes = 0;
    connection.Notices().wake = [&] { ++wakes; };

    // Each step: the ports the system has now, the connected flag, whether the system tells of
    // it, and what the GUI thread's look makes of it. From the fifth step on the set-up has
    // opened the unit's fourth input and second output.
    const Names fourInputs = UnitPortNames(4);
    // Drops the unit's first input while its fourth, the open one, stays. The open port then has a
    // lower number than before, so a removal can't be judged by number alone.
    const Names withoutFirstInput(fourInputs.begin() + 1, fourInputs.end());
    // The steps build on each other and their order matters: an arrival or removal is judged
    // against what the connection knew before. The untold step changes the ports without a notice
    // and yields nothing; the next one has the same ports with a notice, and only then is the
    // arrival reported.
    const struct {
        const char* name;
        Names inputs, outputs;
        uint8_t connected;
        bool told;
        Event event;
    } steps[] = {
        {"another device's port", Concat(other, {"Synth:Synth 1 24:0"}), {}, 0, true, Event::kNone},
        {"the program's own port", other, {"Korvel HX MIDI Input:RtMidi Input 128:0"}, 0, true, Event::kNone},
        {"the unit's ports, untold", UnitPortNames(4), UnitPortNames(2), 0, false, Event::kNone},
        {"the unit's ports", UnitPortNames(4), UnitPortNames(2), 0, true, Event::kUnitArrived},
        {"the same ports again", UnitPortNames(4), UnitPortNames(2), 1, true, Event::kNone},
        {"a port of the unit that is not open goes", withoutFirstInput, UnitPortNames(2), 1, true,
         Event::kNone},
        {"a new port of the unit while connected", UnitPortNames(5), UnitPortNames(2), 1, true, Event::kNone},
        {"the open output goes", UnitPortNames(5), UnitPortNames(1), 1, true, Event::kUnitRemoved},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // Runs once, on entering the fifth step, while the fake still has the ports of the fourth.
        // It opens input 3 and output 1, which the later steps keep or take away.
        if (step.connected == 1 && connection.connected == 0) {
            ASSERT_TRUE(connection.SetUpMidiPorts());
        }
        system.ports.inputs = step.inputs;
        system.ports.outputs = step.outputs;
        connection.connected = step.connected;
        wakes = 0;
        if (step.told) {
            // Notices come on a thread of the system's, not the GUI thread. Joining it first makes
            // the wake count final before it is read. The second notice finds one already waiting,
            // so it causes no further wake.
            std::thread systemThread([&] {
                system.ports.notify(MidiNotice::kPortsChanged);
                system.ports.notify(MidiNotice::kPortsChanged); // counts once
            });
            systemThread.join();
        }
        EXPECT_EQ(wakes, step.told ? 1 : 0);
        // The ports are compared here, on the taking thread, and not when the notice arrives.
        EXPECT_EQ(connection.TakeNotices(), step.event);
        EXPECT_EQ(connection.TakeNotices(), Event::kNone); // taken
    }

    // A system that ends: the watch ends with it.
    system.ports.notify(MidiNotice::kSystemGone);
    EXPECT_EQ(connection.TakeNotices(), Event::kSystemGone);
    EXPECT_FALSE(system.ports.notify);
    // A set-up that finds no system does not watch one.
    ASSERT_TRUE(connection.SetUpMidiPorts());
    // A set-up after the system's end starts a new watch, which the failing set-up below has to
    // remove again.
    ASSERT_TRUE(system.ports.notify);
    system.ports.createFailure = "no MIDI system";
    EXPECT_FALSE(connection.SetUpMidiPorts());
    EXPECT_FALSE(system.ports.notify);
    EXPECT_FALSE(connection.HasSystem());
}

// No MIDI system answering is the program's own finding: shown for 2000 ms, not until a press
// on the matrix editor, and on two lines.
TEST_F(MidiConnectionTest, NoMidiSystemIsShownForTheUsualTimeOnTwoLines) {
    system.ports.createFailure = "no MIDI system: neither the ALSA sequencer nor a JACK server is running";
    system.ports.createKind = MidiFailure::kNoSystem;
    EXPECT_FALSE(connection.SetUpMidiPorts());
    ASSERT_EQ(status.Entries().size(), 1u);
    // The blank after the colon gives way to the line break.
    EXPECT_EQ(status.Entries()[0].text,
              "no MIDI system:\r\nneither the ALSA sequencer nor a JACK server is running");
    EXPECT_EQ(status.Entries()[0].timeoutMs, 2000);
}

// ---- Input

TEST_F(MidiConnectionTest, TheInputThreadOnlyQueuesFramesForTheGuiThread) {
    LinkModelBench bench;
    system.ports.inputs = UnitPortNames(4);
    system.ports.outputs = UnitPortNames(2);
    ASSERT_TRUE(connection.SetUpMidiPorts());
    int wakes = 0;
    // The wake callback runs on the input thread, so it does no more than count.
    connection.InputQueue().wake = [&] { ++wakes; };

    Bytes frame(LinkFrameLength(3));
    const uint8_t payload[3] = {0x00, 0x32, 0x21};
    SysEx_Encode(kCmdParamValue, 0, 1, payload, 3, frame.data());
    // A snapshot of the model, to show that receiving alone leaves it untouched.
    const std::vector<uint8_t> before = LinkModelBench::ModelBytes();
    MarkGuiThread();
    std::thread input([&] {
        system.ports.receive(frame);
        system.ports.receive({0x90, 0x40, 0x7F}); // a note: not the link's
        system.ports.receive(Bytes(10, 0xF0));    // a 10-byte SysEx goes on
        system.ports.receive(Bytes(5000, 0xF0));  // longer than any frame: refused
    });
    input.join();
    EXPECT_EQ(LinkModelBench::ModelBytes(), before); // the input thread changed nothing
    // Of the four messages the frame and the 10-byte SysEx wait. The second joins a queue that
    // isn't empty, so there is one wake for both, and the reader must drain the queue completely
    // on each wake.
    EXPECT_EQ(connection.InputQueue().Waiting(), 2u);
    EXPECT_EQ(wakes, 1);

    std::vector<size_t> sizes;
    connection.InputQueue().Drain([&](std::vector<uint8_t>& message) {
        sizes.push_back(message.size());
        bench.link.Link_HandleMessage(message.data(), message.size());
    });
    // Messages come out in the order they arrived.
    EXPECT_EQ(sizes, (std::vector<size_t>{frame.size(), 10}));
    // The last payload byte, 0x21, is the value that ends up in the program.
    EXPECT_EQ(bench.Inst(0).programs[0].bytes[6], 0x21); // "Fixed key", now on the GUI thread
    // The connection counts everything the system handed over, including the note. The queue
    // counts only what it was offered: two taken and the oversized one refused, while the note
    // never reached it.
    EXPECT_EQ(connection.Counts().handed, 4u);
    EXPECT_EQ(connection.InputQueue().Counts().taken, 2u);
    EXPECT_EQ(connection.InputQueue().Counts().refused, 1u);
}

// ---- Sending

TEST_F(MidiConnectionTest, SendingNeedsTheConnectedFlagAndShowsDriverFailures) {
    system.ports.inputs = UnitPortNames(4);
    system.ports.outputs = UnitPortNames(2);
    ASSERT_TRUE(connection.SetUpMidiPorts());
    const Bytes message = {0xF0, 0x7D, 0x5A, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0xF7};

    // A successful set-up doesn't set the flag, and a send without it neither reaches the port nor
    // shows a text.
    EXPECT_FALSE(connection.Send(message)); // connected is 0 until the caller sets it
    EXPECT_TRUE(system.ports.sent.empty());
    connection.connected = 1;
    EXPECT_TRUE(connection.Send(message));
    EXPECT_EQ(system.ports.sent, std::vector<Bytes>{message});
    EXPECT_TRUE(status.Entries().empty());

    // A driver failure is shown as a fixed text in place of the library's; other failures show the
    // library's text unchanged.
    const struct {
        MidiFailure failure;
        const char* text;
    } cases[] = {
        {{MidiFailure::kDriver, "the MIDI output port is gone"}, "Error: USB connection lost"},
        {{MidiFailure::kOther, "MidiOutAlsa::sendMessage: event parsing error!"},
         "MidiOutAlsa::sendMessage: event parsing error!"},
    };
    for (const auto& c : cases) {
        status.Clear();
        system.ports.sendFailure = c.failure;
        EXPECT_FALSE(connection.Send(message));
        ASSERT_EQ(status.Entries().size(), 1u);
        EXPECT_EQ(status.Entries()[0].text, c.text);
        EXPECT_EQ(status.Entries()[0].timeoutMs, 2000);
    }
    // Only what the output object took counts as sent.
    EXPECT_EQ(connection.Counts().sent, 1u);
    // The two failed sends count as refused, but the first one, stopped by the connected flag,
    // doesn't count at all.
    EXPECT_EQ(connection.Counts().refused, 2u);
}

TEST_F(MidiConnectionTest, ALostConnectionIsShownOnceUntilAnOutputPortIsOpenedAgain) {
    system.ports.inputs = UnitPortNames(4);
    system.ports.outputs = UnitPortNames(2);
    ASSERT_TRUE(connection.SetUpMidiPorts());
    connection.connected = 1;
    const Bytes message = {0xF0, 0x7D, 0x5A, 0x7C, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF7};
    const char* const lost = "Error: USB connection lost";
    system.ports.sendFailure = {MidiFailure::kDriver, "the MIDI output port is gone"};
    // Repeated sends to a lost port would otherwise put the same text up again each time; 25
    // failures give one entry.
    for (int keepAlive = 0; keepAlive < 25; ++keepAlive) EXPECT_FALSE(connection.Send(message));
    EXPECT_EQ(status.Count(lost), 1);

    // Opening the output makes the text due again. The fake still fails each send, so the five
    // that follow add exactly one entry, for two in total.
    ASSERT_TRUE(connection.OpenMidiOutPort(1)); // the unit is back
    for (int keepAlive = 0; keepAlive < 5; ++keepAlive) EXPECT_FALSE(connection.Send(message));
    EXPECT_EQ(status.Count(lost), 2);

    // Other errors tell their own text each time.
    system.ports.sendFailure = {MidiFailure::kOther, "MidiOutAlsa::sendMessage: event parsing error!"};
    EXPECT_FALSE(connection.Send(message));
    EXPECT_FALSE(connection.Send(message));
    EXPECT_EQ(status.Count("MidiOutAlsa::sendMessage: event parsing error!"), 2);
    // The other errors didn't bring the lost-connection text back.
    EXPECT_EQ(status.Count(lost), 2);
}

} // namespace
