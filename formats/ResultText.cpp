/*
 * Writes outcome texts with bounded prints; Set and Format replace the text, Append extends it.
 */
#include "formats/ResultText.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

void ResultText::Set(const char* value) {
    std::snprintf(text, sizeof text, "%s", value);
}

void ResultText::Append(const char* value) {
    const size_t used = std::strlen(text);
    // With 250 characters used, 6 bytes remain: five more characters and the NUL.
    std::snprintf(text + used, sizeof text - used, "%s", value);
}

void ResultText::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
}
