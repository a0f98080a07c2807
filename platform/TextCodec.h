#pragma once
// The program's texts are single-byte Windows-1252; toolkits speak UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

// Each byte as its Windows-1252 character in UTF-8; the five unassigned bytes become U+FFFD.
std::string Cp1252ToUtf8(std::string_view text);

// UTF-8 back to Windows-1252, at most maxBytes bytes. Characters the code page lacks and broken
// sequences become '?'.
std::string Utf8ToCp1252(std::string_view text, size_t maxBytes = std::string::npos);
