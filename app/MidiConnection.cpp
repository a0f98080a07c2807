#include "app/MidiConnection.h"

#include "app/AppSettings.h"
#include "app/MidiPortNames.h"
#include "model/EditorHooks.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

// Sections: set-up; opening and choosing ports; notices; input; sending.

namespace {

constexpr unsigned kInputQueueLimit = 4096;
constexpr const char* kOwnInputPortName = "RtMidi Input";
constexpr const char* kOwnOutputPortName = "RtMidi Output";
constexpr int kTimedStatusMs = 2000;
// The unit's input port the program opens is its fourth, its output port its second.
constexpr int kUnitInputOrdinal = 4;
constexpr int kUnitOutputOrdinal = 2;

// Copies a name into a record field, cut on a character boundary to fit with its terminator.
void CopyName(char (&field)[MidiConnection::kNameSize], const std::string& name) {
    size_t length = std::min(name.size(), size_t(MidiConnection::kNameSize - 1));
    while (length > 0 && length < name.size() && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(field, name.data(), length);
    field[length] = '\0';
}

void ShowTimed(const char* text) {
    Editor().ShowStatus(text, kTimedStatusMs);
}

// The library's own error stays until it is replaced. The program's finding that no MIDI system
// answers, "no MIDI system: why", is shown for the usual time, its why on a line of its own so
// that it stays inside the status panel.
void ShowCreationFailure(const MidiFailure& failure) {
    if (failure.kind != MidiFailure::kNoSystem) {
        Editor().ShowStatus(failure.message.c_str(), -1);
        return;
    }
    std::string text = failure.message;
    if (const size_t colon = text.find(": "); colon != std::string::npos) text.replace(colon, 2, ":\r\n");
    ShowTimed(text.c_str());
}

} // namespace

MidiConnection::MidiConnection(MidiSystem& system, AppSettings& settings)
    : system_(system), settings_(settings) {}

MidiConnection::~MidiConnection() {
    ClosePorts();
}

// ---- Set-up

bool MidiConnection::SetUpMidiPorts() {
    // The watch and both objects of the last set-up go before new ones are made: those of a
    // system that ended must not live on beside the clients of one that came since.
    ClosePorts();
    input_.reset();
    {
        const std::lock_guard<std::mutex> lock(outputMutex_);
        output_.reset();
    }
    MidiFailure failure;
    MidiPortObjects made = system_.CreatePorts(std::string(kInputClientName), kInputQueueLimit,
                                               std::string(kOutputClientName), failure);
    input_ = std::move(made.input);
    {
        const std::lock_guard<std::mutex> lock(outputMutex_);
        output_ = std::move(made.output);
    }
    if (!HasSystem()) {
        ShowCreationFailure(failure);
        return false;
    }
    // The watch starts before the ports are listed, so that no port that comes after the
    // listing goes unnoticed; what was told before is in the listing.
    system_.WatchNotices([this](MidiNotice notice) { notices_.Push(notice); });
    notices_.Take();
    input_->SetReceiver([this](const std::vector<uint8_t>& message) { OnMidiInput(message); });

    inputs_ = ListPorts(*input_);
    const bool inOk = SelectAndOpenMidiInPort();
    if (setMidiInPortList) setMidiInPortList(inputs_.entries, chosenInput + 1);
    outputs_ = ListPorts(*output_);
    const bool outOk = SelectAndOpenMidiOutPort();
    if (setMidiOutPortList) setMidiOutPortList(outputs_.entries, chosenOutput + 1);
    unitPorts_ = UnitPortsOf(inputs_, outputs_);

    if (firstUnitInput == -1 || firstUnitOutput == -1) {
        ShowTimed("Korvel HX is not connected (ports not found)");
        return inOk && outOk;
    }
    if (!inOk) {
        ShowTimed("Error: MIDI In port seems to be occupied");
        return false;
    }
    if (!outOk) {
        ShowTimed("Error: MIDI Out port seems to be occupied");
        return false;
    }
    return true;
}

// The system's ports without the program's own, as list entries.
MidiConnection::PortList MidiConnection::ListPorts(MidiPortObject& object) {
    PortList list;
    list.entries.push_back("none");
    const unsigned count = object.PortCount();
    for (unsigned port = 0; port < count; ++port) {
        const std::string name = object.PortName(port);
        if (IsOwnPort(name)) continue;
        list.entries.push_back(PortListEntry(name));
        list.systemPorts.push_back(port);
        list.systemNames.push_back(name);
    }
    return list;
}

// The system's names of the ports of both lists whose entries hold the unit's name.
std::vector<std::string> MidiConnection::UnitPortsOf(const PortList& inputs, const PortList& outputs) {
    std::vector<std::string> names;
    for (const PortList* list : {&inputs, &outputs})
        for (size_t k = 0; k < list->systemNames.size(); ++k)
            if (list->entries[k + 1].find(kUnitName) != std::string::npos)
                names.push_back(list->systemNames[k]);
    return names;
}

// ---- Opening and choosing ports

bool MidiConnection::OpenMidiInPort(int index) {
    chosenInput = index;
    const bool ok = OpenPort(input_.get(), inputs_, index, kOwnInputPortName, inputName, openInput_);
    if (inputPortChosen) inputPortChosen(chosenInput, firstUnitInput);
    return ok;
}

bool MidiConnection::OpenMidiOutPort(int index) {
    const std::lock_guard<std::mutex> lock(outputMutex_);
    chosenOutput = index;
    const bool ok = OpenPort(output_.get(), outputs_, index, kOwnOutputPortName, outputName, openOutput_);
    // A port opened again ends the loss of the one before.
    if (ok) lossShown_ = false;
    return ok;
}

// Closes the object's port and opens list port index; the record's name becomes the system's
// name of that port, "none" for none, and openName that name once the port is open. A port the
// list does not have, one that is no longer the system's port of that number (it went away since
// the listing, and the numbers moved), or one the system fails to open, sets the port-error flag.
bool MidiConnection::OpenPort(MidiPortObject* object, const PortList& list, int index,
                              const char* ownPortName, char (&name)[kNameSize], std::string& openName) {
    const bool listed = index >= 0 && size_t(index) < list.systemPorts.size();
    CopyName(name, object && listed ? list.systemNames[size_t(index)] : "none");
    openName.clear();
    if (!object) return false;
    object->ClosePort();
    if (index < 0) return false;
    const unsigned port = listed ? list.systemPorts[size_t(index)] : 0;
    const bool stillThere =
        listed && port < object->PortCount() && object->PortName(port) == list.systemNames[size_t(index)];
    if (!stillThere || object->OpenPort(port, ownPortName).Failed()) {
        portError_ = true;
        return false;
    }
    openName = list.systemNames[size_t(index)];
    return true;
}

bool MidiConnection::SelectAndOpenMidiInPort() {
    return SelectAndOpen(inputs_, settings_.GetMidiIn(), kUnitInputOrdinal, firstUnitInput,
                         &MidiConnection::OpenMidiInPort, &AppSettings::SetMidiIn);
}

bool MidiConnection::SelectAndOpenMidiOutPort() {
    return SelectAndOpen(outputs_, settings_.GetMidiOut(), kUnitOutputOrdinal, firstUnitOutput,
                         &MidiConnection::OpenMidiOutPort, &AppSettings::SetMidiOut);
}

// Chooses from the list the port of the saved name or else the unit's port of that ordinal, opens
// it with open, and saves the chosen port's name when it is not the saved one.
bool MidiConnection::SelectAndOpen(const PortList& list, std::string saved, int unitOrdinal,
                                   int32_t& firstUnit, bool (MidiConnection::*open)(int),
                                   void (AppSettings::*save)(std::string_view)) {
    const PortChoice choice = ChooseUnitPort(list.entries, saved, unitOrdinal);
    firstUnit = choice.firstUnit;
    const bool ok = (this->*open)(choice.chosen);
    if (choice.chosen >= 0 && list.entries[size_t(choice.chosen) + 1] != saved) {
        (settings_.*save)(list.entries[size_t(choice.chosen) + 1]);
        settings_.WriteSettingsIni();
    }
    return ok;
}

void MidiConnection::ClosePorts() {
    system_.StopNotices();
    if (input_) input_->ClosePort();
    openInput_.clear();
    const std::lock_guard<std::mutex> lock(outputMutex_);
    if (output_) output_->ClosePort();
    openOutput_.clear();
}

bool MidiConnection::TakePortError() {
    const bool error = portError_;
    portError_ = false;
    return error;
}

// ---- Notices, on the GUI thread

MidiConnection::PortsEvent MidiConnection::TakeNotices() {
    const MidiNoticeBox::Marks marks = notices_.Take();
    if (marks.systemGone) {
        system_.StopNotices();
        return PortsEvent::kSystemGone;
    }
    if (!marks.portsChanged || !HasSystem()) return PortsEvent::kNone;
    const PortList inputs = ListPorts(*input_);
    const PortList outputs = ListPorts(*output_);
    const auto listed = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    const bool openPortGone = (!openInput_.empty() && !listed(inputs.systemNames, openInput_)) ||
                              (!openOutput_.empty() && !listed(outputs.systemNames, openOutput_));
    std::vector<std::string> unitPorts = UnitPortsOf(inputs, outputs);
    const bool unitPortAppeared =
        std::any_of(unitPorts.begin(), unitPorts.end(),
                    [&](const std::string& name) { return !listed(unitPorts_, name); });
    unitPorts_ = std::move(unitPorts);
    if (connected == 1 && openPortGone) return PortsEvent::kUnitRemoved;
    if (connected == 0 && unitPortAppeared) return PortsEvent::kUnitArrived;
    return PortsEvent::kNone;
}

// ---- Input, on the input object's thread

// Channel and system messages (at most 3 bytes) are not the link's; a frame goes to the queue.
void MidiConnection::OnMidiInput(const std::vector<uint8_t>& message) {
    handed_.fetch_add(1, std::memory_order_relaxed);
    if (message.size() <= 3) return;
    queue_.Push(message);
}

// ---- Sending

MidiConnection::Traffic MidiConnection::Counts() const {
    const std::lock_guard<std::mutex> lock(outputMutex_);
    return {handed_.load(std::memory_order_relaxed), sent_, refused_};
}

bool MidiConnection::Send(const std::vector<uint8_t>& message) {
    MidiFailure failure;
    bool lossToShow = false; // the first failure of this loss
    {
        const std::lock_guard<std::mutex> lock(outputMutex_);
        if (connected != 1 || !output_) return false;
        failure = output_->Send(message);
        ++(failure.Failed() ? refused_ : sent_);
        if (failure.kind == MidiFailure::kDriver) {
            lossToShow = !lossShown_;
            lossShown_ = true;
        }
    }
    if (!failure.Failed()) return true;
    if (failure.kind != MidiFailure::kDriver)
        ShowTimed(failure.message.c_str());
    else if (lossToShow)
        ShowTimed("Error: USB connection lost");
    return false;
}
