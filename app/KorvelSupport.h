#pragma once
// Small helpers the main object's files share.

#include "model/ParamNames.h"

#include <cstring>
#include <string>

// True for an index of the parameter space, 0..958.
inline bool IsParamIndex(int param) {
    return param >= 0 && param < kParamCount;
}

// The text of a fixed field of `size` bytes, whether or not it holds a terminator.
inline std::string BoundedText(const char* text, size_t size) {
    return std::string(text, strnlen(text, size));
}
