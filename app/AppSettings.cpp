#include "app/AppSettings.h"

#include "app/IniLine.h"
#include "app/SkinTable.h"
#include "formats/FileAccess.h"
#include "model/GlobalState.h"
#include "model/ParamTable.h"
#include "platform/UsbDeviceNotice.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

struct IntKey {
    std::string_view key;
    int param; // 951..957
};

constexpr IntKey kIntKeys[] = {
    {"skin_index", kParamGuiSkin},
    {"gui_scale_index", kParamGuiScale},
    {"octave_numbering", kParamOctNumbering},
    {"dummy_audio_outs_vst2", kParamDummyAudioOutsVst2}, // read, never written
    {"dummy_audio_outs_vst3", kParamDummyAudioOutsVst3}, // read, never written
    {"fixed_key_always_play", kParamFixedKeyAlwaysPlay},
    {"gui_scale_percent", kParamGuiScalePercent},
};

int32_t& GuiValue(int param) {
    return *GuiSettingsBlock().Element(param - kFirstGuiParam);
}

std::string_view KeyOf(int param) {
    for (const IntKey& entry : kIntKeys)
        if (entry.param == param) return entry.key;
    return {};
}

// Leading sign and digits as a decimal number, saturated to int32; no digits give 0.
int32_t ParseInt(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = std::min<int64_t>(value * 10 + (c - '0'), int64_t{1} << 32);
    }
    if (negative) value = -value;
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

// id as four hexadecimal digits into field; false, and field kept, when it is not 1 to 4 of them.
bool SetUsbId(std::string& field, std::string_view id) {
    std::string digits = FourDigitUsbId(std::string(id));
    if (digits.empty()) return false;
    field = std::move(digits);
    return true;
}

// A port name as the file gives it back: no control characters, no blanks at either end, at most
// AppSettings::kMaxPortName bytes.
std::string PortName(std::string_view name) {
    std::string clean = CleanText(name, AppSettings::kMaxPortName);
    const std::size_t first = clean.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return clean.substr(first, clean.find_last_not_of(' ') - first + 1);
}

} // namespace

void AppSettings::SetStartValues() {
    for (int param : {kParamGuiSkin, kParamGuiScale, kParamOctNumbering, kParamGuiScalePercent})
        GuiValue(param) = GetParamDefStatic(param).def;
    // 954 to 956 start at 0 whatever their parameters' defaults say.
    for (int param : {kParamDummyAudioOutsVst2, kParamDummyAudioOutsVst3, kParamFixedKeyAlwaysPlay})
        GuiValue(param) = 0;
    lastPath_.clear();
    midiIn_.clear();
    midiOut_.clear();
    usbVendorId_ = kUnitUsbVendorId;
    usbProductId_ = kUnitUsbProductId;
}

void AppSettings::SetMidiIn(std::string_view name) {
    midiIn_ = PortName(name);
}

void AppSettings::SetMidiOut(std::string_view name) {
    midiOut_ = PortName(name);
}

bool AppSettings::SetLastPath(std::string_view path) {
    if (path.size() > kMaxPath || HasControlCharacter(path)) return false;
    lastPath_ = path;
    return true;
}

bool AppSettings::SetUsbVendorId(std::string_view id) {
    return SetUsbId(usbVendorId_, id);
}

bool AppSettings::SetUsbProductId(std::string_view id) {
    return SetUsbId(usbProductId_, id);
}

void AppSettings::ReadSettingsIni(const std::string& configFolder) {
    settingsFolder_.clear();
    iniPath_.clear();
    if (configFolder.empty()) return;

    std::string folder = configFolder;
    if (folder.back() != '/') folder += '/';
    folder += "Korvel";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder, error)) return;
    settingsFolder_ = folder;
    const std::string path = folder + "/Korvel.ini";

    // Opened without waiting, so that a pipe in the file's place cannot hold the program up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Only a missing file is made anew; one that is there but cannot be opened is kept.
        if (errno == ENOENT) {
            iniPath_ = path;
            WriteSettingsIni();
        }
        return;
    }
    struct stat info {};
    std::FILE* file = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? ::fdopen(fd, "rb") : nullptr;
    if (!file) {
        ::close(fd);
        return;
    }
    ReadLines(file);
    const bool readWhole = !std::ferror(file);
    std::fclose(file);
    ClampGuiSettings();
    if (readWhole) iniPath_ = path;
}

void AppSettings::ReadLines(std::FILE* file) {
    std::string line;
    while (ReadIniLine(file, line)) {
        // Sections are not tracked: a key counts in whatever section it stands.
        if (line.empty() || line.front() == '/' || line.front() == '[') continue;
        const std::optional<IniKeyLine> split = SplitKeyLine(line);
        if (!split) continue;
        const std::string_view key = split->key;
        const std::string_view value = split->value;
        if (key == "midi_in") {
            SetMidiIn(value);
        } else if (key == "midi_out") {
            SetMidiOut(value);
        } else if (key == "last_path") {
            SetLastPath(value);
        } else if (key == "usb_vendor_id") {
            SetUsbVendorId(value);
        } else if (key == "usb_product_id") {
            SetUsbProductId(value);
        } else {
            for (const IntKey& entry : kIntKeys)
                if (entry.key == key) GuiValue(entry.param) = ParseInt(value);
        }
    }
}

void AppSettings::ClampGuiSettings() {
    for (int param = kFirstGuiParam; param <= kLastGuiParam; ++param) {
        // The skin range follows the skins found when the editor is built, later, and the build
        // writes a saved index that names no skin (a negative one too) back as 0; until then only
        // the skin table's own limit holds.
        if (param == kParamGuiSkin) {
            GuiValue(param) = std::min<int32_t>(GuiValue(param), SkinTable::kMaxSkins - 1);
            continue;
        }
        const ParamInfo_t& row = GetParamDefStatic(param);
        GuiValue(param) = std::clamp<int32_t>(GuiValue(param), row.min, row.max);
    }
}

bool AppSettings::WriteSettingsIni() const {
    if (iniPath_.empty()) return false;
    std::string text = "[SETTINGS]\n";
    for (int param :
         {kParamGuiSkin, kParamGuiScale, kParamGuiScalePercent, kParamOctNumbering, kParamFixedKeyAlwaysPlay})
        text += std::string(KeyOf(param)) + "=" + std::to_string(GuiValue(param)) + "\n";
    text += "[CTRL_APP]\nmidi_in=" + midiIn_ + "\nmidi_out=" + midiOut_ + "\n";
    text += "usb_vendor_id=" + usbVendorId_ + "\nusb_product_id=" + usbProductId_ + "\n";
    text += "[PATH]\nlast_path=" + lastPath_ + "\n";

    // The old file is replaced only once the new one is whole on the disk.
    FileAccess file;
    ResultText result;
    file.FileOpenWrite(iniPath_.c_str(), result);
    if (!file.IsOpen()) return false;
    const auto size = static_cast<int32_t>(text.size());
    return file.FileWriteChecked(text.data(), size, result) == size && file.FileClose(result);
}

AppSettings& Settings() {
    static AppSettings settings;
    return settings;
}
