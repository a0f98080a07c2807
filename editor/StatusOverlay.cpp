/*
 * Keeps one status text and its remaining time; each setter replaces the time, and CountDown
 * reports the expiry but leaves the text in place.
 */
#include "editor/StatusOverlay.h"

#include <cstring>

void StatusOverlay::SetMessage(const char* message, int32_t timeout) {
    // A null message counts as empty. At length 255, message[255] is the NUL or the first byte
    // dropped, so the loop below may read it.
    size_t length = message ? strnlen(message, kTextSize - 1) : 0;
    // A cut never splits a character.
    if (length == kTextSize - 1)
        while (length > 0 && (uint8_t(message[length]) & 0xC0) == 0x80) --length;
    std::memcpy(text, message ? message : "", length);
    text[length] = '\0';
    timeoutMs = timeout;
}

void StatusOverlay::SetProgress(int percent, const char* message, int32_t timeout) {
    if (message && message[0] != '\0')
        SetMessage(message, timeout);
    else
        timeoutMs = timeout;
    progress = percent;
}

bool StatusOverlay::CountDown(int32_t elapsedMs) {
    if (timeoutMs == kNoTimeout) return false;
    timeoutMs -= elapsedMs;
    if (timeoutMs > 0) return false;
    // Stops the count so one expiry is reported once: with 100 left, two calls of 60 give 40, then
    // -20 and true.
    timeoutMs = kNoTimeout;
    return true;
}
