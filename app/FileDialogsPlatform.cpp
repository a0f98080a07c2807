/*
 * Answers the file commands' requests by passing dialogs to the graphics of the main object and
 * the last path to the settings record. Both prompts run through Prompt, which turns an empty
 * result into "no file chosen".
 */
#include "app/FileDialogsPlatform.h"

#include "app/AppSettings.h"
#include "framework/IGraphics.h"
#include "framework/IPlugBase.h"
#include "platform/Paths.h"

namespace {

constexpr int kDialogOpen = 0;
constexpr int kDialogSave = 1;

} // namespace

std::optional<std::string> FileDialogsPlatform::Prompt(int mode, const std::string& folder, std::string path,
                                                       const char* extension) {
    IGraphics* graphics = plug_.GetGraphics();
    if (!graphics || !extension) return std::nullopt;
    std::string start = folder;
    // The path goes in as the suggested name and comes back as the choice, so a cancelled save is
    // recognised only if this call empties it.
    graphics->PromptForFilePath(path, mode, start, extension);
    if (path.empty()) return std::nullopt;
    return path;
}

std::optional<std::string> FileDialogsPlatform::PromptOpen(const std::string& folder, const char* extension) {
    return Prompt(kDialogOpen, folder, {}, extension);
}

std::optional<std::string> FileDialogsPlatform::PromptSave(const std::string& folder, const std::string& name,
                                                           const char* extension) {
    return Prompt(kDialogSave, folder, name, extension);
}

std::string FileDialogsPlatform::HomeFolder() const {
    // Without the leading :: the name would find this method and call itself forever.
    return ::HomeFolder();
}

std::string FileDialogsPlatform::LastPath() const {
    return Settings().GetLastPath();
}

void FileDialogsPlatform::SetLastPath(const std::string& path) {
    // A path the settings refuse leaves the earlier one in place, and the file changes only with
    // WriteSettings.
    Settings().SetLastPath(path);
}

void FileDialogsPlatform::WriteSettings() {
    Settings().WriteSettingsIni();
}
