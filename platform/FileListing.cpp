/*
 * Splits the pattern at its last slash and walks that one folder without descending, keeping names
 * that pass the tests.
 */
#include "platform/FileListing.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

bool NameMatchesPattern(const std::string& name, const std::string& pattern) {
    // FNM_PERIOD makes a leading dot match only a literal dot, so "*.ini" passes over
    // ".hidden.ini".
    return fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD | FNM_PERIOD) == 0;
}

std::vector<std::string> ListFilesMatching(const std::string& pattern, size_t maxCount, size_t maxLength) {
    std::vector<std::string> names;
    const size_t slash = pattern.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : pattern.substr(0, slash + 1);
    const std::string namePattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) return names;
    for (const std::filesystem::directory_entry& entry : it) {
        // With its own error code, an entry whose type cannot be read is skipped instead of
        // throwing.
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) continue;
        std::string name = entry.path().filename().string();
        if (name.size() > maxLength || !NameMatchesPattern(name, namePattern)) continue;
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    // Cutting after the sort keeps the first names in order, not whichever the folder listed
    // first.
    if (names.size() > maxCount) names.resize(maxCount);
    return names;
}
