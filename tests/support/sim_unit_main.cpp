// The simulated unit as a process of its own, on MIDI ports under the unit's name, so that the
// program meets it over real MIDI. It opens its ports (client "Korvel HX", ports "Korvel HX
// MIDI 1", ...), answers the link as the unit does, and talks to whoever started it through its
// standard input and output, one line each:
//
//   out: "ready"                                   the ports are open
//        "frame <result> <command> <instance> <counter> <payload hex>"
//                                                  a message from the program, decoded
//        "error <text>"                            a line it could not follow
//   in:  "send <command> <instance> [<byte hex> ...]"  a frame to the program
//        "silent 0|1"                              stop or resume answering
//        "quit"                                    end (so does the end of the input)
//
// Options: --api alsa|jack (default: ALSA, else JACK), --inputs N (default 2), --outputs N
// (default 4). Frames go out on every output port; the program listens on one of them.

#include "tests/support/SimUnit.h"

#include <RtMidi.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iostream>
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

// Messages from the program, as the ports' threads deliver them.
class Inbox {
  public:
    void Push(const std::vector<unsigned char>& message) {
        const std::lock_guard<std::mutex> lock(mutex_);
        messages_.push_back(message);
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
};

struct Options {
    std::vector<RtMidi::Api> apis = {RtMidi::LINUX_ALSA, RtMidi::UNIX_JACK};
    int inputs = 2;
    int outputs = 4;
};

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--api" && value == "alsa")
            options.apis = {RtMidi::LINUX_ALSA};
        else if (name == "--api" && value == "jack")
            options.apis = {RtMidi::UNIX_JACK};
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
std::unique_ptr<RtObject> OpenVirtual(const Options& options, const std::string& portName, Args... args) {
    for (RtMidi::Api api : options.apis) {
        try {
            auto object = std::make_unique<RtObject>(api, kClientName, args...);
            object->openVirtualPort(portName);
            return object;
        } catch (const RtMidiError& error) {
            std::fprintf(stderr, "korvel_sim_unit: %s\n", error.getMessage().c_str());
        }
    }
    return nullptr;
}

std::optional<UnitPorts> OpenPorts(const Options& options, Inbox& inbox) {
    UnitPorts ports;
    for (int i = 1; i <= options.inputs; ++i) {
        auto input = OpenVirtual<RtMidiIn>(options, std::string(kClientName) + " MIDI " + std::to_string(i),
                                           kQueueLimit);
        if (!input) return std::nullopt;
        input->setCallback(&OnMessage, &inbox);
        input->ignoreTypes(false, true, true);
        ports.inputs.push_back(std::move(input));
    }
    for (int i = 1; i <= options.outputs; ++i) {
        auto output =
            OpenVirtual<RtMidiOut>(options, std::string(kClientName) + " MIDI " + std::to_string(i));
        if (!output) return std::nullopt;
        ports.outputs.push_back(std::move(output));
    }
    return ports;
}

void PrintFrame(const SimUnit::Received& frame) {
    std::string line = "frame " + std::to_string(int(frame.result)) + " " + std::to_string(frame.command) +
                       " " + std::to_string(frame.instance) + " " + std::to_string(frame.counter) + " ";
    char hex[3];
    for (uint8_t byte : frame.payload) {
        std::snprintf(hex, sizeof hex, "%02x", byte);
        line += hex;
    }
    std::cout << line << std::endl;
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

// Reads what standard input has without waiting; false at its end or on "quit".
bool FollowInput(std::string& pending, SimUnit& unit) {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (poll(&in, 1, kPollMs) <= 0) return true;
    char buffer[4096];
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
    Inbox inbox;
    std::optional<UnitPorts> ports = OpenPorts(*options, inbox);
    if (!ports) {
        std::fprintf(stderr, "korvel_sim_unit: the unit's MIDI ports could not be opened\n");
        return 1;
    }
    SimUnit unit;
    std::cout << "ready" << std::endl;

    std::string pending;
    size_t logged = 0;
    while (FollowInput(pending, unit)) {
        for (const std::vector<uint8_t>& message : inbox.TakeAll()) unit.Send(message);
        for (; logged < unit.Log().size(); ++logged) PrintFrame(unit.Log()[logged]);
        while (unit.HasOutput()) {
            const std::vector<uint8_t> frame = unit.TakeOutput();
            for (auto& output : ports->outputs) {
                try {
                    output->sendMessage(&frame);
                } catch (const RtMidiError& error) {
                    std::fprintf(stderr, "korvel_sim_unit: %s\n", error.getMessage().c_str());
                }
            }
        }
    }
    return 0;
}
