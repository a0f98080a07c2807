// The main object: the parameter and state interface of the framework base, on the current
// instance and its current program.

#include "app/Korvel.h"

#include "app/KorvelSupport.h"
#include "formats/BankChunk.h"
#include "formats/PresetFile.h"
#include "formats/ProgramChunk.h"
#include "model/GlobalState.h"
#include "model/ParamAccess.h"
#include "model/ParamChange.h"
#include "model/ParamTable.h"
#include "model/ParamText.h"
#include "model/ProgramOps.h"
#include "model/WholeLoad.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kTextSize = 64; // buffer of one value text or name

// GetParamGroupName indexes this table directly with the group number, so the entries must stay in
// the order of ParamGroup. Entry 0 doubles as the text for a number outside the range.
const char* const kParamGroupNames[kGroupCount] = {
    "0. not used", "1. bank level", "2. program level", "3. chains",    "4. STEP TYPE",     "5. KEY SELECT",
    "6. OCTAVE",   "7. SCALE STEP", "8. VELOCÌTY",      "9. GATE STEP", "A. CC dummy VST3",
};

// The group of each step lane, lanes 0 to 5.
constexpr ParamGroup kLaneGroups[kLaneCount] = {kGroupScaleStep, kGroupOctave,   kGroupKeySelect,
                                                kGroupStepType,  kGroupGateStep, kGroupVelocity};

// The parameters whose change moves others.
constexpr int kParamsWithDependents[] = {
    kParamOperationMode,  kParamNumPrograms, kParamCurrentProgram, kParamNumChains,  kParamCurrentChain,
    kParamChainVariation, kParamChainProg1,  kParamChainProg2,     kParamChainProg3, kParamChainProg4,
    kParamChainProg5,     kParamChainProg6,  kParamChainProg7,     kParamChainProg8};

} // namespace

// The last argument is false for a polyphonic parameter and true for the others; SetParam makes
// the same choice when it writes. A bad index reads as 0, which a caller can't tell from a stored
// 0.
int Korvel::GetParamInt(int param) {
    if (!IsParamIndex(param)) return 0;
    const InstanceModel& current = Current();
    return GetParamValue(current, param, current.currentProgram, !IsPolyphonicParam(current, param));
}

// A polyphonic value is divided by 128, whatever range its row gives. The others are divided by
// the number of values, not by the top value: in a range of 1 to 4, the value 4 gives (4 - 1) / 4
// = 0.75, so the top of a range stays below 1.0.
float Korvel::GetParamNormalized(int param) {
    if (!IsParamIndex(param)) return 0.0f;
    const InstanceModel& current = Current();
    const ParamInfo_t row = GetParamDef(current, param);
    if (IsPolyphonicParam(current, param))
        return float(GetParamValue(current, param, current.currentProgram, false)) / 128.0f;
    // A row whose top is 0 or less counts as having no range, the same test as in HasParamRange.
    if (row.max <= 0) return 0.0f;
    const int value = GetParamValue(current, param, current.currentProgram, true);
    return float(value - row.min) / float(row.max - row.min + 1);
}

// Only parses: nothing is stored. SetParamFromText uses the same parser and then writes the value.
int Korvel::ParamValueFromText(int param, const char* text) {
    if (!IsParamIndex(param) || !text) return 0;
    return ParamTextToValue(Current(), param, text);
}

std::string Korvel::GetParamValueText(int param) {
    if (!IsParamIndex(param)) return {};
    // Zero-filled, so the result is an empty string if nothing gets written.
    char text[kTextSize] = {};
    ParamValueToText(Current(), param, text, sizeof text, false);
    return text;
}

// Formats a value the caller supplies, without storing it or reading the present one. A polyphonic
// parameter needs the formatter for value sets.
std::string Korvel::GetParamValueTextAt(int param, int value) {
    if (!IsParamIndex(param)) return {};
    const InstanceModel& current = Current();
    char text[kTextSize] = {};
    if (IsPolyphonicParam(current, param))
        FormatParamValueSet(current, param, text, sizeof text, value, false);
    else
        FormatParamValue(current, param, text, sizeof text, value, false);
    return text;
}

std::string Korvel::GetParamLabel(int param) {
    if (!IsParamIndex(param)) return {};
    const ParamInfo_t row = GetParamDef(Current(), param);
    return BoundedText(row.unit, sizeof row.unit);
}

std::string Korvel::GetParamDisplayName(int param) {
    if (!IsParamIndex(param)) return {};
    char text[kTextSize] = {};
    GetParamName(Current(), param, text, sizeof text);
    return text;
}

ParamInfoOut Korvel::GetParamInfo(int param) {
    if (!IsParamIndex(param)) return {};
    const ParamInfo_t row = GetParamDef(Current(), param);
    // The values fill ParamInfoOut by position, so this order must match the order of its fields.
    return {row.min, row.max, row.def, GetParamDisplayName(param), GetParamLabel(param)};
}

// Tests the top of the range alone: a range of -5 to 0 counts as none, although GetParamValueCount
// finds six values in it.
bool Korvel::HasParamRange(int param) {
    return IsParamIndex(param) && GetParamDef(Current(), param).max > 0;
}

int Korvel::GetParamValueCount(int param) {
    if (!IsParamIndex(param)) return 0;
    const ParamInfo_t row = GetParamDef(Current(), param);
    // Both ends count, so 0 to 127 gives 128 values. A row with its ends reversed gives 0 instead
    // of a negative count.
    return row.max < row.min ? 0 : row.max - row.min + 1;
}

bool Korvel::HasValueList(int param) {
    return IsParamIndex(param) && GetParamDef(Current(), param).valueList != 0;
}

bool Korvel::IsSwitchParam(int param) {
    return IsParamIndex(param) && GetParamDef(Current(), param).valueList == kListOffOn;
}

bool Korvel::IsNoteParam(int param) {
    return IsParamIndex(param) && GetParamDef(Current(), param).valueList == kListNoteName;
}

// The index tests come before the row is read. A parameter that passes them still needs a name and
// a storage of at least 1. GetDependentParams filters with this method, so a change here also
// changes its lists.
bool Korvel::IsParamAutomatable(int param) {
    if (param <= kParamPatchVer || param == kParamPatchVerProg || param >= kDependentParamLimit) return false;
    const ParamInfo_t row = GetParamDef(Current(), param);
    return row.name[0] != '\0' && row.storage >= 1;
}

bool Korvel::IsParamNamed(int param) {
    return param >= 0 && param <= kLastLaneParam && GetParamDef(Current(), param).name[0] != '\0';
}

bool Korvel::HasDependentParams(int param) {
    return std::ranges::find(kParamsWithDependents, param) != std::end(kParamsWithDependents);
}

// The result doesn't depend on which parameter moved: it is every automatable parameter except the
// given one. The span points into dependentParams_, which the next call that builds a list
// overwrites, so a caller that needs it longer must copy it.
std::span<const int16_t> Korvel::GetDependentParams(int param) {
    if (!HasDependentParams(param)) return {};
    size_t count = 0;
    for (int index = 0; index < kDependentParamLimit; ++index)
        if (index != param && IsParamAutomatable(index)) dependentParams_[count++] = int16_t(index);
    return std::span<const int16_t>(dependentParams_.data(), count);
}

// The order of the tests matters. Indexes past the lanes go first, then the lanes through
// kLaneGroups, then the parameters whose group is fixed by hand. Only what is left is grouped by
// where its row says it is stored, so a hand-picked parameter keeps its group whatever its
// storage.
int Korvel::GetParamGroup(int param) {
    if (param < 0 || param >= kDependentParamLimit) return kGroupNotUsed;
    if (param > kLastLaneParam) return kGroupControllerMap;
    if (IsLaneParam(param)) return kLaneGroups[LaneOfParam(param)];
    if (param == kParamCurrentProgram) return kGroupBank;
    if (param == kParamCurrentChain || param == kParamChainQuantize || param == kParamChainVariation ||
        param == kParamSendBankMsgFormat || param == kParamChainRestartOnSwitch)
        return kGroupChains;
    switch (GetParamDef(Current(), param).storage) {
    case kStoreProgram: return kGroupProgram;
    case kStoreChain: return kGroupChains;
    default: return kGroupBank;
    }
}

const char* Korvel::GetParamGroupName(int group) {
    return group >= 0 && group < kGroupCount ? kParamGroupNames[group] : kParamGroupNames[0];
}

int Korvel::GetParamGroupCount() {
    return kGroupCount;
}

// The change is applied even when the stored value stays the same, unlike in SetParamNormalized,
// which stops there. The result tells only whether SetParamValue reported a change.
bool Korvel::SetParam(int param, int value) {
    if (!IsParamIndex(param)) return false;
    InstanceModel& current = Current();
    const bool changed =
        SetParamValue(current, param, current.currentProgram, value, !IsPolyphonicParam(current, param));
    ApplyParamChange(current, param, kChangeRefresh);
    return changed;
}

bool Korvel::SetParamOrToggleBit(int param, int value) {
    if (!IsParamIndex(param)) return false;
    InstanceModel& current = Current();
    // The value is read before and after the toggle, with the same arguments, because the result
    // is the comparison of the two.
    const int32_t before = GetParamValue(current, param, current.currentProgram, false);
    ToggleStepValue(current, param, value);
    ApplyParamChange(current, param, kChangeRefresh);
    return GetParamValue(current, param, current.currentProgram, false) != before;
}

// NaN and infinity are turned away first, since clamping keeps a NaN and converting it to int is
// undefined. The range is cut into equal parts, one per value: with 0 to 9, x = 0.5 gives floor(10
// * 0.5) = 5, and x = 1.0 gives 10, which is lowered to 9.
bool Korvel::SetParamNormalized(int param, float x) {
    if (!IsParamIndex(param) || !std::isfinite(x)) return false;
    InstanceModel& current = Current();
    const ParamInfo_t row = GetParamDef(current, param);
    const bool polyphonic = IsPolyphonicParam(current, param);
    // A polyphonic bit set takes its value from 0 to 127 instead of from the row's range.
    const int low = polyphonic && row.kind == kKindBitSet ? 0 : row.min;
    const int high = polyphonic && row.kind == kKindBitSet ? 127 : row.max;
    if (high < low) return false;
    // x = 1.0 would land one past the range; the top value takes it.
    const double scaled = std::floor(double(high - low + 1) * std::clamp(double(x), 0.0, 1.0));
    const int value = std::min(low + int(scaled), high);
    // An unchanged value ends here, so repeated calls with the same position cause no refresh.
    if (!SetParamValue(current, param, current.currentProgram, value, !polyphonic)) return false;
    ApplyParamChange(current, param, kChangeRefresh);
    return true;
}

// Text that can't be used because it is null leaves the parameter untouched. Otherwise the change
// is applied whether or not the value differs, as in SetParam.
bool Korvel::SetParamFromText(int param, const char* text) {
    if (!IsParamIndex(param) || !text) return false;
    InstanceModel& current = Current();
    const int32_t value = ParamTextToValue(current, param, text);
    const bool changed = SetParamValue(current, param, current.currentProgram, value, false);
    ApplyParamChange(current, param, kChangeRefresh);
    return changed;
}

// The span points into stateBuffer_, which the next call of this method or of SetStateChunk
// reuses. The caller must copy the bytes to keep them.
std::span<const uint8_t> Korvel::GetStateChunk(bool isBank) {
    InstanceModel& current = Current();
    stateBuffer_.Reset();
    if (isBank)
        Bank_GetChunk(current, stateBuffer_, true);
    else
        Program_GetChunk(current, stateBuffer_, current.currentProgram, true);
    return std::span<const uint8_t>(stateBuffer_.data, size_t(stateBuffer_.size));
}

namespace {

// Reads the state buffer into the instance as a bank or into its current program, with the
// editor refreshed.
void ReadStateChunk(bool isBank, InstanceModel& instance, ChunkBuffer& buffer, ResultText& result) {
    // LoadWhole may run the reader more than once, so an error text from an earlier run must not
    // decide the outcome of a later one.
    result.Clear();
    if (isBank)
        Bank_SetChunk(instance, buffer, 0, kBankLoadAll, 1, result);
    else
        Program_SetChunk(instance, buffer, instance.currentProgram, 0, 1, result);
}

} // namespace

// Returns true on failure, the opposite sense of the SetParam methods. The size, the tag and the
// stated length are checked before the model is touched, so a chunk that fails one of them changes
// nothing.
bool Korvel::SetStateChunk(bool isBank, std::span<const uint8_t> chunk) {
    // The lower bound must come first: the head can be read only when the chunk is long enough to
    // hold it.
    if (chunk.size() < size_t(kChunkHeadSize) || chunk.size() > size_t(kChunkCapacity)) return true;
    const ChunkTag head = ChunkView(chunk.data(), int32_t(chunk.size())).TagAt(0);
    const bool kindMatches = isBank ? head.Is("bbnk") : head.Is("prog") || head.Is("prgc");
    // The stated length plus the head must equal the size exactly, so both cut-off chunks and
    // trailing bytes are refused. The sum is made in 64 bits because a length near the 32-bit
    // limit would otherwise wrap to a small number.
    if (!kindMatches || uint64_t(head.length) + kChunkHeadSize != chunk.size()) return true;

    // A reader that fails leaves what it copied so far: the chunk reaches the model only when it
    // reads as a whole. Each run reads from its own copy, since the chunk may be the state
    // buffer's own contents and a reader may rewrite the buffer it reads.
    const std::vector<uint8_t> bytes(chunk.begin(), chunk.end());
    InstanceModel& current = Current();
    ResultText result;
    const bool loaded = LoadWhole([&] {
        stateBuffer_.Fill(bytes);
        ReadStateChunk(isBank, current, stateBuffer_, result);
        // An empty error text is what tells LoadWhole that this run succeeded.
        return result.Empty();
    });
    return !loaded;
}

int Korvel::GetCurrentProgram() {
    return Current().currentProgram;
}

// Programs count from 0. The range check guards the index into programNames.
std::string Korvel::GetProgramName(int program) {
    if (program < 0 || program >= kProgramCount) return {};
    return BoundedText(Current().programNames[program], kNameSize);
}

// Slot 6 is also one of the two texts that ShowUnitTexts joins into the chord label.
std::string Korvel::GetInstanceStatusText() {
    return BoundedText(Current().infoTexts[6], sizeof Current().infoTexts[6]);
}

void Korvel::SelectProgram(int program) {
    Program_Select(Current(), program, kChangeRefresh);
}

// A null text leaves the name as it is; an empty one is passed on.
void Korvel::SetProgramName(int program, const char* text) {
    if (text) Program_SetName(Current(), program, text);
}

namespace {

// Runs one file operation on the current instance; true when it reported an error.
bool FileFailed(const char* path, void (*operation)(InstanceModel&, const char*, ResultText&)) {
    // A null path counts as a failure and the operation isn't run. Otherwise, text left in the
    // result is the only sign of an error.
    if (!path) return true;
    ResultText result;
    operation(CurrentInstance(), path, result);
    return !result.Empty();
}

} // namespace

// True means failure, as in the other load and save methods here.
bool Korvel::LoadProgramFromPath(const char* path) {
    if (!path) return true;
    ResultText result;
    LoadProgramFile(Current(), path, result);
    return !result.Empty();
}

bool Korvel::LoadBankFromPath(const char* path) {
    return FileFailed(path, LoadBankFile);
}

bool Korvel::SaveProgramToPath(const char* path) {
    return FileFailed(path, SaveProgramFile);
}

bool Korvel::SaveBankToPath(const char* path) {
    return FileFailed(path, SaveBankFile);
}
