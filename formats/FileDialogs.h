#pragma once

#include <optional>
#include <string>

// How the file commands reach the file dialog, the user's home folder and the remembered path
// of the settings file. The default answers every dialog with "cancelled", knows no home folder
// and remembers nothing; the app installs the platform's dialog and its settings.

class FileDialogs {
  public:
    virtual ~FileDialogs() = default;

    // Asks for an existing file with the extension ("bap", "baa", "fxb" or "fxp"), starting in
    // folder. Nothing when the user cancels.
    virtual std::optional<std::string> PromptOpen(const std::string& /*folder*/, const char* /*extension*/) {
        return std::nullopt;
    }
    // Asks for a file to save, offering name (without the extension) in folder. The dialog
    // appends ".extension" to a name typed without one and asks before replacing a file.
    // Nothing when the user cancels.
    virtual std::optional<std::string> PromptSave(const std::string& /*folder*/, const std::string& /*name*/,
                                                  const char* /*extension*/) {
        return std::nullopt;
    }

    // The user's home folder, ending with '/'; empty when unknown.
    virtual std::string HomeFolder() const { return {}; }
    // The path last chosen in a file dialog (the settings' last path); empty for none.
    virtual std::string LastPath() const { return {}; }
    virtual void SetLastPath(const std::string& /*path*/) {}
    // Writes the settings file, which holds the last path.
    virtual void WriteSettings() {}
};

// The dialogs in force; the default ones until InstallFileDialogs is given others.
FileDialogs& Dialogs();
// Installs dialogs (not owned); nullptr restores the default "cancelled" ones.
void InstallFileDialogs(FileDialogs* dialogs);
