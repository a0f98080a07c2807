#pragma once

// Line helpers shared by the two ini readers of the program: the settings file and the skin
// files. Both read "key=value" lines with the same rules; only what they do with the value
// differs.

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// The longest line the readers look at; the rest of a longer line is skipped, never read as a
// line of its own.
inline constexpr std::size_t kMaxIniLine = 8192;

// Reads the next line of the file into line, without its line feed; at most maxLength bytes
// are kept. Returns false at the end of the file when nothing was left to read.
bool ReadIniLine(std::FILE* file, std::string& line, std::size_t maxLength = kMaxIniLine);

// The line without its final blanks (space, tab and carriage return, so that files saved with
// CR LF line ends read the same).
std::string_view TrimLineEnd(std::string_view line);

struct IniKeyLine {
    std::string_view key;   // text before the first "=", without final blanks; never empty
    std::string_view value; // text after the first "=", without leading blanks; may be empty
};

// Splits a key line. Lines of 8 characters or fewer after TrimLineEnd, lines without "=" or
// with "=" first, and lines with an empty key give nothing.
std::optional<IniKeyLine> SplitKeyLine(std::string_view line);

// The text without control characters (below 0x20 and 0x7F), cut to at most maxBytes without
// splitting a UTF-8 sequence. Texts read from files, and texts written back to them, go through
// here, so a name can never carry a line break into the settings file.
std::string CleanText(std::string_view text, std::size_t maxBytes);
