/*
 * Supplies the fixed device messages that output type changes take their defaults from, and fits
 * captions into the item's 20-byte field without splitting a UTF-8 character.
 */
#include "model/AutomationItem.h"

namespace {

// The row order follows output types 8 to 10, so type 9 reads row 1.
constexpr SysExDeviceTemplate kTemplates[kSysExTemplateCount] = {
    {"DW8000",
     8,
     5,
     15,
     6,
     63,
     "Cutoff DW-8000",
     {0xF0, 0x42, 0x30, 0x03, 0x41, 0x00, 0x00, 0xF7, 0x00, 0x00}},
    {"MKS80U",
     10,
     7,
     24,
     8,
     100,
     "Cutoff MKS80, upper",
     {0xF0, 0x41, 0x36, 0x00, 0x20, 0x20, 0x01, 0x00, 0x00, 0xF7}},
    {"MKS80L",
     10,
     7,
     24,
     8,
     100,
     "Cutoff MKS80, lower",
     {0xF0, 0x41, 0x36, 0x00, 0x20, 0x20, 0x02, 0x00, 0x00, 0xF7}},
};

// True for a byte that continues a UTF-8 character.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

const SysExDeviceTemplate* GetSysExTemplate(int row) {
    return row >= 0 && row < kSysExTemplateCount ? &kTemplates[row] : nullptr;
}

int SetItemCaption(AutomationItem& item, const char* text) {
    int length = 0;
    while (length < kAutomationCaptionSize && text[length] != '\0') ++length;
    // A continuation byte just past the limit means a character was cut. With 19 ASCII letters and
    // a two-byte character, the length drops from 20 to 19.
    if (length == kAutomationCaptionSize && IsContinuationByte(text[length])) {
        while (length > 0 && IsContinuationByte(text[length])) --length;
    }
    std::memset(item.caption, 0, sizeof(item.caption));
    std::memcpy(item.caption, text, static_cast<size_t>(length));
    return length;
}
