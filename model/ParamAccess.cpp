// Parameter values: where each index lives and how its stored form converts.
//
// Sections:
//   1. Places: the byte or setting word an index addresses, or none
//   2. GetParamValue, SetParamValue
//   3. Step lane companions and float settings

#include "model/ParamAccess.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include "model/GlobalState.h"
#include "model/ParamTable.h"

namespace {

// ---------------------------------------------------------------------------------------------
// 1. Places

bool ValidProgram(int program) {
    return program >= 0 && program < kProgramCount;
}

int32_t Clamp(int32_t value, int32_t lo, int32_t hi) {
    // The minimum wins when a computed range is empty (max below min).
    if (value > hi) value = hi;
    if (value < lo) value = lo;
    return value;
}

// Mode 4 keeps the "OneString_" values -2, -1, 1..6 in bits 0..7; 0 is an empty byte.
bool IsOneStringBitLane(const InstanceModel& instance, int index) {
    return instance.opMode == kModeGuitarStrum && IsLaneParam(index) && LaneOfParam(index) == 0;
}

// The rows kept in a chain, its variation or its conditions (21..24, 31..38, 680..689).
bool IsChainRow(int index) {
    return (index >= kParamSendPatchNum && index <= kParamNextChain) ||
           (index >= kParamChainProg1 && index <= kParamChainProg8) ||
           (index >= kFirstConditionParam && index <= kLastConditionParam);
}

// The byte type of an instance record, const when the record is.
template <class Model>
using ByteOf = std::conditional_t<std::is_const_v<Model>, const int8_t, int8_t>;

// The byte of a chain or variation row (21..24, 31..38, 680..689), or nullptr when none is in
// effect.
template <class Model>
ByteOf<Model>* ChainByte(Model& instance, int index) {
    // Conditions exist in a variation only. Patch, bank and volume come from the chain even while
    // a variation is in effect; the next chain and the programs come from the variation when there
    // is one.
    auto* chain = instance.ChainInEffectRecord();
    auto* variation = instance.VariationInEffectRecord();
    if (index >= kFirstConditionParam && index <= kLastConditionParam) {
        if (!variation) return nullptr;
        auto& c = variation->conditions[(index - kFirstConditionParam) / kConditionFields];
        ByteOf<Model>* fields[kConditionFields] = {&c.input, &c.op, &c.valueLo, &c.valueMid, &c.valueHi};
        // The rows run condition by condition in the order of the list above: 687 is 7 rows in, so
        // 7 / 5 = 1 picks the second condition and 7 % 5 = 2 its valueLo.
        return fields[(index - kFirstConditionParam) % kConditionFields];
    }
    if (!chain) return nullptr;
    if (index >= kParamSendPatchNum && index <= kParamSendVolume) {
        ByteOf<Model>* fields[3] = {&chain->sendPatchNum, &chain->sendBankNum, &chain->sendVolume};
        return fields[index - kParamSendPatchNum];
    }
    if (index == kParamNextChain) return variation ? &variation->nextChain : &chain->nextChain;
    if (index >= kParamChainProg1 && index <= kParamChainProg8)
        return variation ? &variation->programs[index - kParamChainProg1]
                         : &chain->programs[index - kParamChainProg1];
    return nullptr;
}

// The byte of a row with byte storage in 0..171 or a lane step, or nullptr.
template <class Model>
ByteOf<Model>* RecordByte(Model& instance, const ParamInfo_t& row, int index, int program) {
    if (index >= 0 && index <= kParamMidiThruMode) return &instance.bank.bytes[index];
    if (IsLaneParam(index)) {
        if (!ValidProgram(program)) return nullptr;
        return &instance.lanes[program].lane[LaneOfParam(index)][StepOfParam(index)];
    }
    if (index < kFirstProgramParam || index > kLastProgramParam) return nullptr;
    const int offset = row.offset;
    // The table row names the record and the offset in it. The offset is tested against that
    // record, so a row that does not fit gives nullptr instead of a stray byte.
    switch (row.storage) {
    case kStoreInstance:
        if (offset == 0) return &instance.pageLock;
        return offset == 1 ? &instance.patternShift : nullptr;
    case kStoreProgram:
        if (!ValidProgram(program) || offset < 0 || offset >= kProgramSize) return nullptr;
        return &instance.programs[program].bytes[offset];
    case kStoreBank:
    case kStoreBankMarked: return offset >= 0 && offset < kBankSize ? &instance.bank.bytes[offset] : nullptr;
    default: return nullptr;
    }
}

// The meta-chain table byte of 174..181 and 184..186, or nullptr (no current meta-chain).
int8_t* MetaByte(int index) {
    MetaChainTable& meta = MetaChains();
    // These three bytes belong to the whole table, so they are answered before the test for a
    // current meta-chain; otherwise none could be chosen while meta.current is -1.
    if (index == kParamNumMetaChains) return &meta.count;
    if (index == kParamCurMetaChain) return &meta.current;
    if (index == kParamRefLoopBeats) return &meta.refLoopBeats;
    if (index < kParamMetaChainI1 || index > kParamMetaChainI8) return nullptr;
    if (meta.current < 0 || meta.current >= kMetaChainCount) return nullptr;
    return &meta.entries[meta.current][index - kParamMetaChainI1];
}

// The 32-bit word of a system or unit setting, or nullptr.
uint32_t* SettingWord(int index) {
    // Floats and integers share these words as raw 32-bit patterns. The kind of the table row says
    // which one a word holds, and callers convert accordingly.
    if (index >= kFirstSystemParam && index <= kLastSystemParam)
        return &SystemSettingsBlock().element[index - kFirstSystemParam];
    if (index >= kFirstUnitParam && index <= kLastUnitParam)
        return &UnitSettingsBlock().element[index - kFirstUnitParam];
    return nullptr;
}

// A float rounded half away from zero, limited to the int32 range; NaN reads as 0.
int32_t RoundSetting(float value) {
    const double x = value;
    if (std::isnan(x)) return 0;
    const double rounded = x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5);
    // The limits are tested before the cast, because casting a double outside the int32 range is
    // undefined.
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

// One value of a bit-set step: the highest set bit whose value differs from the default, else the
// default's bit, else bit 0; in mode 4's lane 0 the bits map to -2, -1, 1..6 and no bit to 0.
int32_t DecodeBits(const ParamInfo_t& row, uint8_t bits, bool oneStringLane) {
    // In the one-string lane no bit stands for 0, so bits from 2 up skip it: with min -2, bit 1 is
    // -1, bit 2 is -2 + 3 = 1 and bit 7 is 6.
    auto valueOf = [&](int bit) { return row.min + (oneStringLane && bit >= 2 ? bit + 1 : bit); };
    if (bits == 0) return oneStringLane ? row.min + 2 : row.min;
    int chosen = -1;
    // Goes down from the highest bit and stops at the first value other than the default; a
    // default bit is held until a lower one replaces it. With min 0, default 2 and bits 0x05, bit
    // 2 gives the default, so the search goes on and bit 0 gives 0.
    for (int bit = 7; bit >= 0; --bit) {
        if (!(bits & (1u << bit))) continue;
        chosen = bit;
        if (valueOf(bit) != row.def) break;
    }
    return valueOf(chosen);
}

// Stores a byte; true when it changed.
bool StoreByte(int8_t* place, int32_t value) {
    // Narrowed before the comparison: raw bits 200 are stored as -56, and comparing 200 itself
    // with the byte would report a change when nothing changed.
    const auto byte = static_cast<int8_t>(value);
    if (*place == byte) return false;
    *place = byte;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// 2. GetParamValue, SetParamValue

int32_t GetParamValue(const InstanceModel& instance, int index, int program, bool decode) {
    if (index < 0 || index >= kParamCount) return 0;
    const ParamInfo_t row = GetParamDef(instance, index);
    if (row.kind == kKindNone || (row.min == 0 && row.max == 0)) return 0;
    // Picked out first because rows 21..24 and 31..38 also pass the next test, and RecordByte does
    // not look into chain records.
    if (IsChainRow(index)) {
        const int8_t* place = ChainByte(instance, index);
        return place ? *place : row.def;
    }
    if (index <= kLastProgramParam || IsLaneParam(index)) {
        const int8_t* place = RecordByte(instance, row, index, program);
        if (!place) return 0;
        if (!IsLaneParam(index)) return *place;
        const auto bits = static_cast<uint8_t>(*place);
        // The low three bits are the value and the upper five the velocity, which GetStepVelocity
        // reads: 0x85 gives 5.
        if (row.kind == kKindStepByte) return bits & 7;
        if (row.kind == kKindBitSet && decode)
            return DecodeBits(row, bits, IsOneStringBitLane(instance, index));
        // The raw byte is signed, so a set bit 7 makes the result negative.
        return *place;
    }
    if (index >= kParamMetaChainI1 && index <= kParamRefLoopBeats) {
        const int8_t* place = MetaByte(index);
        if (place) return *place;
        // Without a current meta-chain the entries read -1, which ApplyParamChange takes as
        // nothing to switch.
        return index <= kParamMetaChainI8 ? -1 : 0;
    }
    if (const uint32_t* word = SettingWord(index))
        return IsFloatKind(row.kind) ? RoundSetting(WordAsFloat(*word)) : WordAsInt(*word);
    if (const int32_t* gui = GuiSettingsBlock().Element(index - kFirstGuiParam)) return *gui;
    return 0;
}

int32_t GetParamValue(int instance, int index, int program, bool decode) {
    const InstanceModel* record = GetInstance(instance);
    return record ? GetParamValue(*record, index, program, decode) : 0;
}

bool SetParamValue(InstanceModel& instance, int index, int program, int32_t value, bool encode) {
    if (index <= 0 || index >= kParamCount || index == kParamPatchVerProg) return false;
    const ParamInfo_t row = GetParamDef(instance, index);
    if (IsEmptyRow(row)) return false;

    if (row.kind == kKindBitSet) {
        if (encode) {
            value = Clamp(value, row.min, row.max);
            // The reverse of DecodeBits. In the one-string lane with min -2, value 3 starts as 5,
            // drops to 4 to skip the missing 0, and is stored as 1 << 4 = 16; value 0 stores no
            // bit.
            int b = value - row.min;
            if (IsOneStringBitLane(instance, index)) {
                if (value == 0)
                    b = -1;
                else if (value > 0)
                    b -= 1;
            }
            if (b < 0)
                value = 0;
            else if (b <= 7)
                value = 1 << b;
        } else if (value < std::numeric_limits<int8_t>::min() ||
                   value > std::numeric_limits<uint8_t>::max()) {
            return false; // raw bits are one byte
        }
    } else {
        value = Clamp(value, row.min, row.max);
    }

    if (index <= kParamMidiThruMode) {
        // A variation belongs to a chain, so while no chain is in effect -1 is the one value
        // accepted.
        if (index == kParamChainVariation && instance.ChainInEffect() < 0 && value != -1) return false;
        return StoreByte(&instance.bank.bytes[index], value);
    }
    if (IsChainRow(index)) {
        int8_t* place = ChainByte(instance, index);
        if (!place) return false;
        // A sequence is limited to the programs the instance has: with 16 programs, 20 becomes 15.
        if (index >= kParamChainProg1 && index <= kParamChainProg8 && value > instance.ProgramCount() - 1)
            value = instance.ProgramCount() - 1;
        return StoreByte(place, value);
    }
    if (index <= kLastProgramParam || IsLaneParam(index)) {
        int8_t* place = RecordByte(instance, row, index, program);
        if (!place) return false;
        // Keeps the velocity in the upper five bits: writing 5 over 0x83 gives 0x85.
        if (row.kind == kKindStepByte) value = (*place & ~7) | (value & 7);
        return StoreByte(place, value);
    }
    if (index >= kParamMetaChainI1 && index <= kParamRefLoopBeats) {
        int8_t* place = MetaByte(index);
        if (!place) return false;
        if (index <= kParamMetaChainI8) {
            // A second limit after the row's own, taken from the instance: with 16 programs and 4
            // chains, entries run from -17 to 3.
            const int lowest = -1 - instance.ProgramCount();
            if (value < lowest) value = lowest;
            if (value > instance.ChainCount() - 1) value = instance.ChainCount() - 1;
        }
        *place = static_cast<int8_t>(value);
        return true;
    }
    if (uint32_t* word = SettingWord(index)) {
        *word = IsFloatKind(row.kind) ? FloatAsWord(static_cast<float>(value)) : IntAsWord(value);
        // The octave numbering is kept both here and in the GUI settings. A write to either row
        // updates the other, so the two stay equal.
        if (index == kParamUnitOctaveNumbering) GuiSettingsBlock().octaveNumbering = value;
        return true;
    }
    if (int32_t* gui = GuiSettingsBlock().Element(index - kFirstGuiParam)) {
        *gui = value;
        // The value is already stored at this point; false keeps the caller from following it with
        // ApplyParamChange and does not mean it was refused.
        if (index != kParamOctNumbering) return false;
        UnitSettingsBlock().element[kParamUnitOctaveNumbering - kFirstUnitParam] = IntAsWord(value);
        return true;
    }
    return false;
}

bool SetParamValue(int instance, int index, int program, int32_t value, bool encode) {
    InstanceModel* record = GetInstance(instance);
    return record ? SetParamValue(*record, index, program, value, encode) : false;
}

// ---------------------------------------------------------------------------------------------
// 3. Step lane companions and float settings

int16_t GetParamValueOffset(const InstanceModel& instance, int index) {
    const ParamInfo_t row = GetParamDef(instance, index);
    int32_t value = GetParamValue(instance, index, instance.currentProgram, true);
    // Plain values count from the row minimum: with min -12, a value of 3 gives 15.
    if (row.kind == kKindByte || row.kind == kKindInt)
        value -= row.min;
    else if (row.kind == kKindBitSet)
        value = GetParamValue(instance, index, instance.currentProgram, false) & 0xFF;
    return static_cast<int16_t>(
        Clamp(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

bool IsPolyphonicParam(const InstanceModel& instance, int index) {
    if (!IsLaneParam(index) || GetParamDef(instance, index).kind != kKindBitSet) return false;
    const ProgramParams& program = instance.CurProgramParams();
    const int lane = LaneOfParam(index);
    // In these modes lanes 1 and 2 have their own polyphony switch in the program; the other lanes
    // hold one value.
    if (instance.opMode == kModeArpeggiator || instance.opMode == kModeFixedKeys) {
        if (lane == 1) return program.bytes[kProgPolyOctave] == 1;
        if (lane == 2) return program.bytes[kProgPolyKeySel] == 1;
        return false;
    }
    return instance.opMode == kModeGuitarStrum && lane == 0 && program.bytes[kProgOneStringPoly] == 1;
}

int GetStepVelocity(const InstanceModel& instance, int index, int program) {
    if (!IsLaneParam(index) || !ValidProgram(program)) return 0;
    if (GetParamDef(instance, index).kind != kKindStepByte) return 0;
    const auto bits =
        static_cast<uint8_t>(instance.lanes[program].lane[LaneOfParam(index)][StepOfParam(index)]);
    const int velocityBits = bits >> 3;
    // Five bits in steps of 4 would end at 124, so the top code 31 stands for 127; code 16 gives
    // 64.
    return velocityBits == 31 ? 127 : 4 * velocityBits;
}

void ToggleStepValue(InstanceModel& instance, int index, int32_t value) {
    const ParamInfo_t row = GetParamDef(instance, index);
    const int program = instance.currentProgram;
    if (row.kind == kKindByte || row.kind == kKindInt) {
        SetParamValue(instance, index, program, value, false);
        return;
    }
    if (row.kind != kKindBitSet || !IsLaneParam(index) || !ValidProgram(program)) return;
    int8_t& place = instance.lanes[program].lane[LaneOfParam(index)][StepOfParam(index)];
    unsigned bits = static_cast<uint8_t>(place);
    int b = value - row.min;
    // The bit numbering matches SetParamValue with encode: with min -2, value 1 starts as 3 and
    // becomes bit 2. Value 0 has no bit, and clicking it is how a bit-set step is emptied here.
    if (IsOneStringBitLane(instance, index)) {
        if (value == 0) {
            place = 0;
            return;
        }
        if (b > 2) b -= 1;
    }
    if (b < 0 || b > 7) return;
    if (instance.opMode == kModeArpeggiator || instance.opMode == kModeFixedKeys) {
        const ProgramParams& params = instance.programs[program];
        const int lane = LaneOfParam(index);
        // With the lane's polyphony off the old bits are dropped first, so the clicked value
        // replaces them and a second click leaves it set.
        if ((lane == 2 && params.bytes[kProgPolyKeySel] == 0) ||
            (lane == 1 && params.bytes[kProgPolyOctave] == 0))
            bits = 0;
    }
    bits ^= 1u << b;
    // Clearing the last bit is not stored: bits 0x05 with bit 0 clicked become 0x04, but a click
    // on bit 2 then leaves 0x04.
    if (bits != 0) place = static_cast<int8_t>(bits);
}

bool SetSettingFloat(int index, float value) {
    uint32_t* word = SettingWord(index);
    const ParamInfo_t& row = GetParamDefStatic(index);
    // NaN has to be refused here, because both limit tests below are false for it and would let it
    // through.
    if (!word || !IsFloatKind(row.kind) || !std::isfinite(value)) return false;
    if (value > static_cast<float>(row.max)) value = row.max;
    if (value < static_cast<float>(row.min)) value = row.min;
    *word = FloatAsWord(value);
    return true;
}

// Keeps the fraction that GetParamValue rounds away: a stored 2.5 is 2.5 here and 3 there.
float GetSettingFloat(int index) {
    const uint32_t* word = SettingWord(index);
    if (!word || !IsFloatKind(GetParamDefStatic(index).kind)) return 0;
    return WordAsFloat(*word);
}
