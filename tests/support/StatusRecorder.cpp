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
