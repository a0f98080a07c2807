#include "app/MidiSystemRt.h"

#include "app/MidiErrorTrap.h"
#include "app/MidiLibraryLog.h"

#include <RtMidi.h>
#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>
#include <utility>

namespace {

// A look for a system that finds no JACK server's socket asks the server in full only every
// this many times, should the socket lie elsewhere.
constexpr unsigned kLooksPerFullJackQuestion = 10;

RtMidi::Api RtApiOf(MidiSystemRt::Api api) {
    return api == MidiSystemRt::Api::kAlsa ? RtMidi::LINUX_ALSA : RtMidi::UNIX_JACK;
}

bool IsCompiled(RtMidi::Api api) {
    std::vector<RtMidi::Api> compiled;
    RtMidi::getCompiledApi(compiled);
    return std::find(compiled.begin(), compiled.end(), api) != compiled.end();
}

// Whether the socket is there that a JACK server (JACK 2, as Debian has it) listens on:
// /dev/shm/jack_<name>_<uid>_0, or jack_<name>_0 for a server open to every user, the name that
// of JACK_DEFAULT_SERVER ("default" without it) with every "/" or backslash as "_".
bool JackServerSocketIsThere() {
    const char* named = std::getenv("JACK_DEFAULT_SERVER");
    std::string name = named && *named ? named : "default";
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '/' || c == '\\'; }, '_');
    const std::string user = std::getenv("JACK_PROMISCUOUS_SERVER") ? "" : std::to_string(::geteuid()) + "_";
    return ::access(("/dev/shm/jack_" + name + "_" + user + "0").c_str(), F_OK) == 0;
}

// The port queries of both directions; a failed one answers no port.
template <typename RtObject>
unsigned CountOf(RtObject& object, MidiErrorTrap& trap) {
    unsigned count = 0;
    return trap.Run([&] { count = object.getPortCount(); }).Failed() ? 0 : count;
}

template <typename RtObject>
std::string NameOf(RtObject& object, MidiErrorTrap& trap, unsigned port) {
    std::string name;
    return trap.Run([&] { name = object.getPortName(port); }).Failed() ? std::string() : name;
}

template <typename RtObject>
void Close(RtObject& object, MidiErrorTrap& trap) {
    trap.Run([&] { object.closePort(); });
}

class RtInput : public MidiInputObject {
  public:
    explicit RtInput(std::unique_ptr<RtMidiIn> in) : in_(std::move(in)) { trap_.Attach(*in_); }
    // Closing the port stops the input thread before anything it uses goes.
    ~RtInput() override { Close(*in_, trap_); }

    unsigned PortCount() override { return CountOf(*in_, trap_); }
    std::string PortName(unsigned port) override { return NameOf(*in_, trap_, port); }
    MidiFailure OpenPort(unsigned port, const std::string& ownPortName) override {
        return trap_.Run([&] { in_->openPort(port, ownPortName); });
    }
    void ClosePort() override { Close(*in_, trap_); }
    void SetReceiver(std::function<void(const std::vector<uint8_t>&)> receive) override {
        receive_ = std::move(receive);
        trap_.Run([&] {
            in_->setCallback(&RtInput::OnMessage, this);
            in_->ignoreTypes(false, true, true);
        });
    }

  private:
    static void OnMessage(double /*timeStamp*/, std::vector<unsigned char>* message, void* self) {
        const auto* input = static_cast<const RtInput*>(self);
        if (message && input->receive_) input->receive_(*message);
    }

    std::function<void(const std::vector<uint8_t>&)> receive_; // called on RtMidi's input thread
    MidiErrorTrap trap_;                                       // the errors of in_'s calls
    std::unique_ptr<RtMidiIn> in_;                             // goes first, with its thread
};

class RtOutput : public MidiOutputObject {
  public:
    explicit RtOutput(std::unique_ptr<RtMidiOut> out) : out_(std::move(out)) { trap_.Attach(*out_); }
    ~RtOutput() override { Close(*out_, trap_); }

    unsigned PortCount() override { return CountOf(*out_, trap_); }
    std::string PortName(unsigned port) override { return NameOf(*out_, trap_, port); }
    MidiFailure OpenPort(unsigned port, const std::string& ownPortName) override {
        std::string name;
        const MidiFailure failure = trap_.Run([&] {
            name = out_->getPortName(port);
            out_->openPort(port, ownPortName);
        });
        if (!failure.Failed()) openName_ = name;
        return failure;
    }
    void ClosePort() override {
        Close(*out_, trap_);
        openName_.clear();
    }
    // Neither ALSA nor JACK tells a sender that the port it is connected to went away, so the
    // port is looked for first: a port no longer listed counts as a driver failure.
    MidiFailure Send(const std::vector<uint8_t>& message) override {
        if (!IsListed(openName_)) return {MidiFailure::kDriver, "the MIDI output port is gone"};
        return trap_.Run([&] { out_->sendMessage(&message); }, MidiErrorTrap::Warnings::kFail);
    }

  private:
    bool IsListed(const std::string& name) {
        if (name.empty()) return false;
        const unsigned count = CountOf(*out_, trap_);
        for (unsigned port = 0; port < count; ++port)
            if (NameOf(*out_, trap_, port) == name) return true;
        return false;
    }

    MidiErrorTrap trap_; // the errors of out_'s calls
    std::unique_ptr<RtMidiOut> out_;
    std::string openName_; // the system's name of the open port, empty when none is open
};

} // namespace

MidiSystemRt::MidiSystemRt(std::vector<Api> apis) : apis_(std::move(apis)) {}

bool MidiSystemRt::Answers(Api api) {
    const MidiLibraryLog::Quiet quiet;
    if (api == Api::kAlsa) {
        snd_seq_t* sequencer = nullptr;
        if (snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) return false;
        snd_seq_close(sequencer);
        return true;
    }
    jack_status_t status{};
    jack_client_t* client = jack_client_open("Korvel HX probe", JackNoStartServer, &status);
    if (!client) return false;
    jack_client_close(client);
    return true;
}

std::string MidiSystemRt::NoSystemText(const std::vector<Api>& apis) {
    const bool alsa = std::find(apis.begin(), apis.end(), Api::kAlsa) != apis.end();
    const bool jack = std::find(apis.begin(), apis.end(), Api::kJack) != apis.end();
    if (alsa && jack) return "no MIDI system: neither the ALSA sequencer nor a JACK server is running";
    if (alsa) return "no MIDI system: the ALSA sequencer is not running";
    if (jack) return "no MIDI system: no JACK server is running";
    return "no MIDI system";
}

MidiPortObjects MidiSystemRt::CreatePorts(const std::string& inputClientName, unsigned queueLimit,
                                          const std::string& outputClientName, MidiFailure& failure) {
    StopNotices();
    madeOn_.reset();
    failure = {MidiFailure::kNoSystem, NoSystemText(apis_)};
    bool answered = false;
    for (Api api : apis_) {
        if (!IsCompiled(RtApiOf(api)) || !OpenWatch(api)) continue;
        answered = true;
        try {
            MidiPortObjects made;
            made.input = std::make_unique<RtInput>(
                std::make_unique<RtMidiIn>(RtApiOf(api), inputClientName, queueLimit));
            made.output =
                std::make_unique<RtOutput>(std::make_unique<RtMidiOut>(RtApiOf(api), outputClientName));
            failure = {};
            saidNoSystem_ = false;
            madeOn_ = api;
            return made;
        } catch (const RtMidiError& error) {
            failure = MidiErrorTrap::FailureOf(error.getType(), error.getMessage());
            StopNotices();
        }
    }
    if (!answered && !saidNoSystem_ && noSystem) {
        noSystem(failure.message);
        saidNoSystem_ = true;
    }
    return {};
}

// Asking a JACK server in full starts and ends threads of the JACK library, and waits a little,
// each time; while there is no server's socket to be seen, that is spared at most looks.
bool MidiSystemRt::SystemAnswers() {
    const bool askJack =
        JackServerSocketIsThere() || ++looksWithoutJackSocket_ % kLooksPerFullJackQuestion == 0;
    return std::any_of(apis_.begin(), apis_.end(), [askJack](Api api) {
        return IsCompiled(RtApiOf(api)) && (api != Api::kJack || askJack) && Answers(api);
    });
}

// The client opened as the objects were made serves the first watch; a later one opens its own.
bool MidiSystemRt::WatchNotices(std::function<void(MidiNotice)> notify) {
    if (!watchOpened_ && !(madeOn_ && OpenWatch(*madeOn_))) return false;
    watchOpened_ = false;
    if (alsaWatch_ ? alsaWatch_->Start(std::move(notify)) : jackWatch_->Start(std::move(notify))) return true;
    StopNotices();
    return false;
}

void MidiSystemRt::StopNotices() {
    alsaWatch_.reset();
    jackWatch_.reset();
    watchOpened_ = false;
}

bool MidiSystemRt::OpenWatch(Api api) {
    StopNotices();
    if (api == Api::kAlsa) {
        alsaWatch_ = std::make_unique<AlsaPortWatch>();
        watchOpened_ = alsaWatch_->Open();
    } else {
        jackWatch_ = std::make_unique<JackPortWatch>();
        watchOpened_ = jackWatch_->Open();
    }
    if (!watchOpened_) StopNotices();
    return watchOpened_;
}
