/*
 * Reads and writes zero-terminated text held in a HeapBuf. Both writers size the buffer first and
 * compare its used size with what they asked for, because HeapBuf_Resize leaves the buffer as it
 * was when memory runs out; then they write the bytes and the terminator.
 */
#include "framework/HeapString.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

const char* String_Get(const HeapString& string) {
    if (string.buffer.used <= 0 || string.buffer.data == nullptr) return "";
    return static_cast<const char*>(string.buffer.data);
}

void String_SetAt(HeapString& string, int position, const char* text, int length) {
    HeapBuf& buffer = string.buffer;
    if (position < 0) return;
    if (length <= 0 || text == nullptr) {
        if (position == 0 && buffer.used > 1) {
            static_cast<char*>(buffer.data)[0] = '\0';
            HeapBuf_Resize(buffer, 1);
        }
        return;
    }
    // Keeps position + length + 1 within an int; the subtraction cannot overflow because position
    // is not negative.
    if (length > INT_MAX - 1 - position) return;
    const int oldEnd = buffer.used > 0 ? buffer.used - 1 : 0; // index of the old terminator
    // A text that lies in the buffer would move with a reallocation: copy it first.
    const char* begin = static_cast<const char*>(buffer.data);
    std::string own;
    if (begin != nullptr && text >= begin && text < begin + buffer.allocated) {
        own.assign(text, size_t(length));
        text = own.data();
    }
    const int size = position + length + 1;
    char* data = static_cast<char*>(HeapBuf_Resize(buffer, size));
    if (buffer.used != size) return;
    // With "ab" held, oldEnd is 2; writing at 5 clears bytes 2 to 4. The old terminator is among
    // them.
    if (position > oldEnd) std::memset(data + oldEnd, 0, size_t(position - oldEnd));
    std::memcpy(data + position, text, size_t(length));
    data[position + length] = '\0';
}

void String_SetFormatted(HeapString& string, int maximum, const char* format, ...) {
    HeapBuf& buffer = string.buffer;
    maximum = std::clamp(maximum, 0, INT_MAX - 1);
    char* data = static_cast<char*>(HeapBuf_Resize(buffer, maximum + 1));
    if (buffer.used != maximum + 1) return;
    va_list arguments;
    va_start(arguments, format);
    int result = std::vsnprintf(data, size_t(maximum) + 1, format, arguments);
    va_end(arguments);
    // vsnprintf returns the length of the uncut text: 25 characters with a maximum of 10 give 10.
    int length = result < 0 ? 0 : std::min(result, maximum);
    data[length] = '\0';
    HeapBuf_Resize(buffer, length + 1);
}
