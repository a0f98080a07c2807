#pragma once
// The file commands' dialogs on the editor's window: the open and save dialogs of the graphics'
// window side, the user's home folder, and the last path kept in the settings file.

#include "formats/FileDialogs.h"

class IPlugBase;

class FileDialogsPlatform : public FileDialogs {
  public:
    // The dialogs are asked of plug's graphics at each call; without graphics, or without a
    // window, every dialog answers "cancelled".
    explicit FileDialogsPlatform(IPlugBase& plug) : plug_(plug) {}

    std::optional<std::string> PromptOpen(const std::string& folder, const char* extension) override;
    std::optional<std::string> PromptSave(const std::string& folder, const std::string& name,
                                          const char* extension) override;
    std::string HomeFolder() const override;
    std::string LastPath() const override;
    void SetLastPath(const std::string& path) override;
    void WriteSettings() override;

  private:
    std::optional<std::string> Prompt(int mode, const std::string& folder, std::string path,
                                      const char* extension);

    IPlugBase& plug_; // the main object, whose graphics shows the dialogs
};
