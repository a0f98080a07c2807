// The simulated unit as a process of its own, on MIDI ports under the unit's name, so that the
// program meets it over real MIDI. It opens its ports (client "Korvel HX", ports "Korvel HX
// MIDI 1", ...), answers the link as the unit does, and talks to whoever started it through its
// standard input and output, one line each:
//
//   out: "ready"                                   the ports are open
//        "frame <result> <command> <instance> <counter> <payload hex>"
//                                                  a message from the program, decoded
//        "error <text>"                            a line it could not follow
//        "chunk <slot> <instance> <hex>"           a chunk the program sent, received whole
//                                                  (slot: common, bank, program or automation)
//        "wrote <command> <bytes>"                 a frame it wrote to its output ports
//        "jack <read> <repeated> <written> <refused>"
//                                                  the MIDI events its JACK clients have read
//                                                  from their ports (and of them, read again in
//                                                  the next cycle) and written to them (and
//                                                  that found no room) so far, when they change
//   in:  "send <command> <instance> [<byte hex> ...]"  a frame to the program
//        "silent 0|1"                              stop or resume answering
//        "chunk <slot> <instance> <hex>"           the chunk the unit holds there
//        "transfer <start command> <instance>"     the unit starts a transfer of its own
//        "acks <n>"                                acknowledge n more transfer frames (-1 all)
//        "wrongkind <command>"                     send data packets with this command
//        "silentafter <n>"                         fall silent after n more data packets
//        "repeat"                                  send the last frame once more
//        "quit"                                    end (so does the end of the input)
//
// Options: --api alsa|jack (default: ALSA, else JACK), --inputs N (default 2), --outputs N
// (default 4). Frames go out on every output port; the program listens on one of them. With no
// MIDI system it says so in one line on the standard error and ends; the MIDI libraries'
// messages go there as the program's lines.

#include "app/MidiLibraryLog.h"
#include "app/MidiSystemRt.h"
#include "tests/support/JackEventCount.h"
#include "tests/support/SimUnit.h"

#include <RtMidi.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iostream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kClientName = "Korvel HX";
constexpr unsigned kQueueLimit = 4096;
constexpr int kPollMs = 2;

// Messages from the program, as the ports' threads deliver them. Each one also wakes the main
// loop through a pipe, so that the unit answers at once.
class Inbox {
  public:
    Inbox() {
        if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
    }
    ~Inbox() {
        for (int fd : wake_)
            if (fd >= 0) close(fd);
    }
    void Push(const std::vector<unsigned char>& message) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            messages_.push_back(message);
        }
        const char byte = 1;
        if (wake_[1] >= 0 && write(wake_[1], &byte, 1) < 0) {
            // A full pipe wakes the loop all the same.
        }
    }
    // The end of the pipe the main loop waits on, -1 none.
    int WakeFd() const { return wake_[0]; }
    void TakeWakeUps() {
        char bytes[256];
        while (wake_[0] >= 0 && read(wake_[0], bytes, sizeof bytes) > 0) {
        }
    }
    std::deque<std::vector<uint8_t>> TakeAll() {
        const std::lock_guard<std::mutex> lock(mutex_);
        std::deque<std::vector<uint8_t>> taken;
        taken.swap(messages_);
        return taken;
    }

  private:
    std::mutex mutex_;
    std::deque<std::vector<uint8_t>> messages_;
    int wake_[2] = {-1, -1}; // read end, write end
};

struct Options {
    std::vector<MidiSystemRt::Api> apis = {MidiSystemRt::Api::kAlsa, MidiSystemRt::Api::kJack};
    int inputs = 2;
    int outputs = 4;
};

RtMidi::Api RtApiOf(MidiSystemRt::Api api) {
    return api == MidiSystemRt::Api::kAlsa ? RtMidi::LINUX_ALSA : RtMidi::UNIX_JACK;
}

// RtMidi's messages: warnings go to the library log, the last error is kept (with a callback
// RtMidi reports an error there instead of throwing).
std::string gRtError;

void OnRtMidiError(RtMidiError::Type type, const std::string& text, void* /*userData*/) {
    if (type == RtMidiError::WARNING)
        MidiLibraryLog::Write(text);
    else if (type != RtMidiError::DEBUG_WARNING)
        gRtError = text;
}

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--api" && value == "alsa")
            options.apis = {MidiSystemRt::Api::kAlsa};
        else if (name == "--api" && value == "jack")
            options.apis = {MidiSystemRt::Api::kJack};
        else if (name == "--inputs")
            options.inputs = std::atoi(value.c_str());
        else if (name == "--outputs")
            options.outputs = std::atoi(value.c_str());
        else
            return std::nullopt;
    }
    if (argc % 2 == 0 || options.inputs < 1 || options.outputs < 1) return std::nullopt;
    return options;
}

void OnMessage(double /*timeStamp*/, std::vector<unsigned char>* message, void* inbox) {
    if (message) static_cast<Inbox*>(inbox)->Push(*message);
}

// The unit's ports: one RtMidi object per port, each with a virtual port of its own.
struct UnitPorts {
    std::vector<std::unique_ptr<RtMidiIn>> inputs;
    std::vector<std::unique_ptr<RtMidiOut>> outputs;
};

template <typename RtObject, typename... Args>
std::unique_ptr<RtObject> OpenVirtual(MidiSystemRt::Api api, const std::string& portName, Args... args) {
    try {
        auto object = std::make_unique<RtObject>(RtApiOf(api), kClientName, args...);
        object->setErrorCallback(&OnRtMidiError, nullptr);
        gRtError.clear();
        object->openVirtualPort(portName);
        if (gRtError.empty()) return object;
        std::fprintf(stderr, "korvel_sim_unit: %s\n", gRtError.c_str());
    } catch (const RtMidiError& error) {
        std::fprintf(stderr, "korvel_sim_unit: %s\n", error.getMessage().c_str());
    }
    return nullptr;
}

// The ports on the first MIDI system that answers.
std::optional<UnitPorts> OpenPorts(MidiSystemRt::Api api, const Options& options, Inbox& inbox) {
    UnitPorts ports;
    for (int i = 1; i <= options.inputs; ++i) {
        auto input =
            OpenVirtual<RtMidiIn>(api, std::string(kClientName) + " MIDI " + std::to_string(i), kQueueLimit);
        if (!input) return std::nullopt;
        input->setCallback(&OnMessage, &inbox);
        input->ignoreTypes(false, true, true);
        ports.inputs.push_back(std::move(input));
    }
    for (int i = 1; i <= options.outputs; ++i) {
        auto output = OpenVirtual<RtMidiOut>(api, std::string(kClientName) + " MIDI " + std::to_string(i));
        if (!output) return std::nullopt;
        ports.outputs.push_back(std::move(output));
    }
    return ports;
}

std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

std::optional<std::vector<uint8_t>> FromHex(const std::string& hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        char* end = nullptr;
        const std::string pair = hex.substr(i, 2);
        const long value = std::strtol(pair.c_str(), &end, 16);
        if (*end != '\0') return std::nullopt;
        bytes.push_back(uint8_t(value));
    }
    return bytes;
}

constexpr const char* kSlotNames[] = {"common", "bank", "program", "automation"};

std::optional<SimUnit::Slot> SlotNamed(const std::string& name) {
    for (size_t i = 0; i < std::size(kSlotNames); ++i)
        if (name == kSlotNames[i]) return SimUnit::Slot(i);
    return std::nullopt;
}

void PrintFrame(const SimUnit::Received& frame) {
    std::cout << "frame " << int(frame.result) << " " << int(frame.command) << " " << int(frame.instance)
              << " " << frame.counter << " " << Hex(frame.payload) << std::endl;
}

// The JACK counts, when they moved since the last call.
void PrintJackCounts(JackEventCount& printed) {
    const JackEventCount now = JackEventCount::Now();
    if (now.read == printed.read && now.written == printed.written && now.refused == printed.refused) return;
    printed = now;
    std::cout << "jack " << now.read << " " << now.repeated << " " << now.written << " " << now.refused
              << std::endl;
}

void PrintChunk(const SimUnit::ReceivedChunk& chunk) {
    std::cout << "chunk " << kSlotNames[size_t(chunk.slot)] << " " << int(chunk.instance) << " "
              << Hex(chunk.bytes) << std::endl;
}

// The transfer lines of the controlling process; false for any other line and a malformed one.
bool FollowTransferLine(const std::string& verb, std::istringstream& words, SimUnit& unit) {
    if (verb == "repeat") {
        unit.RepeatLastFrame();
        return true;
    }
    if (verb == "chunk") {
        std::string slotName, hex;
        int instance = -1;
        words >> slotName >> instance >> hex;
        const std::optional<SimUnit::Slot> slot = SlotNamed(slotName);
        const std::optional<std::vector<uint8_t>> bytes = FromHex(hex);
        if (!slot || !bytes || instance < 0 || instance >= kLinkInstanceCount) return false;
        unit.chunks.At(*slot, instance) = *bytes;
        return true;
    }
    if (verb != "transfer" && verb != "acks" && verb != "wrongkind" && verb != "silentafter") return false;
    int number = -2, instance = -1;
    words >> number;
    if (verb == "transfer" && words >> instance && number >= 0 && number < 128 && instance >= 0 &&
        instance < 128) {
        unit.StartTransfer(uint8_t(number), uint8_t(instance));
        return true;
    }
    if (verb == "acks" && number >= -1) {
        unit.acksLeft = number;
        return true;
    }
    if (verb == "wrongkind" && number >= 0 && number < 128) {
        unit.wrongDataCommand = uint8_t(number);
        return true;
    }
    if (verb == "silentafter" && number >= -1) {
        unit.packetsBeforeSilence = number;
        return true;
    }
    return false;
}

// One line of the controlling process; false once it asks to end.
bool FollowLine(const std::string& line, SimUnit& unit) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "quit") return false;
    if (verb == "silent") {
        int on = 0;
        words >> on;
        unit.silent = on != 0;
        return true;
    }
    if (FollowTransferLine(verb, words, unit)) return true;
    if (verb == "send") {
        int command = -1, instance = -1;
        words >> command >> instance;
        std::vector<uint8_t> payload;
        std::string byte;
        bool valid = command >= 0 && command < 128 && instance >= 0 && instance < 128;
        while (valid && words >> byte) {
            char* end = nullptr;
            const long value = std::strtol(byte.c_str(), &end, 16);
            valid = *end == '\0' && value >= 0 && value <= 255;
            payload.push_back(uint8_t(value));
        }
        if (valid) {
            unit.SendFrame(uint8_t(command), uint8_t(instance), payload);
            return true;
        }
    }
    std::cout << "error " << line << std::endl;
    return true;
}

// Waits a little for standard input or a message from the program, and reads what standard
// input has; false at its end or on "quit".
bool FollowInput(std::string& pending, SimUnit& unit, Inbox& inbox) {
    pollfd ready[2] = {{STDIN_FILENO, POLLIN, 0}, {inbox.WakeFd(), POLLIN, 0}};
    if (poll(ready, inbox.WakeFd() >= 0 ? 2 : 1, kPollMs) <= 0) return true;
    inbox.TakeWakeUps();
    if (!(ready[0].revents & (POLLIN | POLLHUP))) return true;
    char buffer[1 << 16];
    const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) return false;
    pending.append(buffer, size_t(got));
    for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        if (!FollowLine(line, unit)) return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: korvel_sim_unit [--api alsa|jack] [--inputs N] [--outputs N]\n");
        return 2;
    }
    MidiLibraryLog::Install("korvel_sim_unit");
    const auto api = std::find_if(options->apis.begin(), options->apis.end(), MidiSystemRt::Answers);
    if (api == options->apis.end()) {
        std::fprintf(stderr, "korvel_sim_unit: %s\n", MidiSystemRt::NoSystemText(options->apis).c_str());
        return 1;
    }
    Inbox inbox;
    std::optional<UnitPorts> ports = OpenPorts(*api, *options, inbox);
    if (!ports) {
        std::fprintf(stderr, "korvel_sim_unit: the unit's MIDI ports could not be opened\n");
        return 1;
    }
    SimUnit unit;
    std::cout << "ready" << std::endl;

    std::string pending;
    size_t logged = 0;
    size_t chunksLogged = 0;
    JackEventCount jackPrinted;
    while (FollowInput(pending, unit, inbox)) {
        PrintJackCounts(jackPrinted);
        for (const std::vector<uint8_t>& message : inbox.TakeAll()) unit.Send(message);
        for (; logged < unit.Log().size(); ++logged) PrintFrame(unit.Log()[logged]);
        for (; chunksLogged < unit.ReceivedChunks().size(); ++chunksLogged)
            PrintChunk(unit.ReceivedChunks()[chunksLogged]);
        while (unit.HasOutput()) {
            const std::vector<uint8_t> frame = unit.TakeOutput();
            for (auto& output : ports->outputs) {
                gRtError.clear();
                output->sendMessage(&frame);
                if (!gRtError.empty()) std::fprintf(stderr, "korvel_sim_unit: %s\n", gRtError.c_str());
            }
            std::cout << "wrote " << int(frame.size() > 3 ? frame[3] : 0) << " " << frame.size() << std::endl;
        }
    }
    return 0;
}
