#pragma once

// The program's own settings and their file, "Korvel/Korvel.ini" in the user's configuration
// folder. The seven GUI integers (skin, scale index, octave numbering, the two dummy-output
// switches, fixed-key play, scale percent) are the parameters 951 to 957 and live in the
// model's GuiSettingsBlock(); this record holds the rest (the last path, the chosen MIDI ports,
// the unit's USB identifiers) and reads and writes the whole file.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// The unit's USB identifiers until the settings file gives others: placeholders, since the unit's
// own are not known here.
inline constexpr std::string_view kUnitUsbVendorId = "1209";
inline constexpr std::string_view kUnitUsbProductId = "4b48";

class AppSettings {
  public:
    static constexpr std::size_t kMaxPortName = 127; // bytes of midi_in and midi_out
    static constexpr std::size_t kMaxPath = 4095;    // bytes of last_path

    // The start values: the GUI integers 951, 952, 953 and 957 take their parameters' defaults,
    // the other three 0; the texts are empty, the USB identifiers the placeholders.
    void SetStartValues();

    // Reads configFolder/Korvel/Korvel.ini, creating the folder, and the file with the current
    // values when it is missing. A file that is there but cannot be read is left alone and is
    // never written over in this run. Every GUI integer read is clamped to its parameter's range,
    // but for the skin index: it is kept below the skin table's limit, and the editor's build
    // checks it against the skins it finds and writes one that names no skin back as 0.
    void ReadSettingsIni(const std::string& configFolder);

    // Writes the whole file from the current values (through a temporary file, so a failed write
    // keeps the old file). False when nothing was written: no settings file is known, or the
    // folder cannot be written.
    bool WriteSettingsIni() const;

    const std::string& GetMidiIn() const { return midiIn_; }
    const std::string& GetMidiOut() const { return midiOut_; }
    const std::string& GetLastPath() const { return lastPath_; }
    // Port names lose control characters and blanks at either end and are cut to kMaxPortName
    // bytes, as the file would give them back.
    void SetMidiIn(std::string_view name);
    void SetMidiOut(std::string_view name);
    // A path longer than kMaxPath or with control characters is not taken (false): a cut path
    // would name another place.
    bool SetLastPath(std::string_view path);
    // The unit's USB vendor and product identifiers, four hexadecimal digits each, as the
    // settings file gives them (usb_vendor_id, usb_product_id). An identifier of one to four
    // hexadecimal digits is taken, with zeros in front; anything else is not (false).
    const std::string& GetUsbVendorId() const { return usbVendorId_; }
    const std::string& GetUsbProductId() const { return usbProductId_; }
    bool SetUsbVendorId(std::string_view id);
    bool SetUsbProductId(std::string_view id);

    // The settings folder; empty when it could not be made.
    const std::string& GetSettingsFolder() const { return settingsFolder_; }
    // The settings file; empty when the file must not or cannot be written.
    const std::string& GetIniPath() const { return iniPath_; }

  private:
    void ReadLines(std::FILE* file);
    void ClampGuiSettings();

    std::string lastPath_;                        // last path chosen in a file dialog, start of the next one
    std::string midiIn_;                          // name of the last chosen MIDI input port
    std::string midiOut_;                         // name of the last chosen MIDI output port
    std::string usbVendorId_{kUnitUsbVendorId};   // the unit's USB vendor identifier
    std::string usbProductId_{kUnitUsbProductId}; // its product identifier
    std::string settingsFolder_;                  // <config>/Korvel, once made
    std::string iniPath_; // <config>/Korvel/Korvel.ini, once known to be safe to write
};

// The program's one settings record.
AppSettings& Settings();
