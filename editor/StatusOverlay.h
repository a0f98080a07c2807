#pragma once
// The main object's one status text, shown over the automation list or the matrix editor as a
// message or a progress bar, with the time it has left.

#include <cstdint>
#include <limits>

struct StatusOverlay {
    static constexpr int32_t kNoTimeout = std::numeric_limits<int32_t>::max();
    static constexpr int kTextSize = 256; // 255 characters and the NUL

    char text[kTextSize] = {};      // the text shown
    int32_t timeoutMs = kNoTimeout; // time left before it clears; kNoTimeout stays
    int32_t progress = 0;           // percent of a progress bar
    int32_t dialogAction = 0;       // purpose of an overlay dialog; stays 0, none is shown

    // A message; the text is cut to 255 characters.
    void SetMessage(const char* message, int32_t timeout);
    // A progress bar; an empty text keeps the text shown.
    void SetProgress(int percent, const char* message, int32_t timeout);
    // Counts a timed status down by elapsedMs; true when its time ran out now.
    bool CountDown(int32_t elapsedMs);
};
