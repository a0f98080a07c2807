#pragma once
// A USB device that was plugged in or out, as the system reports it, and the test that tells
// whether it is the device the program watches for.

#include <string>

struct UsbDeviceNotice {
    bool arrived = true;   // plugged in (true) or out (false)
    std::string vendorId;  // four hexadecimal digits, in any case
    std::string productId; // four hexadecimal digits, in any case
};

// True when both ids of the notice are four hexadecimal digits equal, in any case, to the
// wanted ids; an id of another length never matches.
bool UsbNoticeMatches(const UsbDeviceNotice& notice, const std::string& vendorId,
                      const std::string& productId);

// The four-digit id of a hexadecimal number as the kernel writes it in PRODUCT ("1a86/7523/254":
// no leading zeros); empty when the text is not 1 to 4 hexadecimal digits.
std::string FourDigitUsbId(const std::string& hex);
