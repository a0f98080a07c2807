/*
 * Carries out what has to follow once a parameter value is stored. ApplyParamChange reads the
 * value back, sends and announces it as the flags ask, runs the handler whose index range in
 * kChangeCases holds the index, then refreshes the controls and may sound a preview note. Handlers
 * compare the new value with memos in the instance, such as opMode or prevArpState, to see what
 * changed, and may store further parameters themselves. One bank stash is shared by the instances:
 * the first operation mode change fills it, and ClearBankStash ends its run.
 */
#include "model/ParamChange.h"

// Sections:
//   helpers
//   cases below 700: ARP state, operation mode, programs, lanes, chains, variation switch, ...
//   cases from 700: instance, program count, solo mode, skin, scale
//   the table of cases
//   the note preview
//   ApplyParamChange, SendChainSelection, SyncSelectedLane, the bank stash

#include <algorithm>
#include <cstring>
#include <iterator>

#include "model/BankStore.h"
#include "model/ChainConditions.h"
#include "model/Chains.h"
#include "model/EditorHooks.h"
#include "model/GlobalState.h"
#include "model/HeldNotes.h"
#include "model/InstanceOps.h"
#include "model/LinkHooks.h"
#include "model/OpsSupport.h"
#include "model/ParamAccess.h"
#include "model/ParamTable.h"
#include "model/PlayState.h"
#include "model/ProgramOps.h"

namespace {
constexpr int kDrumNoteCount = kDrumNote5 - kDrumNote1 + 1;
constexpr int kLastSystemRefreshed = kLastSystemParam;
constexpr int kGateLane = 4;
constexpr int kKeySelectLane = 2;

// An instance of -1 marks the stash as empty; otherwise instance and mode tell whose bank it holds
// and from which mode.
BankStash gStash;

// ----- helpers -----

int8_t AsByte(int value) {
    return static_cast<int8_t>(value);
}

// The first parameter of the lane named by "Selected lane" (384 for 3 or any other value).
int SelectedLaneBase(const InstanceModel& instance) {
    const int lane = instance.Bank(kBankSelectedLane);
    // With 64 steps to a lane and lane 3 at 384, lane 5 starts at 384 + 2 * 64 = 512.
    return kFirstLaneParam + kStepCount * (lane >= 0 && lane < kLaneCount && lane != 3 ? lane : 3);
}

void RefreshStepLanesIfSelected(const InstanceModel& instance, int lane) {
    // Compared through the base index, so a selected lane outside the valid range counts as lane 3
    // here too.
    if (SelectedLaneBase(instance) == kFirstLaneParam + kStepCount * lane && IsCurrentInstance(instance))
        Editor().RefreshStepLanes();
}

void RefreshDrumActiveControls() {
    for (int lane = 0; lane < kLaneCount; ++lane) Editor().RefreshParamControls(DrumParam(lane, kDrumActive));
}

// The direction of an "Order algorithm": the odd orders below 6 are the "desc." ones.
int OrderDirection(int order) {
    // Order 3 gives 1 and order 4 gives 0; orders from 6 up have no mirrored form and give 0.
    return order >= 0 && order < 6 ? order % 2 : 0;
}

// ----- cases below 700 -----

void ApplyArpState(InstanceModel& instance, int, int state, int) {
    // The parameter already holds the new state, so the old one comes from this memo. Storing the
    // same state again does nothing.
    const int previous = instance.prevArpState;
    if (state == previous) return;
    const int steps = CurrentSteps(instance);
    // With several steps, a nonzero state and a previous state other than 2, marked notes are
    // released just for states 4 and 6, and then when the run state is 0. In the other cases, such
    // as switching to 0 or leaving 2, they are released at once.
    if (steps > 1 && state != 0 && previous != 2) {
        if (state == 4 || state == 6) {
            instance.runState = GetRunState(instance);
            if (instance.runState == 0) HeldNotes_ReleaseMarked(instance);
        }
    } else {
        HeldNotes_ReleaseMarked(instance);
    }
    // Held keys sound directly when there are no steps to play them, in state 2, or in states 5
    // and 7 while the run state is 2.
    if (steps == 0 || state == 2 || ((state == 5 || state == 7) && GetRunState(instance) == 2))
        PlayHeldInputKeys(instance);
    if (state == 0 || state == 2 || state == 3) {
        // With the transport running, the key change is not flagged here.
        if (!Editor().IsTransportRunning()) instance.keysChanged = 1;
    } else {
        instance.runState = GetRunState(instance);
    }
    instance.prevArpState = AsByte(state);
    Editor().RefreshInstanceButtons();
}

// The first change of the run stashes the bank as it was in the old mode; changing that instance
// back to that mode restores it, any other change starts from the factory bank of the new mode.
void ApplyOperationModeChange(InstanceModel& instance, int, int mode, int flags) {
    // The bank byte already holds the new mode, while opMode still holds the one in force.
    const int previous = instance.opMode;
    if (mode == previous || mode < kModeArpeggiator || mode > kModeGuitarStrum) return;
    bool stashed = false;
    if (gStash.instance == -1) {
        // The stashed copy has to describe the old mode, so its mode byte is set back and its
        // program byte set to 0 for the moment of stashing. Both are put right again below,
        // whether or not the stash succeeded.
        instance.bank.bytes[kBankOperationMode] = AsByte(previous);
        instance.bank.bytes[kBankCurrentProgram] = 0;
        stashed = Banks().StashBank(instance);
        instance.bank.bytes[kBankOperationMode] = AsByte(mode);
        instance.bank.bytes[kBankCurrentProgram] = instance.currentProgram;
        if (stashed) gStash.mode = AsByte(previous);
    }
    const bool current = IsCurrentInstance(instance);
    // These two modes share their bank contents, so a switch between them keeps the bank and goes
    // without a factory load.
    const bool fixedKeysOnly = (previous == kModeArpeggiator && mode == kModeFixedKeys) ||
                               (previous == kModeFixedKeys && mode == kModeArpeggiator);
    if (mode == kModeFixedKeys || previous == kModeFixedKeys) instance.keysChanged = 1;
    // Set before the defaults or the bank are fetched below, because those calls are given the
    // instance and not the mode.
    instance.opMode = AsByte(mode);
    if (current) Editor().ApplyOperationMode(mode);
    if (fixedKeysOnly) {
        // Entering the fixed-key mode resets the input keys of every program to their row
        // defaults; leaving it changes no program byte.
        if (mode == kModeFixedKeys)
            for (ProgramParams& program : instance.programs)
                for (int key = 0; key < kFixedInputKeyCount; ++key)
                    program.bytes[kProgFixedInputKey + key] =
                        AsByte(GetParamDef(instance, FixedInputKeyParam(key)).def);
        if ((flags & kChangeRefresh) && current) {
            Editor().RefreshLaneView();
            Editor().RefreshProgramHeader(true);
            Editor().RefreshProgramSequencePanel();
        }
    } else {
        const bool restore = gStash.instance == instance.instanceNumber && gStash.mode == mode;
        // A restore that fails falls back to the factory bank, so the instance does not keep the
        // bank of the old mode.
        if (!restore || !Banks().RestoreBank(instance)) {
            Bank_Initialize(instance, flags, 2);
            Banks().LoadFactoryBank(instance, 2);
        }
    }
    // Left at -1 until now, so the first change cannot match the restore test above. If stashing
    // failed it stays -1, and the next mode change tries again.
    if (gStash.instance == -1 && stashed) gStash.instance = instance.instanceNumber;
}

void ApplyProgramCount(InstanceModel& instance, int, int count, int) {
    // The stored count is the number of programs minus 8, so the last program is count + 7: a
    // count of 8 means programs 0..15, and current program 20 moves to 15.
    if (instance.currentProgram > count + 7) Program_Select(instance, count + 7, kChangeRefresh);
}

void ApplyCurrentProgram(InstanceModel& instance, int, int program, int) {
    Program_Select(instance, program, kChangeRefresh);
}

void ApplySelectedLane(InstanceModel& instance, int index, int lane, int) {
    // Two rows share this handler. Outside the drum lane mode a change of the drum lane row has no
    // effect here.
    if (index == kParamSelectedLane || instance.opMode == kModeDrumLane)
        SyncSelectedLane(instance, index, lane);
}

void ApplyChainCount(InstanceModel& instance, int, int count, int flags) {
    // A current chain that still exists is left alone. With a count of 4, chain 6 becomes chain 3,
    // and the variation is cleared first because it belonged to the chain that is gone.
    if (instance.Bank(kBankCurrentChain) < count) return;
    instance.bank.bytes[kBankChainVariation] = -1;
    instance.bank.bytes[kBankCurrentChain] = AsByte(count - 1);
    Chain_Select(instance, false, flags);
    // Both bytes were written directly, without ApplyParamChange, so they have to be sent
    // separately.
    SendChainSelection(instance, flags);
}

void ApplyCurrentChain(InstanceModel& instance, int, int, int flags) {
    // The handler's value is not needed: the chosen chain is already in the bank.
    Chain_Select(instance, (flags & kChangeImmediate) != 0, flags);
}

void ApplyVariationSwitch(InstanceModel& instance, int, int, int flags) {
    // While a step is playing and input quantize is on, the switch is just marked as pending and
    // playingVariation keeps its old value. The immediate flag skips the wait.
    if (!(flags & kChangeImmediate) && instance.playingStep != -1 && instance.Bank(kBankInputQuantize) != 0) {
        instance.variationChangePending = 1;
        return;
    }
    instance.playingVariation = instance.Bank(kBankChainVariation);
    // Conditions are stored in a variation, so without one there are none to show.
    if (instance.playingVariation == -1) instance.showConditions = 0;
    Chain_FollowProgramAndShow(instance, flags);
}

// The range of the lane-0 rows follows the instance's own "Semitone range" in the table.
void ApplySemitoneRange(InstanceModel& instance, int, int, int) {
    RefreshStepLanesIfSelected(instance, 0);
}

void ApplyOutOfRangeKeys(InstanceModel& instance, int, int mode, int) {
    // Modes other than 0 leave notes that are already held outside the input range sounding.
    if (mode == 0)
        HeldNotes_ReleaseOutside(instance, instance.Bank(kBankInputRangeLow),
                                 instance.Bank(kBankInputRangeHigh));
}

void ApplySequenceProgram(InstanceModel& instance, int index, int, int) {
    const int position = index - kParamChainProg1;
    // Marks a change when the edited position is the one being played. A position of -1, before
    // the sequence has started, counts as the first one.
    if (instance.seqPosition == position || (instance.seqPosition == -1 && position == 0))
        instance.seqProgramChanged = 1;
}

void ApplySteps(InstanceModel& instance, int, int, int) {
    // The page bounds and step are brought in line with the new step count before the lanes are
    // redrawn from them.
    UpdatePageBoundsAndStep(instance);
    if (IsCurrentInstance(instance)) Editor().RefreshStepLanes();
}

void ApplyLatch(InstanceModel& instance, int, int latch, int flags) {
    // Switching latch on needs nothing here; switching it off has the keys and the variation
    // conditions evaluated anew.
    if (latch != 0) return;
    instance.keysChanged = 1;
    ChainVar_Evaluate(instance, flags);
}

// Switching between an order and its "desc." form mirrors the keys of the key-select lane.
void ApplyOrderAlgorithm(InstanceModel& instance, int, int order, int) {
    // The memo changes only with the direction. From memo 0, order 2 flips nothing and leaves the
    // memo at 0; order 3 then flips the keys and sets it to 3. Flipping on each change would
    // mirror the keys back wrongly.
    if (OrderDirection(order) != OrderDirection(instance.orderMemo)) {
        Program_FlipKeys(instance, instance.CurrentProgramIndex());
        if (IsCurrentInstance(instance) && Editor().IsOpen()) Editor().RepaintLane(kKeySelectLane);
        instance.orderMemo = AsByte(order);
    }
    RefreshStepLanesIfSelected(instance, kKeySelectLane);
}

void ApplyPatternPage(InstanceModel& instance, int, int page, int) {
    Page_Select(instance, page, 0);
}

void ApplyPatternShift(InstanceModel& instance, int, int shift, int flags) {
    // The steps are moved by the difference from the shift already applied: from 3 to 5 they move
    // by 2.
    Program_ShiftPattern(instance, shift - instance.appliedShift, flags & kChangeSend);
}

void ApplyPolyphony(InstanceModel& instance, int index, int, int) {
    CollapseBitLane(instance, index);
}

// Lane 4 is the gate lane in the arpeggiator modes only.
void ApplyGateLaneMode(InstanceModel& instance, int, int mode, int) {
    // Applying the same mode again must not refill the lane, since that would overwrite steps
    // edited in the meantime.
    if (mode == instance.lastGateLaneMode) return;
    instance.lastGateLaneMode = AsByte(mode);
    if (instance.opMode == kModeDrumLane || instance.opMode == kModeGuitarStrum || mode < 0 || mode > 2)
        return;
    // The old gate values are replaced in the whole lane of the current program: with 100 for mode
    // 2, otherwise with 0.
    const int fill = mode == 2 ? 100 : 0;
    for (int step = 0; step < kStepCount; ++step)
        SetParamValue(instance, LaneParam(kGateLane, step), instance.currentProgram, fill, true);
    if (!IsCurrentInstance(instance)) return;
    Editor().RefreshStepLanes();
    if (Editor().IsOpen()) Editor().RepaintLane(kGateLane);
    Editor().RefreshLaneTitle(kGateLane);
}

void ApplyAllNotesOff(InstanceModel& instance, int, int value, int) {
    if (value != 1) return;
    KeyProcessor& keys = instance.keyProcessor;
    for (KeyList& list : keys.lists) list = KeyList{};
    for (int slot = 0; slot < 2; ++slot) {
        keys.chords[slot] = ChordRecord{};
        char* text = instance.infoTexts[6 + slot];
        // The info text is replaced by the name of the empty chord record, and the change is
        // flagged just when the text differs and is on show.
        if (std::strcmp(text, keys.chords[slot].name) != 0) {
            std::strcpy(text, keys.chords[slot].name);
            if (IsCurrentInstance(instance)) instance.textsChanged = 1;
        }
    }
    instance.keysChanged = 1;
    int channel = instance.Bank(kBankMidiOutChannel);
    // A channel setting outside 0..15 falls back to that of the current instance, and the mask
    // keeps the result within the status byte's low four bits.
    if (channel < 0 || channel > 15) channel = CurrentInstance().Bank(kBankMidiOutChannel) & 15;
    // Control change 123 is the MIDI All Notes Off message; channel 2 gives the status byte 0xB2.
    Editor().SendShortMidi(0xB0 + channel, 123, 0);
}

void ApplyChuckStrumMode(InstanceModel& instance, int, int, int flags) {
    // The strum value goes back to its default just for a change that carries the refresh flag;
    // without it the stored value stays.
    if (instance.opMode != kModeGuitarStrum || !(flags & kChangeRefresh)) return;
    const int chuckValue = GuitarParam(kGuitarChuckStrumValue);
    SetParamValue(instance, chuckValue, instance.currentProgram, GetParamDef(instance, chuckValue).def, true);
    if (Editor().IsOpen()) Editor().RefreshParamControls(chuckValue);
}

void ApplyDrumSoloOrOneString(InstanceModel& instance, int, int value, int) {
    if (instance.opMode == kModeDrumLane) RefreshDrumActiveControls();
    if (instance.opMode == kModeGuitarStrum) ConvertOneStringLane(instance, value);
}

void ApplyCurrentMetaChain(InstanceModel& instance, int, int metaChain, int flags) {
    // -1 is passed on as well, so that deselecting the meta-chain takes effect.
    if (metaChain >= -1) MetaChain_Apply(instance, flags);
}

// A new input makes the values meaningless; chord inputs allow "equal" and "not equal" only.
void ApplyConditionInput(InstanceModel& instance, int index, int input, int) {
    // Relies on the row order of a condition, input, operator, then three values: for input 680
    // the operator is 681 and the values are 682..684.
    const int op = index + 1;
    const bool shown = IsCurrentInstance(instance) && Editor().IsOpen();
    // Operators from 2 up are not allowed for inputs 3 and 4, so such a stored operator goes back
    // to 0. The value boxes are then laid out again.
    if ((input == 3 || input == 4) && GetParamValue(instance, op, instance.currentProgram, false) >= 2) {
        SetParamValue(instance, op, instance.currentProgram, 0, false);
        if (shown) Editor().LayoutConditionValueBoxes(op, 1);
    }
    for (int value = op + 1; value <= op + 3; ++value) {
        SetParamValue(instance, value, instance.currentProgram, -1, false);
        if (shown) Editor().RefreshParamControls(value);
    }
}

void ApplyConditionOperator(InstanceModel& instance, int index, int, int) {
    if (IsCurrentInstance(instance)) Editor().LayoutConditionValueBoxes(index, 1);
}

// ----- cases from 700 -----

// With the link on, the unit chooses the instance.
void ApplyInstance(InstanceModel& instance, int, int, int flags) {
    if (Link().IsOff()) SelectCurrentInstance(instance, flags); // which limits "Instance" to 0..7
}

void ApplyMaxPrograms(InstanceModel&, int, int maxPrograms, int) {
    for (int i = 0; i < kInstanceCount; ++i) {
        InstanceModel& each = *GetInstance(i);
        // The count is stored minus 8, so a maximum of 32 is written as 24. This replaces the
        // count of each instance, including those that had fewer programs.
        SetParamValue(each, kParamNumPrograms, each.currentProgram, maxPrograms - 8, false);
        // At the full 128 programs no current program can lie beyond the end, so there is nothing
        // to correct. Flags of 0 keep this from being sent or announced.
        if (maxPrograms < kProgramCount) ApplyParamChange(each, kParamNumPrograms, 0);
    }
}

void ApplySoloMode(InstanceModel&, int, int, int) {
    Editor().RefreshInstanceButtons();
}

void ApplySkin(InstanceModel&, int, int skin, int) {
    if (!Editor().IsOpen()) return;
    // The skin is loaded before the controls are laid out and marked for redrawing, so both steps
    // work with the new one.
    Editor().LoadSkin(skin);
    Editor().LayoutControls();
    Editor().DirtyAllVisibleControls();
}

void ApplyGuiScale(InstanceModel&, int, int scale, int) {
    Editor().ApplyGuiScaleIndex(scale);
}

// ----- the table of cases -----

using ChangeCaseFn = void (*)(InstanceModel& instance, int index, int value, int flags);

// Binds an inclusive index range to one handler. ApplyCase takes the first range that holds the
// index, so ranges in the table should not overlap.
struct ChangeCase {
    int first;          // first index of the case
    int last;           // last index of the case
    ChangeCaseFn apply; // the side effect
};

// "Restart On" only re-evaluates the engine's restart flag, which is not kept here. "Drum lane solo"
// is "OneString poly" in mode 4.
const ChangeCase kChangeCases[] = {
    {kParamArpState, kParamArpState, ApplyArpState},
    {kParamOperationMode, kParamOperationMode, ApplyOperationModeChange},
    {kParamNumPrograms, kParamNumPrograms, ApplyProgramCount},
    {kParamCurrentProgram, kParamCurrentProgram, ApplyCurrentProgram},
    {kParamSelectedLane, kParamSelectedLane, ApplySelectedLane},
    {kParamNumChains, kParamNumChains, ApplyChainCount},
    {kParamCurrentChain, kParamCurrentChain, ApplyCurrentChain},
    {kParamChainVariation, kParamChainVariation, ApplyVariationSwitch},
    {kParamSemitoneRange, kParamSemitoneRange, ApplySemitoneRange},
    {kParamOutOfRangeKeys, kParamOutOfRangeKeys, ApplyOutOfRangeKeys},
    {kParamChainProg1, kParamChainProg8, ApplySequenceProgram},
    {kParamSteps, kParamSteps, ApplySteps},
    {kParamLatch, kParamLatch, ApplyLatch},
    {kParamOrderAlgorithm, kParamOrderAlgorithm, ApplyOrderAlgorithm},
    {kParamPatternPage, kParamPatternPage, ApplyPatternPage},
    {kParamPatternShift, kParamPatternShift, ApplyPatternShift},
    {kParamPolyphonicOctave, kParamPolyphonicKeySel, ApplyPolyphony},
    {kParamGateLaneMode, kParamGateLaneMode, ApplyGateLaneMode},
    {kParamSendAllNotesOff, kParamSendAllNotesOff, ApplyAllNotesOff},
    {kParamDrumLaneSelected, kParamDrumLaneSelected, ApplySelectedLane},
    {GuitarParam(kGuitarChuckStrumMode), GuitarParam(kGuitarChuckStrumMode), ApplyChuckStrumMode},
    {kParamDrumLaneSolo, kParamDrumLaneSolo, ApplyDrumSoloOrOneString},
    {kParamCurMetaChain, kParamCurMetaChain, ApplyCurrentMetaChain},
    {kParamCondInput1, kParamCondInput1, ApplyConditionInput},
    {kParamCondOperator1, kParamCondOperator1, ApplyConditionOperator},
    {kParamCondInput2, kParamCondInput2, ApplyConditionInput},
    {kParamCondOperator2, kParamCondOperator2, ApplyConditionOperator},
    {kParamInstance, kParamInstance, ApplyInstance},
    {kParamMaxPrograms, kParamMaxPrograms, ApplyMaxPrograms},
    {kParamSoloMode, kParamSoloMode, ApplySoloMode},
    {kParamGuiSkin, kParamGuiSkin, ApplySkin},
    {kParamGuiScale, kParamGuiScale, ApplyGuiScale},
};

void ApplyCase(InstanceModel& instance, int index, int value, int flags) {
    const auto found =
        std::find_if(std::begin(kChangeCases), std::end(kChangeCases),
                     [index](const ChangeCase& c) { return index >= c.first && index <= c.last; });
    // An index without a case is normal and has no side effect of its own.
    if (found != std::end(kChangeCases)) found->apply(instance, index, value, flags);
}

// ----- the note preview -----

// With the transport stopped, a drum note of the selected drum lane or the palm-mute note sounds
// as a preview in the held-note list.
void PreviewNote(InstanceModel& instance, int index, int value) {
    if (instance.transportRunning) return;
    if (instance.opMode == kModeDrumLane && index >= kFirstDrumLaneParam && index < kFirstLaneParam) {
        const int lane = instance.Bank(kBankDrumLaneSelected);
        const int first = DrumParam(lane, kDrumNote1);
        // The lane check also covers the index computed from it just above. Values below 6 are not
        // notes: 6 is note 0 and 66 is note 60.
        if (IsLaneNumber(lane) && index >= first && index < first + kDrumNoteCount && value >= 6)
            HeldNotes_Insert(instance, MakePreviewNote(value - 6, 64, instance.Bank(kBankMidiOutChannel)));
    } else if (instance.opMode == kModeGuitarStrum && index == GuitarParam(kGuitarPalmMuteNote) &&
               value >= 1) {
        // The palm-mute channel counts from 1, and 0 means the instance's own output channel: 10
        // is sent as 9.
        const int channel = instance.Bank(kBankPalmMuteChannel);
        HeldNotes_Insert(
            instance,
            MakePreviewNote(value - 1, 96, channel > 0 ? channel - 1 : instance.Bank(kBankMidiOutChannel)));
    }
}
} // namespace

// ----- ApplyParamChange, SendChainSelection, SyncSelectedLane, the bank stash -----

void ApplyParamChange(InstanceModel& instance, int index, int flags) {
    if (index < 0 || index >= kParamCount) return;
    // Read back after the store, so handlers see the clamped value, with bit-set lanes as raw
    // bits.
    const int32_t value = GetParamValue(instance, index, instance.currentProgram, false);
    // Sent before the handler runs, so that what the handler itself sends reaches the link after
    // this parameter.
    if (flags & kChangeSend) Link().SendParamToUnit(instance.instanceNumber, index);
    if (flags & kChangeInfo) Editor().ShowParamInfo(instance.instanceNumber, index);
    if (index < kFirstSystemParam) {
        if (instance.opMode == kModeFixedKeys && index >= FixedInputKeyParam(0) &&
            index < FixedInputKeyParam(kFixedInputKeyCount))
            instance.keysChanged = 1;
        ApplyCase(instance, index, value, flags);
        if (index >= kParamMetaChainI1 && index <= kParamMetaChainI8 && value != -1) {
            // Each of the eight entry rows stands for one instance, so the switch goes to that
            // instance and not to the one passed in: row 174 is instance 0. An entry of -1 leaves
            // its instance as it is.
            InstanceModel& entryInstance = *GetInstance(index - kParamMetaChainI1);
            MetaChain_SwitchInstance(entryInstance, value, flags);
            SendChainSelection(entryInstance, flags);
        }
        // Refreshed after the handler, so the control shows the state the handler left behind.
        if (flags & kChangeRefresh) Editor().RefreshParamControls(index);
    } else {
        ApplyCase(instance, index, value, flags);
        // System and GUI rows are refreshed whatever the flags say; the indexes between the two
        // groups are not refreshed here.
        if (index <= kLastSystemRefreshed || index >= kFirstGuiParam) Editor().RefreshParamControls(index);
        // The settings file keeps the GUI settings. The sender writes it after sending one; a
        // change that is not sent (the link off, the unit's own, the host's) is written here.
        if (index >= kFirstGuiParam && index <= kLastGuiParam && !(flags & kChangeSend))
            Editor().WriteSettingsFile();
    }
    PreviewNote(instance, index, value);
}

void ApplyParamChange(int instance, int index, int flags) {
    if (InstanceModel* record = GetInstance(instance)) ApplyParamChange(*record, index, flags);
}

void SendChainSelection(const InstanceModel& instance, int flags) {
    if (!(flags & kChangeSend)) return;
    // The chain goes first, because the variation number refers to a variation of that chain.
    Link().SendParamToUnit(instance.instanceNumber, kParamCurrentChain);
    Link().SendParamToUnit(instance.instanceNumber, kParamChainVariation);
}

void SyncSelectedLane(InstanceModel& instance, int index, int lane) {
    if (!IsLaneNumber(lane)) return;
    Editor().SelectLane(instance.instanceNumber, lane);
    if (instance.opMode != kModeDrumLane) return;
    // In the drum lane mode "Selected lane" and the drum lane row hold the same lane. The other
    // row is stored without ApplyParamChange, so the two handlers do not call each other in turn.
    const int other = index == kParamSelectedLane ? kParamDrumLaneSelected : kParamSelectedLane;
    SetParamValue(instance, other, instance.currentProgram, lane, false);
    const bool open = Editor().IsOpen();
    if (IsCurrentInstance(instance) && open) Editor().ShowDrumLane(lane);
    InstanceModel& shown = CurrentInstance();
    for (int note = 0; note < kDrumNoteCount; ++note) {
        if (instance.noteMarks[note] == 0) continue;
        instance.noteMarks[note] = 0;
        // The instance's own marks are cleared in any case. The current instance's mark and the
        // highlight on screen go just when the editor is open and both instances have the same
        // drum lane selected.
        if (open && shown.Bank(kBankDrumLaneSelected) == instance.Bank(kBankDrumLaneSelected)) {
            shown.noteMarks[note] = 0;
            Editor().ClearDrumNoteHighlight(lane, note);
        }
    }
    if (instance.Bank(kBankDrumLaneSolo) == 1) RefreshDrumActiveControls();
}

BankStash& OperationModeStash() {
    return gStash;
}

void ClearBankStash() {
    // Clearing the instance is enough: the next operation mode change finds -1 and stashes a new
    // bank.
    gStash.instance = -1;
}
