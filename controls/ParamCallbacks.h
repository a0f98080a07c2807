#pragma once
// The callback roles through which the parameter controls reach the model. The editor builder
// gives each control its callbacks; an instance of -1 means the current instance.

#include "framework/ControlTypes.h"

#include <functional>

// Characters a ParamTextFunc may write, the terminating zero included.
inline constexpr int kParamTextSize = 256;

// Stores a value (the model clamps it).
using SetParamFunc = std::function<void(int param, int instance, int value)>;
// Reads a value; fills isDefault with whether it equals the parameter's default and range with
// the number of values of the parameter, each when given.
using GetParamFunc = std::function<int(int param, int instance, bool* isDefault, int* range)>;
// Writes the display text of the current value into text (kParamTextSize characters).
using ParamTextFunc = std::function<void(int param, int instance, char* text)>;
// A left press and every drag step of a parameter control.
using LeftClickFunc = std::function<void(IRECT* rect, int param)>;
// A right press of a parameter control.
using RightClickFunc = std::function<void(IRECT* rect, int param)>;
