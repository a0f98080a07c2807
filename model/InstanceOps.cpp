/*
 * Switches the current instance and resets or replaces whole banks. A switch takes its number from
 * the system settings, moves the global pointer and then updates the editor inside one batch.
 * Initialising and copying a bank both pass through ResetPlayingState, so that no chain or
 * variation of the old bank stays in effect, and finish the model side with UpdatePageBounds. The
 * flags choose whether the editor is refreshed and a status text is shown.
 */
#include "model/InstanceOps.h"

#include <algorithm>
#include <cstdio>

#include "model/Chains.h"
#include "model/EditClipboard.h"
#include "model/EditorHooks.h"
#include "model/GlobalState.h"
#include "model/OpsSupport.h"
#include "model/ParamChange.h"
#include "model/ParamNames.h"
#include "model/PlayState.h"
#include "model/ProgramOps.h"

namespace {
constexpr int kSystemInstance = 0; // SystemSettings element of "Instance"
constexpr int kSystemSoloMode = 3; // SystemSettings element of "SoloMode"

bool IsOperationMode(int mode) {
    return mode >= kModeArpeggiator && mode <= kModeGuitarStrum;
}

// The playing state after a bank changed under the instance; in the drum sequencer the selected
// drum lane follows "Selected lane".
void ResetPlayingState(InstanceModel& instance) {
    instance.playingChain = -1;
    instance.playingVariation = -1;
    instance.showConditions = 0;
    instance.pageLock = 0;
    const int mode = instance.Bank(kBankOperationMode);
    // A mode byte outside 1..4 leaves opMode as it was, and the drum lane test below then goes by
    // that earlier mode.
    if (IsOperationMode(mode)) instance.opMode = static_cast<int8_t>(mode);
    if (instance.opMode == kModeDrumLane &&
        instance.Bank(kBankDrumLaneSelected) != instance.Bank(kBankSelectedLane)) {
        // The byte is written before the change is applied; when the two lane bytes already agree,
        // neither step runs.
        instance.bank.bytes[kBankDrumLaneSelected] = instance.Bank(kBankSelectedLane);
        ApplyParamChange(instance, kParamDrumLaneSelected, 0);
    }
}
} // namespace

void SelectCurrentInstance(InstanceModel& calledOn, int flags) {
    SystemSettings& system = SystemSettingsBlock();
    // The limited number is written back, so the setting and the pointer agree: 9 becomes 7, -1
    // becomes 0.
    const int number = std::clamp(WordAsInt(system.element[kSystemInstance]), 0, kInstanceCount - 1);
    system.element[kSystemInstance] = IntAsWord(number);
    SetCurrentInstancePointer(number);
    // May be the same record as calledOn when the number did not change.
    InstanceModel& next = CurrentInstance();
    Editor().SetCurrentInstance(number);
    Editor().BeginBatch();
    UpdatePageBounds(next);
    if ((flags & kChangeRefresh) && Editor().IsOpen()) {
        Editor().ShowPlayingPage(number, next.playingPage);
        Editor().ShowStepPage(number, next.shownPage);
    }
    const int mode = next.Bank(kBankOperationMode);
    // Compared with the mode of the instance being left, since the editor still shows that one:
    // going from mode 1 to a bank with mode 3 applies 3, while a bank with mode 1 needs no switch.
    if (mode != calledOn.opMode && IsOperationMode(mode)) {
        // Must come before opMode is overwritten, as it needs the old mode to notice that fixed
        // keys are being left as well as entered.
        if (mode == kModeFixedKeys || next.opMode == kModeFixedKeys) next.keysChanged = 1;
        next.opMode = static_cast<int8_t>(mode);
        Editor().ApplyOperationMode(mode);
    }
    if (WordAsInt(system.element[kSystemSoloMode]) == 1) Editor().RefreshInstanceButtons();
    if (flags & kChangeRefresh) Editor().RefreshForInstance();
    // Closes the batch begun above; an early return added between the two would leave it open.
    Editor().EndBatch();
}

void Bank_Initialize(InstanceModel& instance, int flags, int type) {
    Program_Initialize(instance, 0, type, 0);
    Programs_InitializeFrom(instance, 1);
    // Selected only after all programs have been initialised, so that the selection works on fresh
    // data.
    Program_Select(instance, 0, 0);
    // Program 0 may have been current already; its lanes are fresh either way.
    instance.appliedShift = 0;
    instance.patternShift = 0;
    // Modes 1 and 2 start on lane 2 and the drum sequencer on lane 0; guitar strum gets no lane
    // here. This has to precede ResetPlayingState, which copies the selected lane into the drum
    // lane byte.
    if (instance.opMode == kModeArpeggiator || instance.opMode == kModeFixedKeys)
        instance.bank.bytes[kBankSelectedLane] = 2;
    if (instance.opMode == kModeDrumLane) instance.bank.bytes[kBankSelectedLane] = 0;
    for (int chain = 0; chain < kChainCount; ++chain) Chain_Initialize(instance, chain, 0);
    // The names and meta-chains are shared by all instances, so resetting any other bank must
    // leave them alone.
    if (instance.instanceNumber == 0 && type == 1) {
        InstanceNames& names = InstanceNameTable();
        for (int i = 0; i < kInstanceCount; ++i)
            std::snprintf(names.names[i], kInstanceNameSize, "Instance%01d", i + 1);
        for (int metaChain = 0; metaChain < kMetaChainCount; ++metaChain) MetaChain_Initialize(metaChain, 0);
    }
    ResetPlayingState(instance);
    // Page and step values of the old bank are cleared before the bounds are worked out again.
    instance.pageCount = 0;
    instance.shownPage = 0;
    instance.playingPage = 0;
    instance.litPlayingPage = 0;
    instance.stepsOnPage = 0;
    instance.selectedStep = 0;
    UpdatePageBounds(instance);
    if (flags & kChangeRefresh) Editor().RefreshProgramView(instance.instanceNumber);
    if (flags & kChangeStatus) {
        ShowTimedStatus("Bank at Instance i%d was initialized", instance.instanceNumber + 1);
        // Tied to the status flag: a call without kChangeStatus does not empty the clipboard here.
        Clipboard_Empty();
    }
}

void Bank_CopyFrom(InstanceModel& destination, const InstanceModel& source) {
    // Copying onto itself would needlessly reset the playing state, and std::copy does not allow
    // its target to start inside the source range.
    if (&destination == &source) return;
    // Only bank data is copied; the instance number, main object and held notes remain the
    // destination's own.
    destination.bank = source.bank;
    std::copy(std::begin(source.chains), std::end(source.chains), destination.chains);
    std::copy(std::begin(source.programs), std::end(source.programs), destination.programs);
    std::copy(std::begin(source.lanes), std::end(source.lanes), destination.lanes);
    for (int program = 0; program < kProgramCount; ++program)
        CopyName(destination.programNames[program], source.programNames[program]);
    // Runs after the bank bytes are copied because it reads the operation mode and lanes from
    // them.
    ResetPlayingState(destination);
    // The copied bank may have other programs and steps: select its program and recompute pages.
    Program_Select(destination, destination.Bank(kBankCurrentProgram), 0);
    UpdatePageBounds(destination);
}
