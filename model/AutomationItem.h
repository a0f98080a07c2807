#pragma once

// The automation records. AutomationItem and AutomationOutput are stored byte for byte in the
// automation chunk and sent byte for byte over the link (little-endian, packed), so their layouts
// are fixed; the cell editor reaches item bytes by offset.

#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr int kAutomationItemMax = 128;   // item records
constexpr int kAutomationItemLimit = 127; // items the commands may hold
constexpr int kAutomationOutputMax = 128; // output records
constexpr int kAutomationCaptionSize = 20;
constexpr int kAutomationMessageSize = 14;  // SysEx body bytes between F0 and F7
constexpr int kAutomationInputHeads = 128;  // one input list per controller number
constexpr int kMetaChainInputHeads = 17;    // meta-chain lists: 0 any, n meta-chain n
constexpr int kAutomationOutputHeads = 129; // one per output number, the last for negative ones

// Input type (item byte 3).
enum AutomationInputType : int8_t {
    kAutoInCC = 0,
    kAutoInCCW = 1, // 14-bit controller pair
    kAutoInRPN = 2,
    kAutoInRPNW = 3,
    kAutoInNRPN = 4,
    kAutoInNRPNW = 5,
    kAutoInMChain = 6, // selection of a meta-chain
};

// Output type (item byte 6).
enum AutomationOutputType : int8_t {
    kAutoOutNone = -2,
    kAutoOutPar = -1, // a parameter of the arpeggiator
    kAutoOutCC = 0,
    kAutoOutCCW = 1,
    kAutoOutRPN = 2,
    kAutoOutRPNW = 3,
    kAutoOutNRPN = 4,
    kAutoOutNRPNW = 5,
    kAutoOutBankProgram = 6, // bank select and program change
    kAutoOutSysEx = 7,       // a message of the item's own
    kAutoOutTemplate = 8,    // 8..10: the device templates
    kAutoOutLastTemplate = 10,
};

// Mode (item byte 7).
enum AutomationMode : int8_t {
    kAutoModeNorm = 0, // the input value is passed on
    kAutoModeDec1 = 1, // each event lowers the value by one
    kAutoModeInc1 = 2, // each event raises it by one
    kAutoModeTogl = 3, // each event toggles between minimum and maximum
};

// Byte offsets of AutomationItem.
enum AutomationItemByte : int {
    kItemUsed = 0,
    kItemInPort = 1,
    kItemInChannel = 2,
    kItemInType = 3,
    kItemInNumber = 4,
    kItemInLsb = 5,
    kItemOutType = 6,
    kItemMode = 7,
    kItemInMin = 8,
    kItemInMax = 9,
    kItemParameter = 10, // int16 for "PAR"; else output number (10) and output LSB (11)
    kItemOutNumber = 10,
    kItemOutLsb = 11,
    kItemOutPort = 12,    // "PAR": the instance
    kItemOutChannel = 13, // "SysEx": the message length; "PAR": the last stepped value
    kItemMessage = 14,
    kItemOutMin = 28,
    kItemOutMax = 29,
    kItemReserved = 30,
    kItemCurrent = 31,
    kItemNext = 32,
    kItemCaption = 34,
    kItemSize = 54,
};

// SysEx message placeholders.
constexpr uint8_t kSysExValueHigh = 255; // "vH"
constexpr uint8_t kSysExValueLow = 254;  // "vL"
constexpr uint8_t kSysExChecksum = 253;  // "cS"

// One automation item: an input event tied to an output.
struct AutomationItem {
    uint8_t used = 0;      // 1 while the record holds an item
    int8_t inPort = 0;     // -1 any, 0..5
    int8_t inChannel = 0;  // -1 all, 0..15
    int8_t inType = 0;     // AutomationInputType
    int8_t inNumber = 0;   // controller or number MSB; meta-chain 0..16 for "MChain"; input list key
    uint8_t inLsb = 0;     // LSB controller or number LSB, 255 none
    int8_t outType = 0;    // AutomationOutputType
    int8_t mode = 0;       // AutomationMode
    int8_t inMin = 0;      // lowest input value passed
    int8_t inMax = 0;      // highest input value passed
    int8_t outNumber = 0;  // controller, number MSB, bank MSB; low byte of the "PAR" parameter
    uint8_t outLsb = 0;    // LSB controller, number LSB, bank LSB, 255 none; high byte of the parameter
    int8_t outPort = 0;    // output port 0..11; "PAR": instance -2 all, -1 current, 0..7
    int8_t outChannel = 0; // channel 0..15; "SysEx": length 6..16; "PAR": last "Cur" value
    uint8_t message[kAutomationMessageSize] = {}; // "SysEx" body, 253..255 placeholders
    int8_t outMin = 0;                            // lowest output value; "PAR" parameter minimum; "vLo"
    int8_t outMax = 0;                         // highest output value; "PAR" parameter maximum; "vHi" / "PRG"
    uint8_t reserved = 255;                    // 255 after a reset
    uint8_t current = 255;                     // current output value
    int16_t next = -1;                         // next record of the same input list, -1 end
    char caption[kAutomationCaptionSize] = {}; // not terminated at 20 characters
};
static_assert(sizeof(AutomationItem) == kItemSize);
static_assert(offsetof(AutomationItem, outType) == kItemOutType);
static_assert(offsetof(AutomationItem, outNumber) == kItemOutNumber);
static_assert(offsetof(AutomationItem, outChannel) == kItemOutChannel);
static_assert(offsetof(AutomationItem, message) == kItemMessage);
static_assert(offsetof(AutomationItem, outMin) == kItemOutMin);
static_assert(offsetof(AutomationItem, current) == kItemCurrent);
static_assert(offsetof(AutomationItem, next) == kItemNext);
static_assert(offsetof(AutomationItem, caption) == kItemCaption);

// The record shared by the items that send the same MIDI message on the same port and channel.
struct AutomationOutput {
    int8_t users = 0;   // items using the record; <= 0 free
    int8_t port = 0;    // the items' byte 12
    int8_t channel = 0; // the items' byte 13
    int8_t type = 0;    // the items' byte 6
    int8_t number = 0;  // the items' byte 10; key of the record's list
    uint8_t lsb = 0;    // the items' byte 11
    int8_t value = 0;   // current value of the output
    int8_t second = 0;  // low value byte of a meta-chain item, else 0
    int16_t next = 0;   // next record of the same list, -1 end
};
static_assert(sizeof(AutomationOutput) == 10);
static_assert(offsetof(AutomationOutput, next) == 8);

// A parameter message of an outside synthesizer (output types 8..10).
struct SysExDeviceTemplate {
    char name[8];
    uint8_t length;         // message length
    uint8_t numberPosition; // position of the parameter number in the message
    uint8_t number;         // parameter number
    uint8_t valuePosition;  // position of the value in the message
    uint8_t maxValue;
    char caption[kAutomationCaptionSize];
    uint8_t message[10];
};
static_assert(sizeof(SysExDeviceTemplate) == 43);

constexpr int kSysExTemplateCount = 3;
// Template row 0..2; nullptr outside.
const SysExDeviceTemplate* GetSysExTemplate(int row);

// Types that have a shared output record: 0..6 and the templates 8..10.
inline bool IsMidiOutputType(int type) {
    return (type >= kAutoOutCC && type <= kAutoOutBankProgram) ||
           (type >= kAutoOutTemplate && type <= kAutoOutLastTemplate);
}

// Byte access by offset; offsets outside the record read 0 and write nothing.
inline int8_t GetItemByte(const AutomationItem& item, int offset) {
    int8_t value = 0;
    if (offset >= 0 && offset < kItemSize)
        std::memcpy(&value, reinterpret_cast<const char*>(&item) + offset, 1);
    return value;
}
inline void SetItemByte(AutomationItem& item, int offset, int value) {
    const auto byte = static_cast<uint8_t>(value);
    if (offset >= 0 && offset < kItemSize) std::memcpy(reinterpret_cast<char*>(&item) + offset, &byte, 1);
}
inline int16_t GetItemWord(const AutomationItem& item, int offset) {
    int16_t value = 0;
    if (offset >= 0 && offset + 1 < kItemSize)
        std::memcpy(&value, reinterpret_cast<const char*>(&item) + offset, 2);
    return value;
}
inline void SetItemWord(AutomationItem& item, int offset, int value) {
    const auto word = static_cast<int16_t>(value);
    if (offset >= 0 && offset + 1 < kItemSize) std::memcpy(reinterpret_cast<char*>(&item) + offset, &word, 2);
}

// The "PAR" parameter index (bytes 10..11).
inline int ItemParameter(const AutomationItem& item) {
    return GetItemWord(item, kItemParameter);
}
inline void SetItemParameter(AutomationItem& item, int index) {
    SetItemWord(item, kItemParameter, index);
}

// Copies a caption: at most 20 bytes, the rest of the field zeroed. A multi-byte UTF-8 character
// that does not fit whole is left out. Returns the bytes stored.
int SetItemCaption(AutomationItem& item, const char* text);
