#pragma once
// A stand-in for the model behind parameter controls: one value per parameter, a range and a
// default, a text per value, and a log of every callback the controls make.

#include "controls/IKorvDragBox.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

struct ParamRecorder {
    std::map<int, int> values;      // parameter -> value; missing ones read as 0
    int range = 128;                // the number of values every parameter has
    int defaultValue = 0;           // the value shown in the default style
    std::string text = "%d";        // printf format of the display text, given the value
    std::vector<std::string> calls; // "set p i v", "left p", "right p", in order
    std::vector<IRECT> clickRects;  // the rectangle of each left or right click

    DragBoxCallbacks Callbacks() {
        return {
            .setParam =
                [this](int p, int i, int v) {
                    calls.push_back("set " + std::to_string(p) + " " + std::to_string(i) + " " +
                                    std::to_string(v));
                    values[p] = v;
                },
            .getParam =
                [this](int p, int, bool* isDefault, int* valueCount) {
                    const int v = values[p];
                    if (isDefault) *isDefault = v == defaultValue;
                    if (valueCount) *valueCount = range;
                    return v;
                },
            .paramText = [this](int p, int,
                                char* out) { std::snprintf(out, kParamTextSize, text.c_str(), values[p]); },
            .leftClick =
                [this](IRECT* r, int p) {
                    calls.push_back("left " + std::to_string(p));
                    clickRects.push_back(*r);
                },
            .rightClick =
                [this](IRECT* r, int p) {
                    calls.push_back("right " + std::to_string(p));
                    clickRects.push_back(*r);
                },
        };
    }
    // The calls made since the last Take, and forgets them.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(calls);
        clickRects.clear();
        return out;
    }
};

using Calls = std::vector<std::string>;
