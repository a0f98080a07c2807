#pragma once

// The outcome of one load or save: empty on success, otherwise the error text. The caller
// clears it before the call; texts longer than 255 characters are cut.

struct ResultText {
    char text[256] = {}; // NUL-terminated outcome text

    void Clear() { text[0] = '\0'; }
    bool Empty() const { return text[0] == '\0'; }
    const char* c_str() const { return text; }

    void Set(const char* value);
    void Append(const char* value);
    // Sets the text from a printf format.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
};
