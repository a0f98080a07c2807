#pragma once
// A MIDI system for tests: the port lists are the test's, openings and sends fail on request,
// sent messages are kept, and the test plays the input thread through the installed receiver and
// the system's thread through the installed notice receiver. While making objects fails no
// system answers.

#include "app/MidiSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The names of the unit's first count ports, the way the ALSA sequencer gives them.
inline std::vector<std::string> UnitPortNames(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("Korvel HX:Korvel HX MIDI " + std::to_string(i + 1) + " 20:" + std::to_string(i));
    return names;
}

class MidiFakeSystem : public MidiSystem {
  public:
    struct Ports {
        std::vector<std::string> inputs;  // the system's input port names
        std::vector<std::string> outputs; // the system's output port names
        std::string createFailure;        // not empty: making an object fails with this text
        MidiFailure::Kind createKind = MidiFailure::kDriver;      // ... and of this kind
        int failingInput = -1;                                    // input port whose opening fails
        int failingOutput = -1;                                   // output port whose opening fails
        MidiFailure sendFailure;                                  // what every send answers
        int openInput = -1;                                       // the open input port, -1 none
        int openOutput = -1;                                      // the open output port, -1 none
        std::vector<std::vector<uint8_t>> sent;                   // messages sent, in order
        std::function<void(const std::vector<uint8_t>&)> receive; // the input's receiver
        std::function<void(MidiNotice)> notify;                   // the notices' receiver, while watched
        int looks = 0;                                            // times asked whether a system answers
    };
    Ports ports;

    MidiPortObjects CreatePorts(const std::string& /*inputClientName*/, unsigned /*queueLimit*/,
                                const std::string& /*outputClientName*/, MidiFailure& failure) override {
        ports.notify = nullptr;
        failure = Creation();
        if (failure.Failed()) return {};
        return {std::make_unique<Input>(ports), std::make_unique<Output>(ports)};
    }

    bool SystemAnswers() override {
        ++ports.looks;
        return ports.createFailure.empty();
    }
    bool WatchNotices(std::function<void(MidiNotice)> notify) override {
        ports.notify = ports.createFailure.empty() ? std::move(notify) : nullptr;
        return bool(ports.notify);
    }
    void StopNotices() override { ports.notify = nullptr; }

  private:
    MidiFailure Creation() const {
        if (ports.createFailure.empty()) return {};
        return {ports.createKind, ports.createFailure};
    }
    static MidiFailure Opening(int port, int failing, int& open) {
        if (port == failing) return {MidiFailure::kOther, "port is busy"};
        open = port;
        return {};
    }

    class Input : public MidiInputObject {
      public:
        explicit Input(Ports& ports) : ports_(ports) {}
        unsigned PortCount() override { return unsigned(ports_.inputs.size()); }
        std::string PortName(unsigned port) override { return ports_.inputs.at(port); }
        MidiFailure OpenPort(unsigned port, const std::string&) override {
            return Opening(int(port), ports_.failingInput, ports_.openInput);
        }
        void ClosePort() override { ports_.openInput = -1; }
        void SetReceiver(std::function<void(const std::vector<uint8_t>&)> receive) override {
            ports_.receive = std::move(receive);
        }

      private:
        Ports& ports_;
    };

    class Output : public MidiOutputObject {
      public:
        explicit Output(Ports& ports) : ports_(ports) {}
        unsigned PortCount() override { return unsigned(ports_.outputs.size()); }
        std::string PortName(unsigned port) override { return ports_.outputs.at(port); }
        MidiFailure OpenPort(unsigned port, const std::string&) override {
            return Opening(int(port), ports_.failingOutput, ports_.openOutput);
        }
        void ClosePort() override { ports_.openOutput = -1; }
        MidiFailure Send(const std::vector<uint8_t>& message) override {
            if (ports_.sendFailure.Failed()) return ports_.sendFailure;
            ports_.sent.push_back(message);
            return {};
        }

      private:
        Ports& ports_;
    };
};
