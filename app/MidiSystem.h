#pragma once
// The system's MIDI ports as the program uses them: an input object and an output object, each
// listing the ports of its direction and opening one of them at a time, and the system's notices
// of ports that come and go. A call that fails answers a MidiFailure; nothing is thrown. The MIDI
// library backs them in the program (MidiSystemRt); tests give their own.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The outcome of a call into the MIDI library.
struct MidiFailure {
    enum Kind {
        kNone,     // the call succeeded
        kDriver,   // the system's driver failed, or the port is gone
        kOther,    // any other error, told by its message
        kNoSystem, // no MIDI system answers; the message is the program's own finding
    };
    Kind kind = kNone;
    std::string message; // the library's own text

    bool Failed() const { return kind != kNone; }
};

class MidiPortObject {
  public:
    virtual ~MidiPortObject() = default;

    // The system's ports of this direction, numbered from 0 in the order the system gives them.
    virtual unsigned PortCount() = 0;
    virtual std::string PortName(unsigned port) = 0;
    // Opens a port; ownPortName names the program's end of the connection.
    virtual MidiFailure OpenPort(unsigned port, const std::string& ownPortName) = 0;
    // Closes the open port, if any; an input delivers nothing more once this returns.
    virtual void ClosePort() = 0;
};

class MidiInputObject : public MidiPortObject {
  public:
    // Every message from the open port goes to receive, on the library's input thread: System
    // Exclusive messages are passed, timing messages and active sensing are not.
    virtual void SetReceiver(std::function<void(const std::vector<uint8_t>& message)> receive) = 0;
};

class MidiOutputObject : public MidiPortObject {
  public:
    // Sends one complete message to the open port.
    virtual MidiFailure Send(const std::vector<uint8_t>& message) = 0;
};

// What a MIDI system tells of itself.
enum class MidiNotice : uint8_t {
    kPortsChanged, // a port started, ended or was renamed
    kSystemGone,   // the system ended under the program (a JACK server that shut down)
};

// The two objects a system makes together; both or neither.
struct MidiPortObjects {
    std::unique_ptr<MidiInputObject> input;
    std::unique_ptr<MidiOutputObject> output;
};

class MidiSystem {
  public:
    virtual ~MidiSystem() = default;

    // Whether a system answers now; asked quietly, nothing is made.
    virtual bool SystemAnswers() = 0;
    // Tells notify, on a thread of the system's or of its own, of the ports of the system the
    // last objects were made on, until StopNotices; false when that system cannot be watched. A
    // new watch replaces the one before.
    virtual bool WatchNotices(std::function<void(MidiNotice notice)> notify) = 0;
    // Ends the watch; notify is not called any more once this returns.
    virtual void StopNotices() = 0;

    // A new input object and a new output object, on one system, under their client names; the
    // watch of the objects made before ends. Neither, with the failure filled in, when no system
    // has them to give.
    virtual MidiPortObjects CreatePorts(const std::string& inputClientName, unsigned queueLimit,
                                        const std::string& outputClientName, MidiFailure& failure) = 0;
};
