/*
 * Compares the ids of a reported USB device with the wanted ones and brings short ids to four
 * digits first; a malformed id matches nothing, not even its equal.
 */
#include "platform/UsbDeviceNotice.h"

#include <cctype>

namespace {

bool IsFourHexDigits(const std::string& id) {
    if (id.size() != 4) return false;
    for (unsigned char c : id)
        if (!std::isxdigit(c)) return false;
    return true;
}

bool SameId(const std::string& a, const std::string& b) {
    if (!IsFourHexDigits(a) || !IsFourHexDigits(b)) return false;
    for (size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

bool UsbNoticeMatches(const UsbDeviceNotice& notice, const std::string& vendorId,
                      const std::string& productId) {
    return SameId(notice.vendorId, vendorId) && SameId(notice.productId, productId);
}

std::string FourDigitUsbId(const std::string& hex) {
    if (hex.empty() || hex.size() > 4) return {};
    for (unsigned char c : hex)
        if (!std::isxdigit(c)) return {};
    // Zeros go in front, so "e8d" becomes "0e8d" and passes the length test in SameId.
    return std::string(4 - hex.size(), '0') + hex;
}
