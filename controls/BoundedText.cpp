/*
 * Bounds both the scan and the copy: the limit is tested before the character is read, so an
 * unterminated text is not read beyond it.
 */
#include "controls/BoundedText.h"

#include <cstring>

size_t BoundedLength(const char* text, size_t limit) {
    size_t length = 0;
    while (length < limit && text[length] != '\0') ++length;
    return length;
}

size_t CopyBounded(char* field, size_t size, const char* text) {
    if (size == 0) return 0;
    const size_t length = text != nullptr ? BoundedLength(text, size - 1) : 0;
    if (length > 0) std::memcpy(field, text, length);
    field[length] = '\0';
    return length;
}
