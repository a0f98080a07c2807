/*
 * Works out message box answers and link checks without any toolkit.
 */
#include "platform/PlatformDialogs.h"

#include <strings.h>

int MessageBoxCloseAnswer(int type) {
    switch (type & kMessageBoxButtons) {
    case kMessageBoxOkCancel:
    case kMessageBoxYesNoCancel: return kAnswerCancel;
    case kMessageBoxYesNo: return kAnswerNo;
    default: return kAnswerOk;
    }
}

bool IsOpenableLink(const std::string& link) {
    if (link.empty()) return false;
    // The bytes are read as unsigned because accented letters could otherwise be negative and
    // count as control characters.
    for (unsigned char c : link)
        if (c < 0x20 || c == 0x7F) return false;
    // Local paths return before the blank test, so they may contain spaces.
    if (link[0] == '/') return true;
    const bool web =
        strncasecmp(link.c_str(), "https://", 8) == 0 || strncasecmp(link.c_str(), "http://", 7) == 0;
    return web && link.find(' ') == std::string::npos;
}
