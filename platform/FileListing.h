#pragma once
// Listing the plain files of a folder that match a name pattern.

#include <cstddef>
#include <string>
#include <vector>

// Whether a file name matches a pattern such as "*.ini" ('*', '?' and [...] as in the shell),
// in any letter case.
bool NameMatchesPattern(const std::string& name, const std::string& pattern);

// The names of the plain files (not folders) that match a pattern of a folder and a name
// pattern, such as "/opt/korvel/skins/*.ini", sorted byte-wise so that the order is the same
// on every run. Names longer than maxLength are left out whole (a cut name would name another
// file); at most maxCount names are given.
std::vector<std::string> ListFilesMatching(const std::string& pattern, size_t maxCount, size_t maxLength);
