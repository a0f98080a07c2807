// Reads any bytes as the settings file, then checks that every value is in its range and that
// writing the values and reading them back gives the same record.

#include "app/AppSettings.h"
#include "app/SkinTable.h"
#include "fuzz/FuzzSupport.h"
#include "model/GlobalState.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

struct Values {
    int32_t skin, scaleIndex, percent, octave, fixedKey;
    std::string midiIn, midiOut, lastPath;
    bool operator==(const Values&) const = default;
};

Values Take(const AppSettings& settings) {
    const GuiSettings& gui = GuiSettingsBlock();
    return {gui.skinIndex,          gui.guiScaleIndex,    gui.guiScalePercent,   gui.octaveNumbering,
            gui.fixedKeyAlwaysPlay, settings.GetMidiIn(), settings.GetMidiOut(), settings.GetLastPath()};
}

// A configuration folder of this process; removed at exit.
const std::string& Folder() {
    static const TempFolder folder("korvel-fuzz-settings-", "Korvel");
    return folder.Text();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = Folder();
    std::ofstream(folder + "Korvel/Korvel.ini", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    AppSettings settings;
    settings.SetStartValues();
    settings.ReadSettingsIni(folder);
    // The skin index is held only below the skin table's limit: one that names no skin, a
    // negative one too, is for the editor's build to write back as 0.
    const GuiSettings& gui = GuiSettingsBlock();
    if (gui.skinIndex >= SkinTable::kMaxSkins || gui.guiScaleIndex < -3 || gui.guiScaleIndex > 8 ||
        gui.guiScalePercent < 50 || gui.guiScalePercent > 400 || gui.octaveNumbering < 0 ||
        gui.octaveNumbering > 2 || gui.dummyAudioOutsVst2 < 0 || gui.dummyAudioOutsVst2 > 1 ||
        gui.dummyAudioOutsVst3 < 0 || gui.dummyAudioOutsVst3 > 1 || gui.fixedKeyAlwaysPlay < 0 ||
        gui.fixedKeyAlwaysPlay > 1)
        std::abort();

    const Values read = Take(settings);
    if (!settings.WriteSettingsIni()) std::abort();
    AppSettings again;
    again.SetStartValues();
    again.ReadSettingsIni(folder);
    if (!(Take(again) == read)) std::abort();
    return 0;
}
