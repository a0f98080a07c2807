/*
 * Appends status texts and progress bars to one list and refresh calls to another, which the
 * queries search by exact match.
 */
#include "tests/support/StatusRecorder.h"

#include <algorithm>

void StatusRecorder::ShowStatus(const char* text, int timeoutMs) {
    entries_.push_back({text, -1, timeoutMs});
}

void StatusRecorder::ShowProgress(const char* text, int percent, int timeoutMs) {
    entries_.push_back({text, percent, timeoutMs});
}

int StatusRecorder::Count(const std::string& text) const {
    return int(
        std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.text == text; }));
}

// The whole recorded string has to match, arguments included: ShowPlayState(1, true) is found only
// as "ShowPlayState(1,1)".
bool StatusRecorder::Called(const std::string& call) const {
    return std::find(calls_.begin(), calls_.end(), call) != calls_.end();
}

void StatusRecorder::Call(const char* name, int a, int b) {
    std::string text = name;
    if (a != kNoArgument) text.append("(").append(std::to_string(a));
    if (b != kNoArgument) text.append(",").append(std::to_string(b));
    if (a != kNoArgument) text += ")";
    calls_.push_back(text);
}
