#pragma once
// Texts the controls keep in fixed fields. Names from files and from the unit need not be
// terminated within their record, so every copy is bounded by the field.

#include <cstddef>

// The length of text, counting at most limit characters.
size_t BoundedLength(const char* text, size_t limit);
// Copies at most size - 1 characters of text (none for a null text) into the field of size
// characters and terminates it; the length copied.
size_t CopyBounded(char* field, size_t size, const char* text);
