/*
 * Turns the system's port names into list entries and picks the port to open from such a list. A
 * saved name is compared with the finished entries, so it matches only when it was saved in that
 * same form.
 */
#include "app/MidiPortNames.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::string_view kLeadingRun = " -0123456789";
constexpr size_t kMaxLeadingRun = 8;

bool IsControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// ALSA lists a port as "client:port 20:0"; the numbers at the end are its address.
void DropAlsaAddress(std::string& name) {
    const size_t blank = name.rfind(' ');
    if (blank == std::string::npos) return;
    const std::string_view address = std::string_view(name).substr(blank + 1);
    const size_t colon = address.find(':');
    const auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    // Digits are needed on both sides of the colon: "Synth 20:0" becomes "Synth", while "Synth
    // A:1" stays whole.
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == address.size()) return;
    if (!std::all_of(address.begin(), address.begin() + long(colon), isDigit)) return;
    if (!std::all_of(address.begin() + long(colon) + 1, address.end(), isDigit)) return;
    name.erase(blank);
}

bool IsClientPort(std::string_view systemName, std::string_view client) {
    // The colon must follow the client name directly, so a longer name that merely begins with it
    // is not taken for the program's own.
    return systemName.size() > client.size() && systemName.substr(0, client.size()) == client &&
           systemName[client.size()] == ':';
}

} // namespace

void CleanPortName(std::string& name) {
    if (!name.empty() && kLeadingRun.find(name.front()) != std::string_view::npos) {
        const size_t run = name.find_first_not_of(kLeadingRun);
        if (run == std::string::npos)
            name.clear();
        else
            name.erase(0, std::min(run, kMaxLeadingRun));
    }
    const size_t bracket = name.find('[');
    // "Synth [1]" becomes "Synth"; a bracket at the very start empties the name.
    if (bracket != std::string::npos) name.erase(bracket == 0 ? 0 : bracket - 1);
}

bool IsOwnPort(std::string_view systemName) {
    return IsClientPort(systemName, kInputClientName) || IsClientPort(systemName, kOutputClientName);
}

std::string PortListEntry(std::string_view systemName) {
    std::string name(systemName);
    DropAlsaAddress(name);
    name.erase(std::remove_if(name.begin(), name.end(), IsControl), name.end());
    CleanPortName(name);
    if (name.size() > kMaxPortNameBytes) {
        // name[cut] is the first byte dropped. When it continues a character, the cut moves back
        // to that character's first byte: a two-byte character at 126 and 127 goes whole, leaving
        // 126 bytes.
        size_t cut = kMaxPortNameBytes;
        while (cut > 0 && IsUtf8Continuation(name[cut])) --cut;
        name.erase(cut);
    }
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

PortChoice ChooseUnitPort(const std::vector<std::string>& list, const std::string& savedName,
                          int unitOrdinal) {
    PortChoice choice;
    int saved = -1;
    int candidate = -1;
    int matches = 0;
    for (size_t entry = 1; entry < list.size(); ++entry) {
        const int port = int(entry) - 1;
        if (list[entry].find(kUnitName) != std::string::npos) {
            if (choice.firstUnit == -1) choice.firstUnit = port;
            // The candidate moves on until unitOrdinal matches are seen: with 4 wanted, six
            // matches give the fourth and two give the second.
            if (matches < unitOrdinal) candidate = port;
            ++matches;
        }
        // Of several entries with the saved name the first wins.
        if (saved == -1 && !savedName.empty() && list[entry] == savedName) saved = port;
    }
    choice.chosen = saved != -1 ? saved : candidate;
    return choice;
}
