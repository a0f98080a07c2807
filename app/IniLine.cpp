/*
 * Reads ini files one line at a time and makes their text fit to store. A line goes from
 * ReadIniLine into the caller's string, and SplitKeyLine then cuts it into views of that same
 * memory, so the string must stay unchanged while they are in use. CleanText returns a copy of its
 * own.
 */
#include "app/IniLine.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The number of bytes of a UTF-8 sequence that begins with lead, 1 for anything else.
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

} // namespace

bool ReadIniLine(std::FILE* file, std::string& line, std::size_t maxLength) {
    line.clear();
    int c = std::getc(file);
    if (c == EOF) return false;
    while (c != EOF && c != '\n') {
        // Bytes past the limit are still read but dropped, so the next call starts after the line
        // feed.
        if (line.size() < maxLength) line.push_back(static_cast<char>(c));
        c = std::getc(file);
    }
    return true;
}

std::string_view TrimLineEnd(std::string_view line) {
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    return line;
}

std::optional<IniKeyLine> SplitKeyLine(std::string_view line) {
    line = TrimLineEnd(line);
    // The count covers key, "=" and value: "Width=12" has 8 characters and gives nothing,
    // "Width=123" passes.
    if (line.size() <= 8) return std::nullopt;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals == 0) return std::nullopt;
    IniKeyLine split{TrimLineEnd(line.substr(0, equals)), line.substr(equals + 1)};
    if (split.key.empty()) return std::nullopt;
    while (!split.value.empty() && IsBlank(split.value.front())) split.value.remove_prefix(1);
    return split;
}

std::string CleanText(std::string_view text, std::size_t maxBytes) {
    std::string clean;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) clean.push_back(c);
    }
    if (clean.size() <= maxBytes) return clean;
    // Step back from the cut over continuation bytes to the start of the sequence it splits.
    std::size_t cut = maxBytes;
    // With maxBytes 4, "abcé" has 5 bytes and clean[4] is a continuation byte. The search stops at
    // 3, where 3 + 2 exceeds 4, so the cut moves to 3 and "abc" remains.
    std::size_t start = cut;
    while (start > 0 && (static_cast<unsigned char>(clean[start]) & 0xC0) == 0x80) --start;
    if (start + SequenceLength(static_cast<unsigned char>(clean[start])) > cut) cut = start;
    clean.resize(cut);
    return clean;
}
