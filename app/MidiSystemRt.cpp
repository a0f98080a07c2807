#include "app/MidiSystemRt.h"

#include <RtMidi.h>

#include <algorithm>
#include <utility>

namespace {

RtMidi::Api RtApiOf(MidiSystemRt::Api api) {
    return api == MidiSystemRt::Api::kAlsa ? RtMidi::LINUX_ALSA : RtMidi::UNIX_JACK;
}

bool IsCompiled(RtMidi::Api api) {
    std::vector<RtMidi::Api> compiled;
    RtMidi::getCompiledApi(compiled);
    return std::find(compiled.begin(), compiled.end(), api) != compiled.end();
}

MidiFailure FailureOf(const RtMidiError& error) {
    return {error.getType() == RtMidiError::DRIVER_ERROR ? MidiFailure::kDriver : MidiFailure::kOther,
            error.getMessage()};
}

// The port queries of both directions; RtMidi reports most of their troubles as warnings.
template <typename RtObject>
unsigned CountOf(RtObject& object) {
    try {
        return object.getPortCount();
    } catch (const RtMidiError&) {
        return 0;
    }
}

template <typename RtObject>
std::string NameOf(RtObject& object, unsigned port) {
    try {
        return object.getPortName(port);
    } catch (const RtMidiError&) {
        return {};
    }
}

template <typename RtObject>
void Close(RtObject& object) {
    try {
        object.closePort();
    } catch (const RtMidiError&) {
    }
}

class RtInput : public MidiInputObject {
  public:
    explicit RtInput(std::unique_ptr<RtMidiIn> in) : in_(std::move(in)) {}
    // Closing the port stops the input thread before anything it uses goes.
    ~RtInput() override { Close(*in_); }

    unsigned PortCount() override { return CountOf(*in_); }
    std::string PortName(unsigned port) override { return NameOf(*in_, port); }
    MidiFailure OpenPort(unsigned port, const std::string& ownPortName) override {
        try {
            in_->openPort(port, ownPortName);
            return {};
        } catch (const RtMidiError& error) {
            return FailureOf(error);
        }
    }
    void ClosePort() override { Close(*in_); }
    void SetReceiver(std::function<void(const std::vector<uint8_t>&)> receive) override {
        receive_ = std::move(receive);
        try {
            in_->setCallback(&RtInput::OnMessage, this);
            in_->ignoreTypes(false, true, true);
        } catch (const RtMidiError&) {
        }
    }

  private:
    static void OnMessage(double /*timeStamp*/, std::vector<unsigned char>* message, void* self) {
        const auto* input = static_cast<const RtInput*>(self);
        if (message && input->receive_) input->receive_(*message);
    }

    std::function<void(const std::vector<uint8_t>&)> receive_; // called on RtMidi's input thread
    std::unique_ptr<RtMidiIn> in_;                             // goes first, with its thread
};

class RtOutput : public MidiOutputObject {
  public:
    explicit RtOutput(std::unique_ptr<RtMidiOut> out) : out_(std::move(out)) {}
    ~RtOutput() override { Close(*out_); }

    unsigned PortCount() override { return CountOf(*out_); }
    std::string PortName(unsigned port) override { return NameOf(*out_, port); }
    MidiFailure OpenPort(unsigned port, const std::string& ownPortName) override {
        try {
            const std::string name = out_->getPortName(port);
            out_->openPort(port, ownPortName);
            openName_ = name;
            return {};
        } catch (const RtMidiError& error) {
            return FailureOf(error);
        }
    }
    void ClosePort() override {
        Close(*out_);
        openName_.clear();
    }
    // Neither ALSA nor JACK tells a sender that the port it is connected to went away, so the
    // port is looked for first: a port no longer listed counts as a driver failure.
    MidiFailure Send(const std::vector<uint8_t>& message) override {
        if (!IsListed(openName_)) return {MidiFailure::kDriver, "the MIDI output port is gone"};
        try {
            out_->sendMessage(&message);
            return {};
        } catch (const RtMidiError& error) {
            return FailureOf(error);
        }
    }

  private:
    bool IsListed(const std::string& name) {
        if (name.empty()) return false;
        const unsigned count = CountOf(*out_);
        for (unsigned port = 0; port < count; ++port)
            if (NameOf(*out_, port) == name) return true;
        return false;
    }

    std::unique_ptr<RtMidiOut> out_;
    std::string openName_; // the system's name of the open port, empty when none is open
};

} // namespace

MidiSystemRt::MidiSystemRt(std::vector<Api> apis) : apis_(std::move(apis)) {}

std::unique_ptr<MidiInputObject> MidiSystemRt::CreateInput(const std::string& clientName, unsigned queueLimit,
                                                           MidiFailure& failure) {
    failure = {MidiFailure::kOther, "no MIDI system is available"};
    for (Api api : apis_) {
        if (!IsCompiled(RtApiOf(api))) continue;
        try {
            auto input =
                std::make_unique<RtInput>(std::make_unique<RtMidiIn>(RtApiOf(api), clientName, queueLimit));
            failure = {};
            return input;
        } catch (const RtMidiError& error) {
            failure = FailureOf(error);
        }
    }
    return nullptr;
}

std::unique_ptr<MidiOutputObject> MidiSystemRt::CreateOutput(const std::string& clientName,
                                                             MidiFailure& failure) {
    failure = {MidiFailure::kOther, "no MIDI system is available"};
    for (Api api : apis_) {
        if (!IsCompiled(RtApiOf(api))) continue;
        try {
            auto output = std::make_unique<RtOutput>(std::make_unique<RtMidiOut>(RtApiOf(api), clientName));
            failure = {};
            return output;
        } catch (const RtMidiError& error) {
            failure = FailureOf(error);
        }
    }
    return nullptr;
}
