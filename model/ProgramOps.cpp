/*
 * Edits programs in place inside an InstanceModel: the parameter bytes, the six step lanes and the
 * name of a program lie in parallel arrays under the same program number. Resets take their values
 * from the parameter table, and since lane rows depend on a program's own lane modes, the resets
 * hold a ProgramRowContext while they look rows up. Insertion is built from the smaller
 * operations: copy, renumber, then a type 0 reset. Chains and meta-chains refer to programs by
 * number, so moving a program must go together with renumbering. Views and the unit are informed
 * after the model has changed, in several operations only when the flags ask for it.
 */
#include "model/ProgramOps.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/EditClipboard.h"
#include "model/EditorHooks.h"
#include "model/GlobalState.h"
#include "model/HeldNotes.h"
#include "model/LinkHooks.h"
#include "model/OpsSupport.h"
#include "model/ParamAccess.h"
#include "model/ParamChange.h"
#include "model/ParamNames.h"
#include "model/ParamTable.h"
#include "model/PlayState.h"

namespace {
constexpr int kLastInitializedIndex = kParamCtrlPolyPressure;
constexpr int kKeySelectLane = 2;
constexpr int kOctaveLane = 1;
constexpr int kStrumStepTypeLane = 3;
constexpr int kDrumNoteCount = kDrumNote5 - kDrumNote1 + 1;
constexpr int8_t kDrumVelocity64 = static_cast<int8_t>(0x80); // velocity bits 16: velocity 64

// Whether Program_Initialize of this type resets the row of `index`.
bool ResetsRow(int index, const ParamInfo_t& row, int type) {
    // Program storage is reset by each type, so the type only decides about the other rows.
    if (row.storage == kStoreProgram) return true;
    if (type == 1) return index != kParamOperationMode;
    if (type != 2 || (row.storage != kStoreBank && row.storage != kStoreBankMarked)) return false;
    // Of the bank bytes, 0..9 and 21..23 stay: offset 9 (selected lane) and 22 (input range) are
    // kept, while 10, 20 and 24 are reset.
    const int offset = GetParamDefStatic(index).offset;
    return offset >= kBankNumChains && (offset < kBankLatch || offset > kBankInputRangeHigh);
}

// The default is looked up at the moment of writing, so for a program that need not be the current
// one the caller must already hold a ProgramRowContext.
void WriteRowDefault(InstanceModel& instance, int index, int program) {
    SetParamValue(instance, index, program, GetParamDef(instance, index).def, true);
}

// Points at five consecutive note bytes; for lane 2 they start at byte 31 + 10 * 2 = 51. The lane
// is not checked here, and the bytes are drum notes only in drum sequencer mode.
int8_t* DrumNotes(ProgramParams& program, int lane) {
    return program.bytes + kProgDrumLane + kProgDrumLaneStride * lane + kProgDrumNote;
}

const int8_t* DrumNotes(const ProgramParams& program, int lane) {
    return program.bytes + kProgDrumLane + kProgDrumLaneStride * lane + kProgDrumNote;
}

// Stores into `bytes` each byte that `fromZeros` and `fromOnes` hold alike; the others keep
// their value. Written as a select of every byte, so that the loop runs on whole vectors.
template <size_t Size>
void CopyAlikeBytes(int8_t (&bytes)[Size], const int8_t (&fromZeros)[Size], const int8_t (&fromOnes)[Size]) {
    for (size_t i = 0; i < Size; ++i) bytes[i] = fromZeros[i] == fromOnes[i] ? fromZeros[i] : bytes[i];
}

// Renumbers one program-sequence byte.
void RenumberSequenceByte(int8_t& value, int oldProgram, int newProgram) {
    // An empty slot (-1) never matches, because the caller has checked that oldProgram is a
    // program number; a newProgram of -1 empties the slot.
    if (value == oldProgram) value = static_cast<int8_t>(newProgram);
}
} // namespace

void Program_Initialize(InstanceModel& instance, int program, int type, int flags) {
    if (!IsProgramNumber(program)) return;
    {
        // The lane rows must follow this program's own (freshly reset) lane modes.
        ProgramRowContext context(instance, program);
        // Each row is looked up inside the loop, not beforehand, because values written on earlier
        // turns (the lane modes) can decide what a later lane row looks like. Rows whose maximum
        // is not above 0 are passed over.
        for (int index = 0; index <= kLastInitializedIndex; ++index) {
            const ParamInfo_t row = GetParamDef(instance, index);
            if (row.max > 0 && ResetsRow(index, row, type))
                SetParamValue(instance, index, program, row.def, true);
        }
        StepLanes& lanes = instance.lanes[program];
        if (instance.opMode == kModeDrumLane) {
            // Runs after the table defaults, because it keeps the low three bits they left and
            // replaces only the bits above: a step holding 3 becomes 0x83. Lanes of another kind
            // than step bytes keep their plain default.
            for (int lane = 0; lane < kLaneCount; ++lane)
                for (int step = 0; step < kStepCount; ++step)
                    if (GetParamDef(instance, LaneParam(lane, step)).kind == kKindStepByte)
                        lanes.lane[lane][step] =
                            static_cast<int8_t>(kDrumVelocity64 | (lanes.lane[lane][step] & 7));
            // Only the first program gets a starting pattern, a 1 on steps 0, 4, 8 .. 60 of lane
            // 0. The drum rows from lane selection to solo are written here for any type, so even
            // a type 0 reset of program 0 reaches them.
            if (program == 0) {
                for (int step = 0; step < kStepCount; step += 4)
                    SetParamValue(instance, LaneParam(0, step), 0, 1, true);
                for (int index = kParamDrumLaneSelected; index <= kParamDrumLaneSolo; ++index)
                    WriteRowDefault(instance, index, 0);
            }
        } else if (instance.opMode == kModeGuitarStrum && program == 0) {
            // Alternates the values 1 and 2 on every second step: step 0 gets 1, step 2 gets 2,
            // step 4 gets 1. The last pair is 60 and 62, which stays inside the 64 steps.
            for (int step = 0; step < kStepCount; step += 4) {
                SetParamValue(instance, LaneParam(kStrumStepTypeLane, step), 0, 1, false);
                SetParamValue(instance, LaneParam(kStrumStepTypeLane, step + 2), 0, 2, false);
            }
        }
    }
    // The row context has ended with the block above, before the refresh below. Names count from
    // 1: program 4 becomes "Program 05".
    std::snprintf(instance.programNames[program], kNameSize, "Program %02d", program + 1);
    if (flags & kChangeRefresh) RefreshChangedProgram(instance, program);
    if (flags & kChangeStatus)
        ShowTimedStatus("Program %sP%03d was initialized", InstancePrefix(instance).c_str(), program + 1);
}

// Type 0 writes the same bytes with the same values into every program: the rows it walks
// follow the operation mode, the bank and the defaults it has just written, never what the
// program held, and the value of each byte it writes is the row's default, whatever was there.
// Every other byte keeps its value. So the first program is reset through the parameter table
// twice, once from all bytes 0x00 and once from all bytes 0xFF: the bytes that come out alike
// are the ones written, and only those are copied into each program.
void Programs_InitializeFrom(InstanceModel& instance, int first) {
    if (!IsProgramNumber(first)) return;
    struct Image {
        ProgramParams params;
        StepLanes lanes;
    };
    ProgramParams& params = instance.programs[first];
    StepLanes& lanes = instance.lanes[first];
    // The two trial resets run in the first program's own storage, so its bytes must be saved
    // beforehand.
    const Image kept = {params, lanes};
    // Returns a copy of the result, so the second run cannot disturb the first. A byte with
    // default 5 comes out as 5 both times; one that is not written comes out as 0x00 and then 0xFF
    // and is thereby recognised. Flags are 0, so the trial runs cause no refresh and no status
    // text.
    auto resetFrom = [&](uint8_t fill) {
        std::memset(params.bytes, fill, sizeof params.bytes);
        std::memset(lanes.lane, fill, sizeof lanes.lane);
        Program_Initialize(instance, first, 0, 0);
        return Image{params, lanes};
    };
    const Image zeros = resetFrom(0x00);
    const Image ones = resetFrom(0xFF);
    // Must come before the loop: the bytes the reset does not write keep whatever the program
    // holds at that point, which would otherwise be the 0xFF fill.
    params = kept.params;
    lanes = kept.lanes;
    for (int program = first; program < kProgramCount; ++program) {
        CopyAlikeBytes(instance.programs[program].bytes, zeros.params.bytes, ones.params.bytes);
        for (int lane = 0; lane < kLaneCount; ++lane)
            CopyAlikeBytes(instance.lanes[program].lane[lane], zeros.lanes.lane[lane], ones.lanes.lane[lane]);
        std::snprintf(instance.programNames[program], kNameSize, "Program %02d", program + 1);
    }
}

// References in chains are not touched; a caller that moves a program has to call
// ProgramRefs_Renumber too, as Program_InsertInitial does.
void Program_Copy(InstanceModel& destination, int destinationProgram, int sourceProgram,
                  const InstanceModel& source) {
    if (!IsProgramNumber(destinationProgram) || !IsProgramNumber(sourceProgram)) return;
    if (&destination == &source && destinationProgram == sourceProgram) return;
    destination.programs[destinationProgram] = source.programs[sourceProgram];
    destination.lanes[destinationProgram] = source.lanes[sourceProgram];
    // A loaded name may fill all 48 bytes; at most 47 characters are taken.
    CopyName(destination.programNames[destinationProgram], source.programNames[sourceProgram]);
}

void ProgramRefs_Renumber(InstanceModel& instance, int oldProgram, int newProgram) {
    if (!IsProgramNumber(oldProgram) || (newProgram != -1 && !IsProgramNumber(newProgram))) return;
    for (ChainRecord& chain : instance.chains) {
        for (int8_t& value : chain.programs) RenumberSequenceByte(value, oldProgram, newProgram);
        for (ChainVariation& variation : chain.variations)
            for (int8_t& value : variation.programs) RenumberSequenceByte(value, oldProgram, newProgram);
    }
    // A meta-chain entry names program p as -2 - p, which reaches down to program 126 only.
    const int oldCode = -2 - oldProgram;
    // Moving program 5 to 6 turns -7 into -8. Program 127 would need -129, which does not fit a
    // signed byte, so such a reference becomes -1 (none).
    const int newCode = newProgram < 0 || -2 - newProgram < -128 ? -1 : -2 - newProgram;
    const int column = instance.instanceNumber;
    // No entry can hold the code of program 127, so there is nothing to search for it. The
    // instance number is the column and must lie inside the table.
    if (oldCode < -128 || column < 0 || column >= kInstanceCount) return;
    // The table is shared by the instances; only this instance's column is changed, since the same
    // code in another column means a program of another instance.
    for (auto& entries : MetaChains().entries)
        if (entries[column] == oldCode) entries[column] = static_cast<int8_t>(newCode);
}

void Program_InsertInitial(InstanceModel& instance, int program, int flags) {
    if (!IsProgramNumber(program)) return;
    // Clears the references to the program that falls off first; otherwise they would mix with
    // those of program 126, which becomes 127 in the loop.
    ProgramRefs_Renumber(instance, kProgramCount - 1, -1);
    // Has to run downwards. With program 125, 126 moves to 127 and then 125 to 126, so each
    // program and each reference moves once; upwards, program 125 would be copied over both slots
    // and its references carried along to 127.
    for (int d = kProgramCount - 1; d > program; --d) {
        Program_Copy(instance, d, d - 1, instance);
        ProgramRefs_Renumber(instance, d - 1, d);
    }
    Program_Initialize(instance, program, 0, 0);
    Clipboard_FollowInsert(Clipboard_HoldsProgramOf(instance), &EditClipboard::program, program,
                           kProgramCount);
    if (flags & kChangeRefresh) Editor().RefreshProgramView(instance.instanceNumber);
    if (flags & kChangeStatus)
        ShowTimedStatus("Inserted initial Program at %sP%03d", InstancePrefix(instance).c_str(), program + 1);
}

void DrumNotes_Copy(InstanceModel& instance, int destinationProgram, int destinationLane) {
    const EditClipboard& clip = Clipboard();
    const InstanceModel* source = Clipboard_Source();
    if (clip.kind != kClipDrumNotes || !source || !IsProgramNumber(clip.program) ||
        instance.opMode != kModeDrumLane)
        return;
    const ProgramParams& from = source->programs[clip.program];
    ProgramParams& to = instance.CurProgramParams();
    const std::string sourcePrefix = InstancePrefix(*source);
    const std::string prefix = InstancePrefix(instance);
    const int lane = clip.drumLane;
    // A lane that is not a lane number (-1) means all six, copied lane to lane. memmove is used
    // because source and destination may be the same bytes.
    if (!IsLaneNumber(lane)) {
        for (int i = 0; i < kLaneCount; ++i)
            std::memmove(DrumNotes(to, i), DrumNotes(from, i), kDrumNoteCount);
        ShowTimedStatus("Drum notes copy %sP%03d -> %sP%03d", sourcePrefix.c_str(), clip.program + 1,
                        prefix.c_str(), destinationProgram + 1);
    } else {
        // A single copied lane goes into the lane selected in the bank; destinationLane serves
        // only the status text.
        const int selected = instance.Bank(kBankDrumLaneSelected);
        if (!IsLaneNumber(selected)) return;
        std::memmove(DrumNotes(to, selected), DrumNotes(from, lane), kDrumNoteCount);
        ShowTimedStatus("Drum notes copy %sP%03d/%s -> %sP%03d/%s", sourcePrefix.c_str(), clip.program + 1,
                        ValueListText(kListDrumLaneName, lane), prefix.c_str(), destinationProgram + 1,
                        ValueListText(kListDrumLaneName, destinationLane));
    }
    ApplyParamChange(instance, kParamDrumLaneSelected, kChangeRefresh);
}

void Program_Select(InstanceModel& instance, int program, int flags) {
    // Selecting the current program again ends here, so the shift counters below are reset only on
    // a real switch.
    program = std::clamp(program, 0, instance.ProgramCount() - 1);
    if (program == instance.currentProgram) return;
    // Must come before the number changes, because CurrentSteps still has to report the program
    // being left.
    if (CurrentSteps(instance) <= 1) HeldNotes_ReleaseMarked(instance);
    // The current number is kept in two places, the model field and the bank byte, and both must
    // change together.
    instance.currentProgram = static_cast<int8_t>(program);
    instance.bank.bytes[kBankCurrentProgram] = static_cast<int8_t>(program);
    if (ProgramSteps(instance, program) == 0) PlayHeldInputKeys(instance);
    if (instance.opMode == kModeFixedKeys) instance.keysChanged = 1;
    // The new program's lanes count as unshifted as they stand, so later shifts add up from 0
    // again.
    instance.appliedShift = 0;
    instance.patternShift = 0;
    instance.orderMemo = instance.programs[program].bytes[kProgOrderAlgorithm];
    // Needs the new current program, since the pages and the step limit are computed from it.
    UpdatePageBounds(instance);
    if (flags & kChangeRefresh) RefreshChangedProgram(instance, program);
    if (flags & kChangeSend) Link().SendProgramSelect();
}

void Program_SetName(InstanceModel& instance, int program, const char* text) {
    if (!IsProgramNumber(program)) return;
    CopyName(instance.programNames[program], text);
    Editor().RefreshProgramName();
}

// Counts the held keys whose state is not 0, then decides by the "ARP State". State 1 goes by the
// step count; 4 and 5 need two held keys to reach run state 4, 6 and 7 need three. Below that, the
// even states give 0 and the odd ones 2: state 5 gives 2 with one key and 4 with two.
int GetRunState(const InstanceModel& instance) {
    const KeyList& keys = instance.keyProcessor.lists[1];
    int held = 0;
    for (int i = 0; i < KeyListCount(keys); ++i)
        if (keys.notes[i].state != 0) ++held;
    switch (instance.Bank(kBankArpState)) {
    case 1: {
        const int steps = CurrentSteps(instance);
        if (steps == 0) return 1;
        if (steps == 1) return 3;
        return 4; // 0 while the engine's key state is 2, which it never is here
    }
    case 2: return 1;
    case 4: return held < 2 ? 0 : 4;
    case 5: return held < 2 ? 2 : 4;
    case 6: return held < 3 ? 0 : 4;
    case 7: return held < 3 ? 2 : 4;
    default: return 0;
    }
}

void Program_ResetStep(InstanceModel& instance, int step, int program) {
    if (!IsStepNumber(step) || !IsProgramNumber(program)) return;
    // The program need not be the current one, and the lane defaults must come from its own lane
    // modes.
    ProgramRowContext context(instance, program);
    for (int lane = 0; lane < kLaneCount; ++lane) WriteRowDefault(instance, LaneParam(lane, step), program);
}

void Program_SwapSteps(InstanceModel& instance, int stepA, int stepB, int flags) {
    if (!IsStepNumber(stepA) || !IsStepNumber(stepB)) return;
    // Swaps the raw bytes, so the encoding of a lane does not matter; steps beyond the program's
    // "Steps" can be swapped too.
    for (auto& lane : instance.CurLanes().lane) std::swap(lane[stepA], lane[stepB]);
    if (flags & kChangeRefresh) RefreshChangedSteps(instance, instance.currentProgram, kAllLanes);
}

void Program_ShiftPattern(InstanceModel& instance, int n, int flags) {
    if (n == 0) return;
    // The sum is formed in a wider type so that a large n cannot overflow before the limit
    // applies: 7 plus 3 gives 10 and is held at 8.
    instance.appliedShift =
        static_cast<int32_t>(std::clamp<long long>(static_cast<long long>(instance.appliedShift) + n, -8, 8));
    SetParamValue(instance, kParamPatternShift, instance.currentProgram, instance.appliedShift, false);
    if (flags & kChangeSend) Link().SendParamToUnit(instance.instanceNumber, kParamPatternShift);
    const int steps = CurrentSteps(instance);
    // With 0 or 1 steps there is nothing to rotate, and the check keeps the remainder below from
    // dividing by 0.
    if (steps > 1) {
        // Brings n into 0..steps - 1, also when negative: with 16 steps, n = -1 becomes 15. A
        // positive shift moves steps later, so n = 1 puts step 15 on step 0 and step 0 on step 1.
        const int shift = ((n % steps) + steps) % steps;
        for (auto& lane : instance.CurLanes().lane) std::rotate(lane, lane + steps - shift, lane + steps);
    }
    RefreshChangedSteps(instance, instance.currentProgram, kAllLanes);
}

void Program_FlipKeys(InstanceModel& instance, int program) {
    if (!IsProgramNumber(program)) return;
    int8_t* lane = instance.lanes[program].lane[kKeySelectLane];
    // The highest key bit is sought over all 64 steps first, so that every step is mirrored about
    // the same range. Starting at 2 leaves a lane without key bits unchanged.
    int highest = 2;
    for (int step = 0; step < kStepCount; ++step)
        for (int bit = 2; bit <= 6; ++bit)
            if (lane[step] & (1 << bit)) highest = std::max(highest, bit);
    for (int step = 0; step < kStepCount; ++step) {
        const int bits = static_cast<uint8_t>(lane[step]);
        // Bits 0 and 1 are carried over as they are; bits 2..6 are the keys. With a highest bit of
        // 4, bit 2 goes to 4 and bit 3 stays, so 0x0C becomes 0x18.
        int flipped = bits & 3;
        for (int bit = 2; bit <= 6; ++bit)
            if (bits & (1 << bit)) flipped |= 1 << (highest - bit + 2);
        lane[step] = static_cast<int8_t>(flipped);
    }
}

void CollapseBitLane(InstanceModel& instance, int index) {
    if (index != kParamPolyphonicOctave && index != kParamPolyphonicKeySel) return;
    const int lane = index == kParamPolyphonicOctave ? kOctaveLane : kKeySelectLane;
    // Acts on the setting already stored, so the new value must be written before this call. When
    // it is not 0 the steps stay as they are and only the editor is updated.
    if (GetParamValue(instance, index, instance.currentProgram, false) == 0) {
        for (int step = 0; step < kStepCount; ++step) {
            const int param = LaneParam(lane, step);
            if (GetParamDef(instance, param).kind != kKindBitSet) continue;
            // Writing back the value just read looks idle but does the work: the step is read as
            // one value and stored again as just that one.
            const int32_t value = GetParamValue(instance, param, instance.currentProgram, true);
            SetParamValue(instance, param, instance.currentProgram, value, true);
        }
    }
    if (IsCurrentInstance(instance)) {
        Editor().RefreshStepLanes();
        if (Editor().IsOpen()) Editor().RepaintLane(lane);
    }
}

// Call it once per change of the setting. The bytes do not tell which form they are in, so a
// second conversion to bits would take 16 for a value, limit it to 6 and store bit 7.
void ConvertOneStringLane(InstanceModel& instance, int poly) {
    if (instance.opMode != kModeGuitarStrum || (poly != 0 && poly != 1)) return;
    for (int8_t& step : instance.CurLanes().lane[0]) {
        if (poly == 1) {
            // Values -2, -1, 1..6 become bits 0, 1, 2..7; 0 has no bit.
            const int value = std::clamp<int>(step, -2, 6);
            // Value 3 becomes 1 << 4 = 16 and -2 becomes 1 << 0 = 1. Value 6 sets bit 7, which
            // makes the stored byte negative.
            step = static_cast<int8_t>(value > 0 ? 1 << (value + 1) : value < 0 ? 1 << (value + 2) : 0);
        } else {
            // Read as unsigned so that bit 7 is not extended into higher bits. Only the lowest bit
            // survives: 16 gives bit 4 and value 3 again, while 0x14 (bits 2 and 4) gives 1.
            const unsigned bits = static_cast<uint8_t>(step);
            const int lowest = bits == 0 ? -1 : std::countr_zero(bits);
            step = static_cast<int8_t>(lowest < 0 ? 0 : lowest == 0 ? -2 : lowest == 1 ? -1 : lowest - 1);
        }
    }
    if (IsCurrentInstance(instance)) {
        Editor().RefreshStepLanes();
        if (Editor().IsOpen()) Editor().RepaintLane(0);
    }
}
