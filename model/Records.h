#pragma once

// The byte records of the model. BankParams, ProgramParams, StepLanes, the chain records,
// MetaChainTable, the meta-chain names, SystemSettings and InstanceNames are stored byte for byte
// in file chunks and link transfers (little-endian), so their sizes are fixed.

#include <bit>
#include <cstdint>
#include <limits>

static_assert(std::numeric_limits<float>::is_iec559);
static_assert(std::endian::native == std::endian::little);

constexpr int kInstanceCount = 8;
constexpr int kProgramCount = 128;
constexpr int kChainCount = 16;
constexpr int kVariationCount = 3;
constexpr int kConditionCount = 2;
constexpr int kMetaChainCount = 16;
constexpr int kLaneCount = 6;
constexpr int kStepCount = 64;
constexpr int kNameSize = 48;         // program, chain and meta-chain names, NUL included
constexpr int kInstanceNameSize = 16; // instance names, NUL included

// Byte offsets of BankParams; the bytes from kBankModePart on change meaning by operation mode.
enum BankByte : int {
    kBankPatchVer = 0,
    kBankMidiInChannel = 1,
    kBankMidiOutChannel = 2,
    kBankMidiInPort = 3,
    kBankMidiOutPort = 4,
    kBankArpState = 5,
    kBankOperationMode = 6,
    kBankNumPrograms = 7, // program count - 8
    kBankCurrentProgram = 8,
    kBankSelectedLane = 9,
    kBankNumChains = 10,
    kBankCurrentChain = 11,
    kBankChainQuantize = 12,
    kBankChainVariation = 13,
    kBankSemitoneRange = 14,
    kBankFltProgChange = 15,
    kBankOutOfRangeKeys = 16,
    kBankOutputVeloMode = 17,
    kBankSendBankMsgFormat = 18,
    kBankChainRestartOnSwitch = 19,
    kBankMidiThruMode = 20,
    kBankLatch = 21,
    kBankInputRangeLow = 22,
    kBankInputRangeHigh = 23,
    kBankOutputWrapLow = 24,
    kBankOutputWrapHigh = 25,
    kBankInputQuantize = 26,
    kBankMasterTranspSemi = 27,
    kBankPageScroll = 28,
    kBankRestartOn = 29,
    kBankPatternPage = 30,
    kBankInputWrapLow = 31,
    kBankInputWrapHigh = 32,
    kBankLatchMode = 33,
    kBankFltPBend = 34,
    kBankFltMWheel = 35,
    kBankFltATouch = 36,
    kBankFltOtherCC = 37,
    kBankFltSustain = 38,
    kBankFltSustainPolarity = 39,
    kBankUnnamed40 = 40,
    kBankInQuantTolerance = 41,
    kBankSendAllNotesOff = 42,
    kBankSampleAccurate = 43,
    kBankClockOffset = 44,
    kBankModePart = 46,
    // mode 3 (drum sequencer)
    kBankDrumLaneSelected = 46,
    kBankDrumVeloAmpValue = 47,
    kBankDrumVeloAmpBase = 48,
    kBankDrumLaneSolo = 49,
    kBankDrumActive = 50, // six bytes, lanes 1..6
    kBankDrumRoll = 56,   // six bytes, lanes 1..6
    // mode 4 (guitar strum)
    kBankGtrVeloAmpValue = 46,
    kBankGtrVeloAmpBase = 47,
    kBankPalmMuteNote = 48,
    kBankPalmMuteChannel = 49,
    kBankChuckStrumMode = 50,
    kBankChuckStrumValue = 51,
    kBankSize = 62,
};

// Byte offsets of ProgramParams; the bytes from kProgModePart on change meaning by operation mode.
enum ProgramByte : int {
    kProgPatchVerProg = 0,
    kProgSteps = 1,
    kProgGate = 2,
    kProgSync = 3,
    kProgMissingKeySubst = 4,
    kProgOrderAlgorithm = 5,
    kProgFixedKey = 6,
    kProgMasterTranspOct = 7,
    kProgSwing = 8,
    kProgForceScaleKey = 9,
    kProgForceScaleScale = 10,
    kProgForceScaleMode = 11,
    kProgPolyOctave = 12,
    kProgPolyKeySel = 13,
    kProgMissingKeyTranspose = 14,
    kProgScaleStepMode = 15,
    kProgGateLaneMode = 16,
    kProgRandomVelocity = 17,
    kProgRandomGate = 18,
    kProgRandomStart = 19,
    kProgModePart = 23,
    // mode 2
    kProgFixedInputKey = 23, // five bytes
    // mode 3: nine bytes per drum lane n (0..5) from kProgDrumLane + 10 n
    kProgDrumLane = 31,
    kProgDrumLaneStride = 10,
    kProgDrumNote = 0, // five note bytes
    kProgDrumTriggerChance = 5,
    kProgDrumRandomVelocity = 6,
    kProgDrumRandomStart = 7,
    kProgDrumDynamicsOn = 8,
    // mode 4
    kProgGtrChordVoicing = 23,
    kProgStrummingSpeed = 28,
    kProgStrumSpeedRand = 29,
    kProgVelocitySpread = 30,
    kProgVeloSpreadRand = 31,
    kProgStringsHitRand = 32,
    kProgGuitarCapo = 33,
    kProgOneStringPoly = 34,
    kProgramSize = 91,
};

// The bank parameter block of an instance ("bnkp").
struct BankParams {
    int8_t bytes[kBankSize] = {}; // byte n is the row with bank storage and offset n
};
static_assert(sizeof(BankParams) == 62);

// The parameter record of one program ("prgp").
struct ProgramParams {
    int8_t bytes[kProgramSize] = {}; // byte n is the program row with offset n
};
static_assert(sizeof(ProgramParams) == 91);

// The six step lanes of one program ("stp0".."stp5"); lane L step S is byte 64 L + S.
struct StepLanes {
    int8_t lane[kLaneCount][kStepCount] = {}; // encoding follows the lane row's kind
};
static_assert(sizeof(StepLanes) == 384);

// One condition of a chain variation. Records start cleared; a fresh chain gets its -1 values
// when it is initialised.
struct ChainCondition {
    int8_t input = 0;   // -1 no condition, 0..14 as list 50 after its "---"
    int8_t op = 0;      // 0..5 as list 51
    int8_t valueLo = 0; // values, -1 none; their meaning follows the input
    int8_t valueMid = 0;
    int8_t valueHi = 0;
};
static_assert(sizeof(ChainCondition) == 5);

// One of the three conditional variations of a chain.
struct ChainVariation {
    int8_t sendPatchNum = 0; // -1 none
    int8_t sendBankNum = 0;  // -1 none
    int8_t sendVolume = 0;   // -1 none
    int8_t nextChain = 0;    // as ChainRecord::nextChain
    int8_t programs[8] = {}; // program sequence, -1 none
    ChainCondition conditions[kConditionCount] = {};
};
static_assert(sizeof(ChainVariation) == 22);

// One chain.
struct ChainRecord {
    int8_t sendPatchNum = 0;   // -1 none (index 21)
    int8_t sendBankNum = 0;    // -1 none (index 22)
    int8_t sendVolume = 0;     // -1 none (index 23)
    int8_t nextChain = 0;      // -1 "---", 0 caller, 1 caller - 1, 2 caller + 1, 3..18 chains 1..16
    int8_t programs[8] = {};   // program sequence, -1 none (indices 31..38)
    char name[kNameSize] = {}; // NUL-terminated, at most 47 characters
    ChainVariation variations[kVariationCount] = {};
};
static_assert(sizeof(ChainRecord) == 126);

// The 16 meta-chains ("mcha").
struct MetaChainTable {
    int8_t entries[kMetaChainCount][kInstanceCount] = {}; // -1 none, 0..15 chain, -2 - p program p
    int8_t count = 8;                                     // "Num. meta-chains", 1..16 (index 184)
    int8_t current = -1;                                  // "Cur_MetaChain", -1 none or 0..15 (index 185)
    int8_t refLoopBeats = 0;                              // "RefLoop_Beats", 4..64 (index 186)
};
static_assert(sizeof(MetaChainTable) == 131);

// The 16 meta-chain names ("mchn").
struct MetaChainNames {
    char names[kMetaChainCount][kNameSize] = {}; // NUL-terminated, at most 47 characters
};
static_assert(sizeof(MetaChainNames) == 768);

// Eight instance names ("insn").
struct InstanceNames {
    char names[kInstanceCount][kInstanceNameSize] = {}; // at most 15 characters and a NUL
};
static_assert(sizeof(InstanceNames) == 128);

constexpr int kSystemSettingCount = 23;
constexpr int kUnitSettingCount = 51;

// The system settings ("gsys"): element i is index 700 + i; int32, element 4 "Tempo" a float.
struct SystemSettings {
    uint32_t element[kSystemSettingCount] = {}; // raw 32-bit words; use the accessors below
};
static_assert(sizeof(SystemSettings) == 92);

// The unit's hardware settings: element i is index 800 + i; int32, or a float for float kinds.
struct UnitSettings {
    uint32_t element[kUnitSettingCount] = {}; // raw 32-bit words; use the accessors below
};
static_assert(sizeof(UnitSettings) == 204);

inline int32_t WordAsInt(uint32_t word) {
    return std::bit_cast<int32_t>(word);
}
inline float WordAsFloat(uint32_t word) {
    return std::bit_cast<float>(word);
}
inline uint32_t IntAsWord(int32_t value) {
    return std::bit_cast<uint32_t>(value);
}
inline uint32_t FloatAsWord(float value) {
    return std::bit_cast<uint32_t>(value);
}

// What an edit command copied ("clipboard image", sent to the unit byte for byte).
struct EditClipboard {
    int8_t kind = 0;  // 0 nothing, 1 page, 2 program, 3 chain, 4 variation, 5 meta-chain, 6 bank, 7 step,
                      // 8 drum notes
    int8_t valid = 0; // 1 once anything has been copied
    int8_t sourceInstance = 0; // source instance number
    int8_t metaChain = 0;
    int8_t chain = 0;
    int8_t variation = 0; // -1 the chain's own settings
    int8_t program = 0;
    int8_t page = 0;
    int8_t step = 0;
    int8_t drumLane = 0; // -1 all lanes
};
static_assert(sizeof(EditClipboard) == 10);

// A note of the held-note list and of the engine's key lists.
struct NoteEvent {
    int8_t inputKey = 0; // key that produced the note; -1 for a preview note
    int8_t key = 0;      // note number
    int8_t velocity = 0;
    int8_t channel = 0;  // 0..15
    float duration = 0;  // time left, in samples
    int32_t elapsed = 0; // time already played
    int32_t state = 0;   // 0 free or released, 1 new, 2 sounding, 3 stopped
    uint8_t mark = 0;    // set while the note's key is still held
};

constexpr int kHeldNoteCount = 24;
constexpr int kKeyListCount = 5;

// One key list of the engine.
struct KeyList {
    NoteEvent notes[kHeldNoteCount] = {};
    int8_t count = 0;
};

// A recognised chord.
struct ChordRecord {
    int8_t index = -1; // chord type, -1 none
    int8_t root = -1;  // root pitch class, -1 none
    char name[32] = "-";
};

struct InstanceModel;

// The engine's key processor; here only storage.
struct KeyProcessor {
    KeyList lists[kKeyListCount] = {}; // lists[1]: the input keys the engine keeps held
    ChordRecord chords[2] = {};
    InstanceModel* owner = nullptr; // back pointer to the instance
};
