/*
 * Finds base folders from the process link, the environment and the account record, so callers can
 * append a name directly to a non-empty result.
 */
#include "platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

std::string WithSlash(std::string folder) {
    // An empty folder stays empty; a slash added to it would name the root.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

} // namespace

std::string ExecutableFolder() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !exe.has_parent_path()) return {};
    return WithSlash(exe.parent_path().string());
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    // A relative HOME counts as unset, since it would depend on the working directory.
    if (home == nullptr || home[0] != '/') {
        const passwd* user = ::getpwuid(::getuid());
        home = user ? user->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] != '/') return {};
    return WithSlash(home);
}

std::string UserConfigFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') return WithSlash(config);
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + ".config/";
}
