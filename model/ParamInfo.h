#pragma once

// The definition of one parameter index and the value lists it may name.

#include <cstdint>

// Where a parameter's value lives.
enum ParamStorage_t : uint8_t {
    kStoreInstance = 0,   // a byte of the instance outside its bank (page lock, pattern shift)
    kStoreProgram = 1,    // a ProgramParams byte of a given program
    kStoreBank = 2,       // a BankParams byte
    kStoreSetting = 3,    // a 32-bit SystemSettings or UnitSettings element
    kStoreChain = 4,      // an element of a chain, its variation or the meta-chain table
    kStoreBankMarked = 5, // a BankParams byte shown with a storage mark of its own
    kStoreGui = 6,        // a GUI settings integer
    kStoreControlMap = 7, // controller-map row, no storage
};

// How a value is held.
enum ParamKind_t : int32_t {
    kKindNone = 0,     // no value
    kKindByte = 1,     // plain value in a signed byte
    kKindBitSet = 2,   // one bit per value, bit = value - min
    kKindStepByte = 3, // value in bits 0..2, velocity in bits 3..7
    kKindInt = 4,      // 32-bit integer setting
    kKindFactor = 5,   // byte shown as a factor (v / 64, above 64 v / 63.5)
    kKindFloat6 = 6,   // 32-bit float settings; the four kinds differ in text width
    kKindFloat7 = 7,
    kKindFloat8 = 8,
    kKindFloat9 = 9,
};

inline bool IsFloatKind(int32_t kind) {
    return kind >= kKindFloat6 && kind <= kKindFloat9;
}

// Special value lists (negative ids); positive ids 1..59 are text lists.
enum SpecialList_t : int16_t {
    kListNoteName = -1,      // note name
    kListDrumKey = -2,       // "-", k1..k5, then notes from 6
    kListNoteOrNone = -3,    // "---", then notes from 1
    kListNoteOrNone4 = -4,   // the same texts
    kListPitchClass = -11,   // "---", then C..B
    kListChordType = -21,    // "---", then the 32 chord types
    kListSimpleChord = -22,  // "---", then the 24 simple chords
    kListProgramCount = -90, // v + 8
    kListSkinName = -99,     // name of a skin
};

constexpr int kValueListCount = 59;   // ids 1..59
constexpr int kValueListEntries = 32; // entries per list
constexpr int kValueTextMax = 31;     // characters of one entry

// One row of the parameter table (60 bytes with natural alignment).
struct ParamInfo_t {
    int16_t min = 0;          // lowest value
    int16_t max = 0;          // highest value; min = max = 0 has no value
    int16_t step = 1;         // increment carried in the table (not used by the model operations)
    int16_t def = 0;          // value set by initialisation
    int8_t neutral = 0;       // value shown in the neutral style; -127 or outside the range: never
    uint8_t storage = 0;      // ParamStorage_t
    int16_t offset = 0;       // byte position inside the storage of that class
    char name[32] = {};       // display name, empty for an index without definition
    int16_t valueList = 0;    // above 0: text list id; 0: number; below 0: SpecialList_t
    int32_t kind = kKindByte; // ParamKind_t
    char unit[8] = {};        // unit suffix
};
static_assert(sizeof(ParamInfo_t) == 60);

// Entry `entry` of text list `list` (1..59); "" for an empty entry or one beyond the list.
const char* ValueListText(int list, int entry);
