#pragma once
// The framework's text: a zero-terminated string in a HeapBuf of granularity 128. Its used
// size counts the terminator; a used size of 0 is an unset string, which reads as "".

#include "framework/HeapBuf.h"

struct HeapString {
    HeapString() = default;
    ~HeapString() { HeapBuf_Free(buffer); }
    HeapString(const HeapString&) = delete;
    HeapString& operator=(const HeapString&) = delete;

    HeapBuf buffer{nullptr, 0, 0, 128}; // the text and its terminator
};

// The text, or "" for an unset string.
const char* String_Get(const HeapString& string);

// Writes `length` bytes of text at `position` and terminates them; the string then ends there.
// A gap between the old end and `position` is filled with zero bytes. A length of 0 or less
// empties a string that holds text when position is 0 and does nothing otherwise; a negative
// position does nothing. The text may point into the string itself.
void String_SetAt(HeapString& string, int position, const char* text, int length);

// Sets the string from a printf format, cut to its first `maximum` characters; an output
// error gives an empty string. Nothing changes when memory runs out.
void String_SetFormatted(HeapString& string, int maximum, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
