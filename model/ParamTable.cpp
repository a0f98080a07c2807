// The parameter table, built once from compact descriptors.
//
// Sections:
//   1. Descriptors: one per record byte (bank, program), then the other rows by index
//   2. Building: the static table 0..958 and the rows chosen by mode and state
//   3. Look-ups

#include "model/ParamTable.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "model/GlobalState.h"

namespace {

// ---------------------------------------------------------------------------------------------
// 1. Descriptors

constexpr int16_t kSameAsDefault = 1000; // neutral value: the row default

// One row as written in the descriptor lists; storage and offset come from where it is placed.
struct RowDesc {
    // Lists below use designated initializers, which C++ requires in declaration order, so moving
    // a field here breaks them. Rows placed by their position in an array or by arithmetic leave
    // index at -1; kDrumLaneProgramRows uses it for a byte within a block instead.
    int16_t index = -1; // parameter index; -1 for a record byte that no parameter reaches
    // A borrowed pointer. MakeRow copies the text, so it may point into a local buffer as long as
    // the row is made before that buffer goes away.
    const char* name = "";
    int16_t min = 0;
    int16_t max = 0;
    int16_t def = 0;
    // The marker 1000 lies outside the int8_t range of ParamInfo_t::neutral, so it cannot be
    // mistaken for a real neutral value. MakeRow replaces it with def.
    int16_t neutral = kSameAsDefault;
    int16_t list = 0;
    int32_t kind = kKindByte;
    const char* unit = "";
    int16_t step = 1;
    // Read by BankRow, which turns it into kStoreBankMarked. The byte offset is the same with or
    // without it.
    bool marked = false; // bank byte with a storage mark of its own (class 5)
};

// BankParams bytes 0..45, in byte order.
constexpr RowDesc kBankRows[] = {
    {.index = 0, .name = "PatchVer", .max = 127, .def = 22},
    {.index = 1, .name = "MIDI In Channel", .min = -1, .max = 15, .def = -1, .list = 1},
    {.index = 2, .name = "MIDI Out Channel", .max = 15, .list = 16},
    {.index = 3, .name = "MIDI In Port", .max = 5, .list = 32},
    {.index = 4, .name = "MIDI Out Port", .max = 13, .list = 33},
    {.index = 5, .name = "ARP State", .max = 7, .def = 1, .list = 28},
    {.index = 6, .name = "Operation Mode", .min = 1, .max = 4, .def = 1, .list = 47},
    {.index = 7, .name = "Num. programs", .max = 120, .def = 120, .list = kListProgramCount},
    {.index = 8, .name = "Current program", .max = 127},
    {.index = 9, .name = "Selected lane", .max = 5, .def = 3, .list = 39},
    {.index = 10, .name = "Num. chains", .min = 1, .max = 16, .def = 8},
    {.index = 11, .name = "Current chain", .min = -1, .max = 15, .def = -1, .list = 21},
    {.index = 12, .name = "Chain quantize", .max = 12, .def = 6, .list = 4},
    {.index = 13, .name = "Chain variation", .min = -1, .max = 2, .def = -1, .list = 21},
    {.index = 14, .name = "Semitone range", .max = 3, .list = 6},
    {.index = 15, .name = "Flt: Prog. chnage msg", .max = 2, .list = 7},
    {.index = 16, .name = "Out of range keys", .max = 2, .list = 22},
    {.index = 17, .name = "Output velo mode", .max = 2, .list = 23},
    {.index = 18, .name = "Send bank msg format", .max = 2, .list = 24},
    {.index = 19, .name = "Chain restart on sw.", .max = 1, .list = 2},
    {.index = 20, .name = "MIDI Thru Mode", .max = 2, .list = 52},
    {.index = 43, .name = "Latch", .max = 3, .list = 53},
    {.index = 45, .name = "Input range (low)", .max = 127, .list = kListNoteName, .marked = true},
    {.index = 46, .name = "Input range (high)", .max = 127, .def = 127, .list = kListNoteName},
    {.index = 47, .name = "Output rng wrap (low)", .max = 127, .list = kListNoteName, .marked = true},
    {.index = 48, .name = "Output rng wrap (high)", .max = 127, .def = 127, .list = kListNoteName},
    {.index = 52, .name = "Input quantize", .max = 11, .def = 1, .list = 4},
    {.index = 53, .name = "Master transp. semi", .min = -12, .max = 12, .list = 12},
    {.index = 54, .name = "Page scroll", .max = 1, .list = 2},
    {.index = 56, .name = "Restart On", .max = 3, .list = 13},
    {.index = 61, .name = "Pattern page", .max = 3, .list = 16, .marked = true},
    {.index = 63, .name = "Input rng wrap (low)", .max = 127, .list = kListNoteName, .marked = true},
    {.index = 64, .name = "Input rng wrap (high)", .max = 127, .def = 127, .list = kListNoteName},
    {.index = 73, .name = "Latch mode", .max = 1, .list = 44},
    {.index = 74, .name = "Flt: PBend msg", .max = 1, .def = 1, .list = 30},
    {.index = 75, .name = "Flt: MWheel msg", .max = 1, .def = 1, .list = 30},
    {.index = 76, .name = "Flt: ATouch msg", .max = 1, .def = 1, .list = 30},
    {.index = 77, .name = "Flt: Other CC msg", .max = 1, .list = 30},
    {.index = 78, .name = "Flt: Sustain msg", .max = 3, .def = 2, .list = 40},
    {.index = 79, .name = "Flt: Sustain polarity", .max = 1, .list = 43},
    {.index = 80, .min = -7, .max = 7},
    {.index = 81, .name = "In quant. tolerance", .max = 10, .list = 59},
    {.index = 82, .name = "Send All Notes Off", .max = 1, .list = 2},
    {.index = 83, .name = "Sample-accurate timing", .max = 1, .def = 1, .list = 2},
    {.index = 84, .name = "Clock offset, ms", .min = -128, .max = 127},
    {}, // 45 reserved
};
// The position in the list is the byte offset: "Latch" is the 22nd row, so parameter 43 lives in
// bank byte 21. The assert checks the row count but not the order, so swapping two rows would
// compile and silently exchange their bytes.
static_assert(std::size(kBankRows) == kBankModePart);

// BankParams bytes 46..49 in mode 3; bytes 50..61 are the per-lane "Active" and "Roll" rows.
constexpr RowDesc kDrumBankRows[] = {
    {.index = 86, .name = "Drum lane (selected)", .max = 5, .neutral = -1, .list = 5},
    {.index = 87, .name = "Velo amp: value", .max = 127, .def = 64, .kind = kKindFactor},
    {.index = 88, .name = "Velo amp: base velocity", .max = 127, .def = 64},
    {.index = 91, .name = "Drum lane solo", .max = 1, .list = 2},
};
// One descriptor for the six lanes. PlaceDrumRows supplies the parameter index, the "DrumN: "
// prefix and the bank byte, which is why no index is given here.
constexpr RowDesc kDrumActive = {.name = "Active", .max = 1, .def = 1, .list = 2};
// The range starts at -1, which is also the default and, with no neutral given, the neutral value.
constexpr RowDesc kDrumRoll = {.name = "Roll", .min = -1, .max = 3, .def = -1, .list = 49};

// BankParams bytes 46..51 in mode 4.
constexpr RowDesc kGuitarBankRows[] = {
    {.index = 99, .name = "Velo amp: value", .max = 127, .def = 64, .kind = kKindFactor},
    {.index = 100, .name = "Velo amp: base velocity", .max = 127, .def = 64},
    {.index = 87, .name = "Palm mute: note", .max = 127, .list = kListNoteOrNone},
    {.index = 88, .name = "Palm mute: channel", .max = 16, .list = 21},
    {.index = 89, .name = "Chuck strum mode", .max = 4, .list = 58},
    {.index = 90, .name = "Chuck strum: none", .list = 58}, // replaced by the row of byte 50
};

// ProgramParams bytes 0..22, in byte order.
constexpr RowDesc kProgramRows[] = {
    {.index = 39, .name = "PatchVerProg", .max = 127, .def = 22},
    {.index = 40, .name = "Steps", .max = 64, .def = 16},
    {.index = 41, .name = "Gate", .min = 1, .max = 125, .def = 90, .neutral = -127, .unit = "%"},
    {.index = 42, .name = "Sync", .max = 16, .def = 5, .neutral = -127, .list = 8},
    {.index = 44, .name = "Missing key subst.", .max = 4, .list = 9},
    {.index = 49, .name = "Order algorithm", .max = 9, .list = 10},
    {.index = 50, .name = "Fixed key", .max = 127, .def = 57, .list = kListNoteName},
    {.index = 51, .name = "Master transp. oct.", .min = -3, .max = 3, .list = 11},
    {.index = 55, .name = "Swing", .min = -50, .max = 50, .unit = "%"},
    {.index = 57, .name = "Force scale: key", .max = 13, .list = 14},
    {.index = 58, .name = "Force scale: scale", .max = 14, .list = 15},
    {.index = 59, .name = "Force scale: mode", .max = 1, .list = 25},
    {.index = 65, .name = "Polyphonic octave", .max = 1, .list = 2},
    {.index = 66, .name = "Polyphonic key sel.", .max = 1, .list = 2},
    {.index = 67, .name = "Missing key transpose", .max = 2, .list = 26},
    {.index = 68, .name = "ScaleStep mode", .max = 1, .list = 27},
    {.index = 69, .name = "Gate lane mode", .max = 2},
    {.index = 70, .name = "Randomize velocity", .max = 100, .unit = "%"},
    {.index = 71, .name = "Randomize gate/step", .max = 100, .unit = "%"},
    {.index = 72, .name = "Randomize start time", .max = 100, .unit = "%"},
    {},
    {},
    {},
};
// Position is again the byte: "Gate lane mode" is the 17th row, so it describes byte 16. The three
// empty rows at the end keep the list as long as the part of the record that does not depend on
// the mode; BuildTables skips them.
static_assert(std::size(kProgramRows) == kProgModePart);

// The bytes of the "Page lock" and "Pattern shift" instance fields (storage class 0).
constexpr RowDesc kInstanceRows[] = {
    {.index = 60, .name = "Page lock", .max = 1, .list = 2},
    {.index = 62, .name = "Pattern shift", .min = -8, .max = 8},
};

// ProgramParams bytes 23..27 in mode 2.
constexpr int16_t kFixedKeyDefaults[5] = {49, 51, 53, 56, 58};

// The nine program bytes of a drum lane from byte 31 + 10 n: five notes, then these four; here
// `index` is the byte within the lane's block (the parameter is one more than that after the
// lane's first index, since "Active" lies between).
constexpr RowDesc kDrumLaneProgramRows[] = {
    {.index = 5, .name = "Trigger chance", .max = 100, .def = 100, .unit = "%"},
    {.index = 6, .name = "Randomize velocity", .max = 100, .unit = "%"},
    {.index = 7, .name = "Randomize start", .max = 100, .unit = "%"},
    {.index = 8, .name = "Dynamics On", .max = 1, .def = 1, .list = 2, .step = 0},
};
// Indexed by lane, then by note within the lane. An entry becomes both the default and the neutral
// value of its row: [2][3] makes 60 the default of "Drum3: Note4".
constexpr int16_t kDrumNoteDefaults[6][5] = {{42, 41, 0, 0, 0},    {44, 46, 45, 43, 0},
                                             {48, 52, 50, 60, 62}, {55, 63, 58, 57, 65},
                                             {49, 51, 53, 54, 56}, {66, 67, 68, 69, 70}};

// ProgramParams bytes 23..34 in mode 4 (index -1: no parameter).
constexpr RowDesc kGuitarProgramRows[] = {
    {.index = 86, .name = "Gtr chord voicing", .max = 4, .def = 1, .neutral = -1, .list = 56},
    {},
    {},
    {},
    {},
    {.index = 93, .name = "Strumming speed", .min = -5, .max = 5},
    {.index = 94, .name = "Strum. speed rand.", .max = 100, .unit = "%"},
    {.index = 95, .name = "Velocity spread", .max = 10, .def = 2, .step = 2},
    {.index = 96, .name = "Velo spread rand.", .max = 100, .unit = "%"},
    {.index = 97, .name = "Strings hit rand.", .max = 100, .unit = "%"},
    {.index = 98, .name = "Guitar capo", .max = 12},
    {.index = 91, .name = "OneString poly", .max = 1, .list = 2},
};

// Chain and variation rows 21..24, 31..38 (class 4, offset = chain byte).
constexpr RowDesc kChainRows[] = {
    {.index = 21, .name = "SendPatchNum", .min = -1, .max = 127, .def = -1, .list = 3},
    {.index = 22, .name = "SendBankNum", .min = -1, .max = 127, .def = -1, .list = 3},
    {.index = 23, .name = "SendVolume", .min = -1, .max = 127, .def = -1, .list = 3},
    {.index = 24, .name = "Next chain", .min = -1, .max = 18, .def = -1, .list = 31},
};
// Shared by the eight "ChainProg_" rows. PlaceChainRows adds the name and the chain byte.
constexpr RowDesc kChainProgRow = {.min = -1, .max = 127, .def = -1, .list = 17};

// Meta-chain rows.
constexpr RowDesc kMetaEntryRow = {.min = -128, .max = 15, .def = -1};
// These go into the static table by index. For 185 the context look-up returns
// kCurrentMetaChainRow instead, so a change to its range or list belongs in both descriptors.
constexpr RowDesc kMetaRows[] = {
    {.index = 184, .name = "Num. meta-chains", .min = 1, .max = 16, .def = 8},
    {.index = 185, .name = "Cur_MetaChain", .min = -1, .max = 15, .def = -1, .list = 21},
    {.index = 186, .name = "RefLoop_Beats", .min = 4, .max = 64, .def = 16},
};
// Same index and range as "Cur_MetaChain" above but with another name. GetParamDefInMode hands it
// out after fitting max to the current number of meta-chains.
constexpr RowDesc kCurrentMetaChainRow = {
    .index = 185, .name = "Current meta-chain", .min = -1, .max = 15, .def = -1, .list = 21};

// Entry i names parameter 576 + i. The loop in PlaceChainRows runs over exactly seven names, so a
// longer or shorter list needs that loop changed too.
constexpr const char* kControlMapNames[] = {
    "CtrlModWheel_VST3",  "CtrlSustain_VST3",       "CtrlAllNotesOff_VST3", "CtrlAfterTouch_VST3",
    "CtrlPitchBend_VST3", "CtrlProgramChange_VST3", "CtrlPolyPressure_VST3"};

// Condition rows of condition 1 (680..684); condition 2 (685..689) repeats them with "2".
constexpr RowDesc kConditionRows[] = {
    {.name = "chainVar: input", .min = -1, .max = 14, .def = -1, .list = 50},
    {.name = "chainVar: operator", .max = 5, .neutral = -1, .list = 51},
    {.name = "chainVar: valueLo", .min = -1, .max = -1, .def = -1, .list = 3},
    {.name = "chainVar: valueMid", .min = -1, .max = -1, .def = -1, .list = 3},
    {.name = "chainVar: valueHi", .min = -1, .max = -1, .def = -1, .list = 3},
};

// Condition value rows by condition input + 1 (class 4).
constexpr RowDesc kConditionValueRows[] = {
    {.name = "chainVar: no param", .min = -1, .max = -1, .def = -1, .list = 3},
    {.name = "chainVar: input key", .min = -1, .max = 127, .def = -1, .list = kListNoteOrNone4},
    {.name = "chainVar: input note", .min = -1, .max = 11, .def = -1, .list = kListPitchClass},
    {.name = "chainVar: root note", .min = -1, .max = 11, .def = -1, .list = kListPitchClass},
    {.name = "chainVar: chord type", .min = -1, .max = 31, .def = -1, .list = kListChordType},
    {.name = "chainVar: simple chord", .min = -1, .max = 23, .def = -1, .list = kListSimpleChord},
    {.name = "chainVar: num. keys", .min = -1, .max = 5, .def = -1, .list = 3},
    {.name = "chainVar: k1", .min = -1, .max = 127, .def = -1, .list = kListNoteOrNone4},
    {.name = "chainVar: k2", .min = -1, .max = 127, .def = -1, .list = kListNoteOrNone4},
    {.name = "chainVar: k3", .min = -1, .max = 127, .def = -1, .list = kListNoteOrNone4},
    {.name = "chainVar: k1 note", .min = -1, .max = 11, .def = -1, .list = kListPitchClass},
    {.name = "chainVar: k2 note", .min = -1, .max = 11, .def = -1, .list = kListPitchClass},
    {.name = "chainVar: k3 note", .min = -1, .max = 11, .def = -1, .list = kListPitchClass},
    {.name = "chainVar: lowest velo", .min = -1, .max = 127, .def = -1, .list = 3, .step = 64},
    {.name = "chainVar: hightst velo", .min = -1, .max = 127, .def = -1, .list = 3, .step = 64},
    {.name = "chainVar: aftertouch", .min = -1, .max = 127, .def = -1, .list = 3, .step = 64},
};
// Sixteen rows cover inputs -1 to 14, the same span as "chainVar: input" in kConditionRows. A new
// input needs a row here and a higher max there; without the row, ConditionValueRow falls back to
// "no param".
constexpr int kConditionValueRowCount = static_cast<int>(std::size(kConditionValueRows));

// Rows shared by settings that differ only by name: the clock outputs, and each kind of
// setting that more than one CV output has.
constexpr RowDesc Named(RowDesc row, const char* name) {
    // The descriptor came in by value, so the shared one keeps its empty name. Being constexpr,
    // the function can be used inside the constexpr lists below.
    row.name = name;
    return row;
}
// Used for twelve consecutive system settings, so a change here reaches the din, Dev and PC
// outputs alike.
constexpr RowDesc kClockSendRow = {.max = 2, .neutral = 0, .list = 36, .kind = kKindInt};
// Used for both cvA and cvC.
constexpr RowDesc kCvTypeRow = {.max = 2, .neutral = 0, .list = 35, .kind = kKindInt};
// The neutral value -1 lies outside 0..127, so no selectable key equals it.
constexpr RowDesc kZeroVoltKeyRow = {
    .max = 127, .def = 45, .neutral = -1, .list = kListNoteName, .kind = kKindInt};
// The limits are whole numbers even though the kind is a float one, because RowDesc stores min,
// max and def as int16_t. The same holds for the other float rows below.
constexpr RowDesc kPitchBendRangeRow = {
    .max = 15, .def = 2, .neutral = 0, .kind = kKindFloat8, .unit = "semi"};
// Neutral is -1, just below the range, so that a porta time of 0 ms stays distinct from it.
constexpr RowDesc kPortaRow = {.max = 999, .neutral = -1, .kind = kKindFloat9, .unit = "ms"};
constexpr RowDesc kGateOffRow = {.min = -11, .max = 11, .neutral = 0, .kind = kKindFloat7, .unit = "V"};
// Differs from kGateOffRow in its default alone: 5 V for gate on against 0 V for gate off.
constexpr RowDesc kGateOnRow = {
    .min = -11, .max = 11, .def = 5, .neutral = 0, .kind = kKindFloat7, .unit = "V"};
constexpr RowDesc kMinVoltRow = {.min = -10, .max = 10, .neutral = 0, .kind = kKindFloat7, .unit = "V"};
// Pairs with kMinVoltRow over the same -10..10 V range. With the defaults 0 and 5, an untouched
// pair spans 0 to 5 V.
constexpr RowDesc kMaxVoltRow = {
    .min = -10, .max = 10, .def = 5, .neutral = 0, .kind = kKindFloat7, .unit = "V"};
constexpr RowDesc kZeroShiftRow = {.min = -300, .max = 300, .neutral = 0, .kind = kKindFloat9, .unit = "mV"};
// The range is 80..120, so the neutral value 0 cannot be a gain that was set within the limits.
constexpr RowDesc kGainAdjustRow = {
    .min = 80, .max = 120, .def = 100, .neutral = 0, .kind = kKindFloat6, .unit = "%"};
constexpr RowDesc kTestVoltageRow = {.min = -11, .max = 11, .neutral = 0, .kind = kKindFloat7, .unit = "V"};

// System settings 700..722 (class 3), in element order.
constexpr RowDesc kSystemRows[] = {
    {.name = "Instance", .max = 7, .neutral = 0, .list = 16, .kind = kKindInt},
    {.name = "MaxInstances", .min = 1, .max = 8, .neutral = 0, .kind = kKindInt},
    {.name = "MaxPrograms", .min = 8, .max = 128, .def = 128, .neutral = 0, .kind = kKindInt},
    {.name = "SoloMode", .max = 1, .neutral = 0, .kind = kKindInt},
    {.name = "Tempo", .min = 30, .max = 300, .def = 130, .neutral = 0, .kind = kKindFloat6, .unit = "bpm"},
    {.name = "Clock source", .max = 16, .neutral = 0, .list = 29, .kind = kKindInt},
    Named(kClockSendRow, "Clock send: din.A"),
    Named(kClockSendRow, "Clock send: din.B"),
    Named(kClockSendRow, "Clock send: din.C"),
    Named(kClockSendRow, "Clock send: din.D"),
    Named(kClockSendRow, "Clock send: Dev.A"),
    Named(kClockSendRow, "Clock send: Dev.B"),
    Named(kClockSendRow, "Clock send: Dev.C"),
    Named(kClockSendRow, "Clock send: Dev.D"),
    Named(kClockSendRow, "Clock send: PC.A"),
    Named(kClockSendRow, "Clock send: PC.B"),
    Named(kClockSendRow, "Clock send: PC.C"),
    Named(kClockSendRow, "Clock send: PC.D"),
    {.name = "Auto load project", .max = 1, .neutral = 0, .list = 2, .kind = kKindInt},
    {.name = "clock follow speed",
     .min = 1,
     .max = 99,
     .def = 10,
     .neutral = 10,
     .kind = kKindInt,
     .unit = "%"},
    {.name = "clock shift", .min = -300, .max = 300, .neutral = 0, .kind = kKindInt, .unit = "ms"},
    {.name = "LoadedInstances", .max = 8, .def = 8, .neutral = 0, .kind = kKindInt},
    {.kind = kKindNone},
};
// The parameter number follows from the position: "Tempo" is the fifth row and so becomes 704. The
// last row has kind kKindNone, which keeps element 722 in the count while IsEmptyRow reports it as
// empty.
static_assert(std::size(kSystemRows) == kSystemSettingCount);

// Unit hardware settings 800..850 (class 3), in element order; neutral 0 unless given.
constexpr RowDesc kUnitRows[] = {
    {.name = "check value", .neutral = 0, .kind = kKindInt},
    {.name = "vbat version", .max = 1, .neutral = 0, .kind = kKindInt},
    {.name = "cv mode", .max = 1, .neutral = 0, .list = 38, .kind = kKindInt},
    Named(kCvTypeRow, "cvA type"),
    Named(kZeroVoltKeyRow, "cvA 0V key"),
    Named(kPitchBendRangeRow, "cvA PBend range"),
    {.kind = kKindNone},
    Named(kPortaRow, "cvA porta"),
    Named(kGateOffRow, "cvB gate V off"),
    Named(kGateOnRow, "cvB gate V on"),
    Named(kMinVoltRow, "cvC velo min. V"),
    Named(kMaxVoltRow, "cvC velo max. V"),
    {.name = "cvD type", .neutral = 0, .list = 37, .kind = kKindInt},
    Named(kMinVoltRow, "cvD clk min.V"),
    Named(kMaxVoltRow, "cvD clk max.V"),
    {.name = "cvD clk sync", .max = 8, .def = 8, .neutral = -127, .list = 45, .kind = kKindInt},
    {.kind = kKindNone},
    Named(kCvTypeRow, "cvC type"),
    Named(kZeroVoltKeyRow, "cvC 0V key"),
    Named(kPitchBendRangeRow, "cvC PBend range"),
    {.kind = kKindNone},
    Named(kPortaRow, "cvC porta"),
    Named(kGateOffRow, "cvD gate V off"),
    Named(kGateOnRow, "cvD gate V on"),
    {.kind = kKindNone},
    {.kind = kKindNone},
    {.kind = kKindNone},
    {.kind = kKindNone},
    Named(kZeroShiftRow, "cvA zero shift"),
    Named(kZeroShiftRow, "cvB zero shift"),
    Named(kZeroShiftRow, "cvC zero shift"),
    Named(kZeroShiftRow, "cvD zero shift"),
    Named(kGainAdjustRow, "cvA gain adj."),
    Named(kGainAdjustRow, "cvB gain adj."),
    Named(kGainAdjustRow, "cvC gain adj."),
    Named(kGainAdjustRow, "cvD gain adj."),
    Named(kTestVoltageRow, "cvA test V"),
    Named(kTestVoltageRow, "cvB test V"),
    Named(kTestVoltageRow, "cvC test V"),
    Named(kTestVoltageRow, "cvD test V"),
    {.name = "autoload last project", .max = 1, .neutral = 0, .list = 2, .kind = kKindInt},
    {.name = "enable USB 2 PC", .max = 1, .def = 1, .neutral = 0, .list = 2, .kind = kKindInt},
    {.kind = kKindNone},
    {.name = "octave numberinbg", .max = 2, .def = 2, .neutral = 0, .list = 42, .kind = kKindInt},
    {.kind = kKindNone},
    {.kind = kKindNone},
    Named(kZeroShiftRow, "0V offset"),
    Named(kGainAdjustRow, "Gain adjust"),
    {.name = "x-axis division", .min = 1, .max = 10, .neutral = 0, .kind = kKindInt, .unit = "ms"},
    {.name = "sync edge", .max = 2, .neutral = 0, .list = 46, .kind = kKindInt},
    {.name = "sync threshold", .min = -1, .max = 2, .def = 1, .neutral = 0, .kind = kKindFloat7, .unit = "V"},
};
// Rows of kind kKindNone hold the place of elements without a parameter. Removing one would shift
// the later settings down by one number, and the assert would then stop the build.
static_assert(std::size(kUnitRows) == kUnitSettingCount);

// Unit clock 901..906 (class 5, no storage in the model).
constexpr RowDesc kClockRows[] = {
    {.name = "RTC_Hour", .max = 23, .neutral = -1},
    {.name = "RTC_Min", .max = 59, .neutral = -1},
    {.name = "RTC_Sec", .max = 59, .neutral = -1},
    {.name = "RTC_Day", .min = 1, .max = 31, .def = 1, .neutral = -1},
    {.name = "RTC_Month", .min = 1, .max = 12, .def = 1, .neutral = -1},
    {.name = "RTC_Year", .max = 99, .def = 21, .neutral = -1},
};

// GUI rows 950..957 (class 6, offset = element).
constexpr RowDesc kGuiRows[] = {
    {.name = "reserved"},
    {.name = "GUI_Skin", .max = 1, .list = kListSkinName},
    {.name = "GUI_Scale", .min = -3, .max = 8, .def = -3, .list = 41},
    {.name = "Oct_numbering", .max = 2, .list = 42},
    {.name = "DummyAuduoOuts_VST2", .max = 1, .def = 1, .list = 45},
    {.name = "DummyAuduoOuts_VST3", .max = 1, .def = 1, .list = 45},
    {.name = "FixedKeyAlwaysPlay", .max = 1, .list = 2},
    {.name = "GUI_Scale_Percent", .min = 50, .max = 400, .def = 100, .kind = kKindInt},
};
// Parameter 958 has its own index but points at the bank byte of the pattern page.
// GetParamDefInMode also uses this row as the model for the pattern page parameter.
constexpr RowDesc kPageSelectedRow = {
    .index = 958, .name = "Page selected", .max = 3, .list = 16, .marked = true};

// Step lane rows (class 1, offset 0; neutral 0 unless given).
constexpr RowDesc kArpLaneRows[kLaneCount] = {
    {.name = "ScaleStep_", .min = -12, .max = 12, .neutral = 0},
    {.name = "Octave_", .min = -3, .max = 3, .neutral = 0, .kind = kKindBitSet},
    {.name = "KeySelect_", .min = -1, .max = 5, .def = 1, .neutral = 1, .list = 19, .kind = kKindBitSet},
    {.name = "StepType_", .max = 5, .def = 1, .neutral = 0, .list = 18},
    {.name = "GateStep_", .min = -47, .max = 80, .neutral = 0},
    {.name = "Velocity_", .max = 127, .def = 96, .neutral = 96},
};
// Stands in for the "GateStep_" row of kArpLaneRows when "Gate lane mode" is 1: the name stays the
// same while the range changes from -47..80 to 0..16.
constexpr RowDesc kGateStepRow = {.name = "GateStep_", .max = 16, .neutral = 0};
// Takes the place of lane 4 when "Gate lane mode" is 2. Default and neutral are both 100.
constexpr RowDesc kChanceRow = {.name = "Chance_", .max = 100, .def = 100, .neutral = 100, .unit = "%"};
// The six drum lanes differ by name alone, so PlaceLaneRows builds them from this one descriptor
// as "DrumLane1_" to "DrumLane6_".
constexpr RowDesc kDrumLaneRow = {.max = 7, .neutral = 0, .list = 48, .kind = kKindStepByte};
// The order is the lane number, as in kArpLaneRows. Lane 0 has a second form, oneStringPoly, made
// from this row in PlaceLaneRows.
constexpr RowDesc kGuitarLaneRows[kLaneCount] = {
    {.name = "OneString_", .min = -2, .max = 6, .neutral = 0, .list = 57},
    {.name = "StringsHit_", .min = -5, .max = 5, .neutral = 0, .list = 55},
    {.name = "StrumSpeed_", .min = -3, .max = 3, .neutral = 0},
    {.name = "StepType_", .min = -3, .max = 4, .neutral = 0, .list = 54},
    {.name = "VeloSpread_", .min = -5, .max = 5, .neutral = 0},
    {.name = "Velocity_", .max = 127, .def = 96, .neutral = 96},
};

// "Chuck strum value" rows by the value of "Chuck strum mode" (class 2, bank byte 51).
constexpr RowDesc kChuckRows[] = {
    {.index = 90, .name = "Chuck strum: none", .list = 58},
    {.index = 90, .name = "Chuck strum: channel", .max = 16, .list = 21},
    {.index = 90, .name = "Chuck strum: octave", .min = -3, .max = 3, .unit = "oct."},
    {.index = 90, .name = "Chuck strum: velocity", .max = 127, .def = 112},
    {.index = 90, .name = "Chuck strum: AGML2", .list = 58},
};
// Five rows match the 0..4 range of "Chuck strum mode". The count also bounds the look-up in
// GetParamDefInMode.
constexpr int kChuckRowCount = static_cast<int>(std::size(kChuckRows));

// ---------------------------------------------------------------------------------------------
// 2. Building

ParamInfo_t MakeRow(const RowDesc& desc, int storage, int offset, const char* name) {
    // The text comes from the name argument and desc.name is ignored, which lets one descriptor
    // serve a series of rows with numbered names.
    ParamInfo_t row;
    row.min = desc.min;
    row.max = desc.max;
    row.step = desc.step;
    row.def = desc.def;
    // The result must fit int8_t. "MaxPrograms" shows why this matters: its default 128 would wrap
    // to -128 if it were taken over as neutral, so that row states 0 explicitly.
    row.neutral = static_cast<int8_t>(desc.neutral == kSameAsDefault ? desc.def : desc.neutral);
    row.storage = static_cast<uint8_t>(storage);
    row.offset = static_cast<int16_t>(offset);
    // snprintf cuts a long name to the size of the field and still terminates it, so a longer name
    // in a list loses its end instead of overrunning the row.
    std::snprintf(row.name, sizeof row.name, "%s", name);
    row.valueList = desc.list;
    row.kind = desc.kind;
    // The "%s" format is needed here because several units are a bare "%", which would be a broken
    // conversion if it were passed as the format itself.
    std::snprintf(row.unit, sizeof row.unit, "%s", desc.unit);
    return row;
}

ParamInfo_t MakeRow(const RowDesc& desc, int storage, int offset) {
    return MakeRow(desc, storage, offset, desc.name);
}

ParamInfo_t BankRow(const RowDesc& desc, int byte) {
    // Bank rows that come from a descriptor list go through here so that the marked flag takes
    // effect. A direct MakeRow call with kStoreBank would ignore it.
    return MakeRow(desc, desc.marked ? kStoreBankMarked : kStoreBank, byte);
}

// Every row the look-ups can return.
struct Tables {
    // The braces value-initialize the array, so an index that no Place function fills holds the
    // same contents as kEmptyRow.
    std::array<ParamInfo_t, kParamCount> statics{};       // the rows of GetParamDefStatic
    // Slot 0 is parameter 86. These rows need a table of their own because the static table holds
    // the drum reading of the same indices.
    ParamInfo_t fixedKeys[5];                             // 86..90 in mode 2
    // Addressed by index - 86, like fixedKeys. The byte order of the descriptor lists differs from
    // this index order.
    ParamInfo_t guitar[15];                               // 86..100 in mode 4
    ParamInfo_t arpLanes[kLaneCount];                     // lane rows of modes 1 and 2
    ParamInfo_t drumLanes[kLaneCount];                    // mode 3
    ParamInfo_t guitarLanes[kLaneCount];                  // mode 4
    ParamInfo_t gateStep;                                 // lane 4 with "Gate lane mode" 1
    ParamInfo_t chance;                                   // lane 4 with "Gate lane mode" 2
    // A copy of guitarLanes[0] with the kind changed to kKindBitSet.
    ParamInfo_t oneStringPoly;                            // mode 4 lane 0 with "OneString poly" 1
    ParamInfo_t chuck[kChuckRowCount];                    // 90 in mode 4, by "Chuck strum mode"
    // Slot 0 belongs to input -1, no condition, and doubles as the fallback for an input outside
    // the table.
    ParamInfo_t conditionValues[kConditionValueRowCount]; // by condition input + 1
    ParamInfo_t currentMetaChain;                         // context row of 185
};

// Fills the static table itself: mode 3 reads its rows there, while modes 2 and 4 have separate
// arrays for indices from 86 up. GetParamDefStatic therefore describes these indices as drum
// parameters.
void PlaceDrumRows(Tables& t) {
    for (int byte = 0; byte < 4; ++byte) {
        const RowDesc& desc = kDrumBankRows[byte];
        // The index and the byte advance separately: "Drum lane solo" is parameter 91 but sits in
        // the fourth byte of the mode part, byte 49.
        t.statics[static_cast<size_t>(desc.index)] = BankRow(desc, kBankModePart + byte);
    }
    char name[32];
    for (int lane = 0; lane < kLaneCount; ++lane) {
        // A lane takes 13 indices and fills the first 11: notes at +0..+4, "Active" at +5, four
        // program values at +6..+9 and "Roll" at +10. Lane 0 uses 94..104 and lane 1 starts at
        // 107.
        const int base = 94 + 13 * lane;
        // Parameter numbers and program bytes advance by different strides, 13 against 10, so the
        // two bases must be computed separately.
        const int programBase = kProgDrumLane + kProgDrumLaneStride * lane;
        // Writes one row of the current lane. The name buffer is captured by reference and reused
        // from call to call, which works because MakeRow copies the text into the row.
        auto place = [&](int index, const RowDesc& desc, int storage, int offset) {
            std::snprintf(name, sizeof name, "Drum%d: %s", lane + 1, desc.name);
            t.statics[static_cast<size_t>(index)] = MakeRow(desc, storage, offset, name);
        };
        for (int note = 0; note < 5; ++note) {
            // Lives for one pass of the loop. The descriptor below points into it, so place has to
            // run before the pass ends.
            char noteName[8];
            std::snprintf(noteName, sizeof noteName, "Note%d", note + 1);
            const RowDesc desc = {
                .name = noteName, .max = 127, .def = kDrumNoteDefaults[lane][note], .list = kListDrumKey};
            place(base + note, desc, kStoreProgram, programBase + kProgDrumNote + note);
        }
        // "Active" and "Roll" belong to the bank, one byte per lane in two separate runs, whereas
        // the notes and the four values after them belong to the program.
        place(base + 5, kDrumActive, kStoreBank, kBankDrumActive + lane);
        // The extra 1 steps over "Active", which has a parameter number but no byte in the program
        // block. For the second lane, "Trigger chance" has byte index 5: parameter 107 + 1 + 5 =
        // 113, program byte 41 + 5 = 46.
        for (const RowDesc& desc : kDrumLaneProgramRows)
            place(base + 1 + desc.index, desc, kStoreProgram, programBase + desc.index);
        place(base + 10, kDrumRoll, kStoreBank, kBankDrumRoll + lane);
    }
}

// Bank and program rows of mode 4 are merged into one array ordered by parameter. In both lists
// the position gives the byte, and desc.index - 86 gives the slot.
void PlaceGuitarRows(Tables& t) {
    for (size_t i = 0; i < std::size(kGuitarBankRows); ++i) {
        const RowDesc& desc = kGuitarBankRows[i];
        // "Palm mute: note" is the third entry, so it gets bank byte 48 and, as parameter 87, slot
        // 1.
        t.guitar[desc.index - 86] = BankRow(desc, kBankModePart + static_cast<int>(i));
    }
    for (size_t i = 0; i < std::size(kGuitarProgramRows); ++i) {
        const RowDesc& desc = kGuitarProgramRows[i];
        // Reserved bytes have index -1 and would otherwise write to slot -87, in front of the
        // array. Their entries still count in i, which is what puts "Strumming speed", sixth in
        // the list, at program byte 28.
        if (desc.index >= 0)
            t.guitar[desc.index - 86] = MakeRow(desc, kStoreProgram, kProgModePart + static_cast<int>(i));
    }
    char name[32];
    for (int k = 0; k < 5; ++k) {
        std::snprintf(name, sizeof name, "Fixed input key %d", k + 1);
        // With no neutral given, a fixed key's default is its neutral value too: 49 for the first
        // key and 58 for the fifth.
        const RowDesc desc = {.max = 127, .def = kFixedKeyDefaults[k], .list = kListNoteOrNone};
        t.fixedKeys[k] = MakeRow(desc, kStoreProgram, kProgFixedInputKey + k, name);
    }
}

void PlaceSettingRows(Tables& t) {
    // Settings are addressed by parameter number: the offset is 0 for the whole class, so it does
    // not tell one setting from another. The same applies to the unit settings in the next loop.
    for (int i = 0; i < kSystemSettingCount; ++i)
        t.statics[static_cast<size_t>(kFirstSystemParam + i)] = MakeRow(kSystemRows[i], kStoreSetting, 0);
    for (int i = 0; i < kUnitSettingCount; ++i)
        t.statics[static_cast<size_t>(kFirstUnitParam + i)] = MakeRow(kUnitRows[i], kStoreSetting, 0);
    // The clock rows carry the storage class of marked bank bytes with offset 0 although the model
    // has no storage for them, so class and offset alone do not reveal that they have no byte.
    for (size_t i = 0; i < std::size(kClockRows); ++i)
        t.statics[901 + i] = MakeRow(kClockRows[i], kStoreBankMarked, 0);
    // The reserved row 950 has no element of its own, so elements are counted from 951: "GUI_Skin"
    // gets offset 0 and "GUI_Scale" offset 1. The test on i keeps row 950 from receiving offset
    // -1.
    for (size_t i = 0; i < std::size(kGuiRows); ++i)
        t.statics[950 + i] = MakeRow(kGuiRows[i], kStoreGui, i == 0 ? 0 : static_cast<int>(i) - 1);
    t.statics[958] = BankRow(kPageSelectedRow, kBankPatternPage);
}

// Covers chains, meta-chains, the control map and variation conditions. Rows with a real chain
// byte get it as offset; the others get 0 and are told apart by their index.
void PlaceChainRows(Tables& t) {
    for (int i = 0; i < 4; ++i)
        t.statics[static_cast<size_t>(21 + i)] = MakeRow(kChainRows[i], kStoreChain, i);
    char name[32];
    // The chain's program bytes follow its four send and next bytes, so "ChainProg_01" is
    // parameter 31 at chain byte 4 and "ChainProg_08" is parameter 38 at byte 11.
    for (int i = 0; i < 8; ++i) {
        std::snprintf(name, sizeof name, "ChainProg_%02d", i + 1);
        t.statics[static_cast<size_t>(31 + i)] = MakeRow(kChainProgRow, kStoreChain, 4 + i, name);
        // Overwrites the name just used. The ChainProg row already has its own copy, so the order
        // of these statements matters.
        std::snprintf(name, sizeof name, "MetaChain_i%d", i + 1);
        t.statics[static_cast<size_t>(174 + i)] = MakeRow(kMetaEntryRow, kStoreChain, 0, name);
    }
    for (const RowDesc& desc : kMetaRows)
        t.statics[static_cast<size_t>(desc.index)] = MakeRow(desc, kStoreBank, 0);
    for (int i = 0; i < 7; ++i) {
        // The default stays 0 while neutral is -1, so a control mapped to 0 differs from the
        // neutral value.
        const RowDesc desc = {.max = 127, .neutral = -1};
        t.statics[static_cast<size_t>(576 + i)] = MakeRow(desc, kStoreControlMap, 0, kControlMapNames[i]);
    }
    for (int k = 0; k < kConditionCount; ++k) {
        // Five fields per condition, in the order input, operator, low, mid and high value. With k
        // = 1 and f = 2 the row is 680 + 5 + 2 = 687, named "chainVar: valueLo 2".
        for (int f = 0; f < 5; ++f) {
            std::snprintf(name, sizeof name, "%s %d", kConditionRows[f].name, k + 1);
            t.statics[static_cast<size_t>(kFirstConditionParam + 5 * k + f)] =
                MakeRow(kConditionRows[f], kStoreChain, 0, name);
        }
    }
    // These names carry no condition number, since both conditions and their three value fields
    // share the same rows.
    for (int i = 0; i < kConditionValueRowCount; ++i)
        t.conditionValues[i] = MakeRow(kConditionValueRows[i], kStoreChain, 0);
    t.currentMetaChain = MakeRow(kCurrentMetaChainRow, kStoreBank, 0);
}

// Lane rows describe a whole lane, not a single step: they have offset 0 and a name ending in an
// underscore, and the steps of a lane share one row.
void PlaceLaneRows(Tables& t) {
    char name[32];
    for (int lane = 0; lane < kLaneCount; ++lane) {
        t.arpLanes[lane] = MakeRow(kArpLaneRows[lane], kStoreProgram, 0);
        std::snprintf(name, sizeof name, "DrumLane%d_", lane + 1);
        t.drumLanes[lane] = MakeRow(kDrumLaneRow, kStoreProgram, 0, name);
        t.guitarLanes[lane] = MakeRow(kGuitarLaneRows[lane], kStoreProgram, 0);
    }
    // Gives the static look-up something to return without a mode: the arpeggiator row of the lane
    // that the index falls in. It reads arpLanes, so the loop above must have finished first.
    for (int index = kFirstLaneParam; index <= kLastLaneParam; ++index)
        t.statics[static_cast<size_t>(index)] = t.arpLanes[LaneOfParam(index)];
    t.gateStep = MakeRow(kGateStepRow, kStoreProgram, 0);
    t.chance = MakeRow(kChanceRow, kStoreProgram, 0);
    // Must come after guitarLanes is filled. Copying keeps the name, range and list in step with
    // the "OneString_" descriptor, leaving the kind as the one difference.
    t.oneStringPoly = t.guitarLanes[0];
    t.oneStringPoly.kind = kKindBitSet;
}

// Returns by value a table that is then kept unchanged. The loops over record bytes use the loop
// counter as the storage offset and the descriptor's index as the place in the table.
Tables BuildTables() {
    Tables t;
    for (int byte = 0; byte < kBankModePart; ++byte) {
        const RowDesc& desc = kBankRows[byte];
        // A reserved byte has index -1, which as a size_t would be far past the end of the array.
        if (desc.index >= 0) t.statics[static_cast<size_t>(desc.index)] = BankRow(desc, byte);
    }
    for (int byte = 0; byte < kProgModePart; ++byte) {
        const RowDesc& desc = kProgramRows[byte];
        if (desc.index >= 0) t.statics[static_cast<size_t>(desc.index)] = MakeRow(desc, kStoreProgram, byte);
    }
    // The offset is the position in kInstanceRows: "Page lock" gets 0 and "Pattern shift" gets 1.
    // Changing their order changes which instance field they reach.
    for (int i = 0; i < 2; ++i)
        t.statics[static_cast<size_t>(kInstanceRows[i].index)] = MakeRow(kInstanceRows[i], kStoreInstance, i);
    PlaceDrumRows(t);
    PlaceGuitarRows(t);
    PlaceChainRows(t);
    PlaceLaneRows(t);
    PlaceSettingRows(t);
    // The five variants share one bank byte. They differ in how its value is limited and shown, so
    // the stored number is read against whichever row the current chuck mode picks.
    for (int i = 0; i < kChuckRowCount; ++i)
        t.chuck[i] = MakeRow(kChuckRows[i], kStoreBank, kBankChuckStrumValue);
    return t;
}

// Built on the first call rather than at program start, so a look-up made while other static
// objects are being constructed still finds a full table. C++ makes this initialization happen
// once even with several threads, and the const result can then be read without locking.
const Tables& TheTables() {
    static const Tables tables = BuildTables();
    return tables;
}

// Shared result for an index or mode without a parameter.
const ParamInfo_t kEmptyRow{};

} // namespace

// ---------------------------------------------------------------------------------------------
// 3. Look-ups

const ParamInfo_t& EmptyParamRow() {
    return kEmptyRow;
}

// Both tests are needed. A placeholder setting is known by its kind, while an unfilled index has
// no name and a 0..0 range. Parameter 80 has no name either, but its -7..7 range makes it count as
// a real row.
bool IsEmptyRow(const ParamInfo_t& row) {
    return row.kind == kKindNone || (row.name[0] == '\0' && row.min == 0 && row.max == 0);
}

// Takes no account of mode or state: lanes show their arpeggiator form, indices from 86 up their
// drum form, and limits that depend on a count keep their widest value. The reference stays valid
// after the call, since the table is not rebuilt.
const ParamInfo_t& GetParamDefStatic(int index) {
    if (index < 0 || index >= kParamCount) return kEmptyRow;
    return TheTables().statics[static_cast<size_t>(index)];
}

namespace {
// The "ScaleStep_" range set by the instance's own "Semitone range".
void ApplySemitoneRange(ParamInfo_t& row, int semitoneRange) {
    // Indexed by the "Semitone range" byte, so the order must follow that parameter's values: 0
    // gives -12..12 and 3 gives 0..7. The row default 0 lies inside all four ranges.
    static constexpr int16_t kRanges[4][2] = {{-12, 12}, {0, 12}, {-7, 7}, {0, 7}};
    // A byte outside 0..3 selects the first range, which is also what kArpLaneRows declares.
    const int r = semitoneRange >= 0 && semitoneRange < 4 ? semitoneRange : 0;
    row.min = kRanges[r][0];
    row.max = kRanges[r][1];
}

// A count byte turned into the max of a computed row: count - 1, within -1..limit - 1.
int16_t CountToMax(int count, int limit) {
    // With a limit of 16, a count of 8 gives 7, a count of 20 is cut to 16 and gives 15, and a
    // count of 0 gives -1. For rows whose min is -1, that last result leaves "none" as the one
    // possible value.
    const int clamped = count < 0 ? 0 : (count > limit ? limit : count);
    return static_cast<int16_t>(clamped - 1);
}

// The input byte of condition k of a variation; -1 (no condition) when there is no variation.
int ConditionInput(const ChainVariation* variation, int k) {
    // k is not checked here; the callers derive it from an index inside the condition range.
    return variation ? variation->conditions[k].input : -1;
}

// Input -1 maps to slot 0 and input 3 to slot 4, "chainVar: chord type". A stored input beyond the
// table also gives slot 0, so a damaged byte cannot index past the end.
const ParamInfo_t& ConditionValueRow(int input) {
    const int row = input + 1;
    return TheTables().conditionValues[row >= 0 && row < kConditionValueRowCount ? row : 0];
}

// Expects an index between kFirstProgramParam and kLastProgramParam, as GetParamDefInMode ensures.
// Parameters below kFirstModeParam are the same in the four modes; above that the same number
// means something different in each.
ParamInfo_t ProgramRowByMode(int mode, int index) {
    const Tables& t = TheTables();
    switch (mode) {
    case kModeArpeggiator:
        // The static table has rows past this point, but they are drum parameters. The limit keeps
        // them from appearing in arpeggiator mode.
        return index <= kParamClockOffset ? t.statics[static_cast<size_t>(index)] : kEmptyRow;
    case kModeFixedKeys:
        if (index < kFirstModeParam) return t.statics[static_cast<size_t>(index)];
        // The upper bound comes before the subscript because fixedKeys has five slots, whereas the
        // program range goes on well beyond them.
        return index < FixedInputKeyParam(kFixedInputKeyCount) ? t.fixedKeys[index - kFirstModeParam]
                                                               : kEmptyRow;
    // No offset or bound is needed: PlaceDrumRows put the drum rows straight into the static
    // table, and unused numbers there are empty rows.
    case kModeDrumLane: return t.statics[static_cast<size_t>(index)];
    case kModeGuitarStrum:
        if (index < kFirstModeParam) return t.statics[static_cast<size_t>(index)];
        return index <= GuitarParam(kGuitarVeloAmpBaseVelocity) ? t.guitar[index - kFirstModeParam]
                                                                : kEmptyRow;
    // An unknown mode gets the empty row even for the parameters that the four modes share.
    default: return kEmptyRow;
    }
}

// Drum and guitar modes are settled first, so "Gate lane mode" and "Semitone range" affect the
// arpeggiator lanes alone. A mode that is neither drum nor guitar, fixed keys included, ends up
// with those lanes.
ParamInfo_t LaneRow(const InstanceModel& instance, int mode, int index) {
    const Tables& t = TheTables();
    const int lane = LaneOfParam(index);
    const ProgramParams& program = instance.CurProgramParams();
    if (mode == kModeDrumLane) return t.drumLanes[lane];
    if (mode == kModeGuitarStrum) {
        // Depends on the current program, so the kind of this lane can change when the program
        // changes, with no change of mode.
        if (lane == 0 && program.bytes[kProgOneStringPoly] == 1) return t.oneStringPoly;
        return t.guitarLanes[lane];
    }
    if (lane == 4) {
        // Values other than 1 and 2, including 0, leave the ordinary "GateStep_" row in force.
        const int gateLaneMode = program.bytes[kProgGateLaneMode];
        if (gateLaneMode == 1) return t.gateStep;
        if (gateLaneMode == 2) return t.chance;
        return t.arpLanes[lane];
    }
    // A copy, because the range change below must not reach the table that other instances read.
    ParamInfo_t row = t.arpLanes[lane];
    if (lane == 0) ApplySemitoneRange(row, instance.bank.bytes[kBankSemitoneRange]);
    return row;
}

ParamInfo_t ConditionRow(const InstanceModel& instance, int index) {
    // Splits the number into condition and field: 687 is 7 past the start, so 7 / 5 = 1 is the
    // second condition and 7 % 5 = 2 its low value.
    const int k = (index - kFirstConditionParam) / kConditionFields;
    const int field = (index - kFirstConditionParam) % kConditionFields;
    // May be null when no variation applies. The value fields then get "no param" and the operator
    // keeps its full range.
    const ChainVariation* variation = instance.VariationInEffectRecord();
    // The static value rows allow -1 alone, so the usable range has to come from the kind of
    // input. The three value fields of a condition get the same row.
    if (field >= 2) return ConditionValueRow(ConditionInput(variation, k));
    ParamInfo_t row = GetParamDefStatic(index);
    if (field == 1 && variation) {
        const int input = ConditionInput(variation, k);
        // Inputs 3 and 4 are the chord type and the simple chord. For these the operator's max
        // drops from 5 to 1, leaving its first two values.
        if (input == 3 || input == 4) row.max = 1;
    }
    return row;
}
} // namespace

// Uses the instance's current mode. Call GetParamDefInMode directly to ask about another one.
ParamInfo_t GetParamDef(const InstanceModel& instance, int index) {
    return GetParamDefInMode(instance, index, instance.opMode);
}

// The result is a copy fitted to the state at the time of the call, so it goes stale when a count,
// mode or program changes. The mode argument picks the row set, but bytes are still read from the
// instance as they stand. Special indices are tested before the ranges that contain them; moving
// the range tests up would return their unfitted rows.
ParamInfo_t GetParamDefInMode(const InstanceModel& instance, int index, int mode) {
    if (index < 0 || index >= kParamCount) return kEmptyRow;
    const Tables& t = TheTables();
    if (index == kParamCurrentChain) {
        ParamInfo_t row = t.statics[kParamCurrentChain];
        // With 8 chains the max becomes 7, so a chain beyond those in use is out of range. The min
        // stays -1.
        row.max = CountToMax(instance.bank.bytes[kBankNumChains], kChainCount);
        return row;
    }
    if (index == kParamPatternPage) {
        // Starts from the "Page selected" row, so the name and index-independent details come from
        // there. Max follows the page count, up to 3 for four pages.
        ParamInfo_t row = t.statics[kParamPageSelected];
        row.max = CountToMax(instance.pageCount, 4);
        return row;
    }
    // Has to come before the program range, where ProgramRowByMode would return the fixed "Chuck
    // strum: none" placeholder from the guitar array.
    if (mode == kModeGuitarStrum && index == GuitarParam(kGuitarChuckStrumValue)) {
        const int chuckMode = instance.bank.bytes[kBankChuckStrumMode];
        // A chuck mode outside the table is treated as 0, "none".
        return t.chuck[chuckMode >= 0 && chuckMode < kChuckRowCount ? chuckMode : 0];
    }
    if (index < kFirstProgramParam) return t.statics[static_cast<size_t>(index)];
    if (index <= kLastProgramParam) return ProgramRowByMode(mode, index);
    if (index == kParamCurMetaChain) {
        ParamInfo_t row = t.currentMetaChain;
        // The count is global rather than part of the instance, so a change to it affects the
        // result for every instance.
        row.max = CountToMax(MetaChains().count, kMetaChainCount);
        return row;
    }
    if (IsLaneParam(index)) return LaneRow(instance, mode, index);
    if (index >= kFirstConditionParam && index <= kLastConditionParam) return ConditionRow(instance, index);
    // The list of skins is known at run time, so max is the last skin's number. With no skins
    // counted, the static row with its declared 0..1 range is returned below.
    if (index == kFirstGuiParam && SkinCount() > 0) {
        ParamInfo_t row = t.statics[static_cast<size_t>(index)];
        row.max = static_cast<int16_t>(SkinCount() - 1);
        return row;
    }
    return t.statics[static_cast<size_t>(index)];
}

// An instance number that GetInstance does not resolve gives the empty row, so callers can test
// the result with IsEmptyRow instead of checking the number first.
ParamInfo_t GetParamDef(int instance, int index) {
    const InstanceModel* record = GetInstance(instance);
    return record ? GetParamDef(*record, index) : kEmptyRow;
}

// Describes a condition value of a given chain and variation, whether or not that variation is in
// effect. Other fields, the operator included, go through GetParamDef and so follow the variation
// in effect.
ParamInfo_t GetChainVarParamDef(const InstanceModel& instance, int index, int chain, int variation) {
    const bool valueField = index >= kFirstConditionParam && index <= kLastConditionParam &&
                            (index - kFirstConditionParam) % kConditionFields >= 2;
    if (!valueField) return GetParamDef(instance, index);
    // Checked before chains and variations are indexed. The static row returned here allows -1
    // alone.
    if (chain < 0 || chain >= kChainCount || variation < 0 || variation >= kVariationCount)
        return GetParamDefStatic(index);
    const int k = (index - kFirstConditionParam) / kConditionFields;
    const int input = instance.chains[chain].variations[variation].conditions[k].input;
    // Input -1 gives the "no param" row. A lower stored value gives the numbered static row
    // instead; both limit the value to -1 but their names differ.
    return input + 1 >= 0 ? ConditionValueRow(input) : GetParamDefStatic(index);
}
