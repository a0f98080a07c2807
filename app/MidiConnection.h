#pragma once
// The MIDI connection with the unit: the input and output objects, the chosen ports and their
// names, and whether the last set-up found the unit. The set-up lists the system's ports
// (without the program's own), chooses the unit's (the saved names first), opens them and tells
// the outcome in the status text. Made by the entry point, deleted at shutdown.
//
// The input object's thread only copies each message of more than 3 bytes into the input queue;
// the GUI thread takes them from there. The system's notices of ports that come and go reach
// the GUI thread the same way, through the notice box. Sending is the link's output (LinkPort).
//
// What arrives on the open input port is taken as the unit's: the MIDI library does not tell
// who sent a message; the ALSA sequencer and a JACK server are open only to the users the
// system lets use its sound devices. The link checks every frame before it changes anything.

#include "app/MidiInputQueue.h"
#include "app/MidiNoticeBox.h"
#include "app/MidiSystem.h"
#include "link/LinkPort.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class AppSettings;

class MidiConnection : public LinkPort {
  public:
    static constexpr int kNameSize = 128;

    MidiConnection(MidiSystem& system, AppSettings& settings);
    ~MidiConnection() override;
    MidiConnection(const MidiConnection&) = delete;
    MidiConnection& operator=(const MidiConnection&) = delete;

    // The port choosers take a port list (entry 0 "none", entry i + 1 port i) and the entry to show.
    std::function<void(const std::vector<std::string>& names, int selected)> setMidiInPortList;
    std::function<void(const std::vector<std::string>& names, int selected)> setMidiOutPortList;
    // Told the chosen input port and the unit's first input port after every input opening; the
    // link's handshake carries the offset between the two.
    std::function<void(int chosenInput, int firstUnitInput)> inputPortChosen;

    // Makes both port objects afresh and watches the system they were made on, lists the ports,
    // chooses and opens one of each, fills the port choosers and shows the outcome. True when
    // both ports are open, or when the unit's ports were not found but the saved ports opened.
    bool SetUpMidiPorts();
    // Opens port index of the list (-1 none); true when a port was opened.
    bool OpenMidiInPort(int index);
    bool OpenMidiOutPort(int index);
    // Chooses a port (the saved name first, else the unit's fourth input or second output port,
    // or the last of fewer), opens it and saves its name.
    bool SelectAndOpenMidiInPort();
    bool SelectAndOpenMidiOutPort();
    // Ends the watch, stops the input and closes both ports: at shutdown, and first in a set-up.
    void ClosePorts();

    // What the system's notices since the last look come to.
    enum class PortsEvent {
        kNone,
        kUnitArrived, // while not connected, a port with the unit's name appeared
        kUnitRemoved, // while connected, an open port went
        kSystemGone,  // the system ended: the objects are of no use any more
    };
    // GUI thread: takes the notices and, after a change of ports, lists the ports again.
    PortsEvent TakeNotices();
    // Whether the last set-up could make both objects: a MIDI system answered.
    bool HasSystem() const { return input_ && output_; }
    // Whether a MIDI system answers now.
    bool SystemAnswers() { return system_.SystemAnswers(); }

    // One message to the unit, when connected and an output object exists. A failing driver or a
    // port that went away shows "Error: USB connection lost" once, until an output port is opened
    // again; any other error shows its own text.
    bool Send(const std::vector<uint8_t>& message) override;

    // The messages the input object handed over, and the sends the output object took or
    // refused, since the connection was made.
    struct Traffic {
        size_t handed = 0;  // messages of any length from the input object
        size_t sent = 0;    // messages the output object took
        size_t refused = 0; // sends the output object failed
    };
    Traffic Counts() const;

    MidiInputQueue& InputQueue() { return queue_; }
    MidiNoticeBox& Notices() { return notices_; }
    const std::vector<std::string>& InputPortList() const { return inputs_.entries; }
    const std::vector<std::string>& OutputPortList() const { return outputs_.entries; }
    // Whether an opening failed since the last call; the call clears it.
    bool TakePortError();

    // ---- The record.
    char inputName[kNameSize] = "none";  // the system's name of the open input port, "none" when none
    char outputName[kNameSize] = "none"; // the same for the output port
    int32_t chosenInput = 0;             // list index of the chosen input port, -1 none
    int32_t chosenOutput = 0;            // list index of the chosen output port, -1 none
    int32_t firstUnitInput = -1;         // first input port whose name holds the unit's name, -1 none
    int32_t firstUnitOutput = -1;        // the same for the output ports
    uint8_t connected = 0;               // result of the last set-up; sending needs 1

  private:
    // One direction's list: the entries shown and the system's port behind each.
    struct PortList {
        std::vector<std::string> entries;     // "none", then one cleaned name per port
        std::vector<unsigned> systemPorts;    // the system's port number of entry i + 1
        std::vector<std::string> systemNames; // the system's own name of entry i + 1
    };

    void OnMidiInput(const std::vector<uint8_t>& message);
    static PortList ListPorts(MidiPortObject& object);
    static std::vector<std::string> UnitPortsOf(const PortList& inputs, const PortList& outputs);
    bool OpenPort(MidiPortObject* object, const PortList& list, int index, const char* ownPortName,
                  char (&name)[kNameSize], std::string& openName);
    bool SelectAndOpen(const PortList& list, std::string saved, int unitOrdinal, int32_t& firstUnit,
                       bool (MidiConnection::*open)(int), void (AppSettings::*save)(std::string_view));

    MidiSystem& system_;
    AppSettings& settings_;
    MidiInputQueue queue_;                     // the input thread's messages for the GUI thread
    MidiNoticeBox notices_;                    // the system's notices for the GUI thread
    mutable std::mutex outputMutex_;           // one send at a time, never during a set-up
    std::unique_ptr<MidiOutputObject> output_; // none when its creation failed
    std::unique_ptr<MidiInputObject> input_;   // none when its creation failed; goes first
    PortList inputs_;                          // the input ports of the last set-up
    PortList outputs_;                         // the output ports of the last set-up
    std::string openInput_;                    // the system's name of the open input port, "" none
    std::string openOutput_;                   // the same for the output port
    std::vector<std::string> unitPorts_;       // the unit's ports at the last look, system names
    bool portError_ = false;                   // an opening failed
    bool lossShown_ = false;                   // "Error: USB connection lost" was shown for this loss
    std::atomic<size_t> handed_{0};            // Traffic::handed, counted on the input thread
    size_t sent_ = 0;                          // Traffic::sent, under outputMutex_
    size_t refused_ = 0;                       // Traffic::refused, under outputMutex_
};
