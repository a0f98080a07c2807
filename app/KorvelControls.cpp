// The main object: the callbacks of the editor's controls.

#include "app/Korvel.h"

#include "app/KorvelSupport.h"
#include "link/UnitLink.h"
#include "model/Chains.h"
#include "model/GlobalState.h"
#include "model/LinkCommand.h"
#include "model/ParamAccess.h"
#include "model/ParamChange.h"
#include "model/ParamTable.h"
#include "model/ProgramOps.h"

#include <algorithm>
#include <bit>
#include <cstdio>

// The outputs get their defaults before the checks, so a refused instance or index still leaves
// them defined.
int Korvel::GetParamForControl(int param, int instance, bool* isNeutral, int* valueCount) {
    if (isNeutral) *isNeutral = false;
    if (valueCount) *valueCount = 0;
    const InstanceModel* record = instance == -1 ? &Current() : GetInstance(instance);
    if (!record || !IsParamIndex(param)) return 0;
    const int value = GetParamValue(*record, param, record->currentProgram, true);
    const ParamInfo_t row = GetParamDef(*record, param);
    if (isNeutral) {
        bool neutral = value == row.neutral;
        // A bit set whose value equals the neutral one counts as neutral only with at most one bit
        // on in its raw value. With min 0 and max 3 the mask is 15: raw 4 stays neutral, raw 5 has
        // two bits and does not. At most the low 7 bits count, and an empty range gives mask 0,
        // which leaves it neutral.
        if (neutral && row.kind == kKindBitSet) {
            const int bits = std::min(7, row.max - row.min + 1);
            const uint32_t mask = bits > 0 ? (1u << bits) - 1u : 0u;
            const auto raw = uint32_t(GetParamValue(*record, param, record->currentProgram, false));
            neutral = std::popcount(raw & mask) <= 1;
        }
        *isNeutral = neutral;
    }
    if (valueCount) *valueCount = row.max - row.min + 1;
    return value;
}

// Handles two kinds of control, the program chain slots and the lane steps; a click on any other
// parameter changes nothing.
void Korvel::OnParamControlClick(int param) {
    InstanceModel& current = Current();
    const int program = current.currentProgram;
    if (param >= kParamChainProg1 && param <= kParamChainProg8) {
        const int slotProgram = GetParamValue(current, param, program, true);
        // A negative value means the slot holds no program to select.
        if (slotProgram < 0) return;
        const int arpState = GetParamValue(current, kParamArpState, program, true);
        const bool stopped = current.transportRunning != 1 && current.runState == 0;
        // In these states the click selects the program and leaves the sequence position alone.
        // Otherwise the click counts only with the page lock at 1, and then the position moves to
        // the slot as well.
        if (stopped || arpState == 0 || arpState == 2 || arpState == 3) {
            Program_Select(current, slotProgram, kChangeRefresh | kChangeSend);
        } else if (GetParamValue(current, kParamPageLock, program, true) == 1) {
            Program_Select(current, slotProgram, kChangeRefresh | kChangeSend);
            // The distance from the first slot is the position, so the third slot gives 2.
            current.seqPosition = int8_t(param - kParamChainProg1);
            Editor().SetProgSeqPosition(current.instanceNumber, current.seqPosition);
            current.shownSeqPosition = current.seqPosition;
        }
        return;
    }
    if (!IsLaneParam(param)) return;
    const int step = StepOfParam(param);
    const int lane = LaneOfParam(param);
    // Stored even while the editor is closed; the lane change, the highlight and the message to
    // the unit below need it open.
    current.selectedStep = int8_t(step);
    if (!IsGuiOpen()) return;
    // A click in another lane makes that lane the selected one in the editor, the model and the
    // unit. Within the same lane only the old highlight has to go.
    if (lane != GetParamValue(current, kParamSelectedLane, program, true)) {
        Editor().SelectLane(current.instanceNumber, lane);
        SetParamValue(current, kParamSelectedLane, program, lane, true);
        Link().SendParamToUnit(current.instanceNumber, kParamSelectedLane);
    } else {
        view_->DropStepHighlight(lane);
    }
    view_->SetSelectedStep(lane, step);
    const uint8_t payload[2] = {uint8_t(current.selectedStep), uint8_t(current.shownPage)};
    SendLinkMessage(kCmdStepSelect, current.instanceNumber, payload);
    Editor().RefreshStepLanes();
}

// Names are sent as read back from where they were stored, not as typed, so the unit gets the same
// text the model holds.
void Korvel::ApplyEditedName(int type, const char* text) {
    if (!text) return;
    InstanceModel& current = Current();
    const auto instance = uint8_t(current.instanceNumber);
    switch (type) {
    case kEditProgram: {
        const int program = current.currentProgram;
        const bool hasProgram = program >= 0 && program < kProgramCount;
        if (hasProgram) Program_SetName(current, program, text);
        // Without a valid program nothing is stored, but the message still goes out with an empty
        // name.
        GetLink().SendLinkText(kCmdProgramName, instance, hasProgram ? current.programNames[program] : "",
                               kNameSize);
        break;
    }
    case kEditChain: {
        const int chain = current.ChainInEffect();
        const bool hasChain = chain >= 0;
        if (hasChain) Chain_SetName(current, chain, text);
        GetLink().SendLinkText(kCmdChainName, instance,
                               hasChain ? current.chains[chain].name : "- no chain -", kNameSize);
        break;
    }
    case kEditMetaChain:
        MetaChain_SetName(MetaChains().current, text);
        Link_SendMetaChainName();
        break;
    case kEditInstance: {
        char* name = InstanceNameTable().names[instance];
        // The "%s" format keeps a percent sign in the name literal, and the size limit cuts a long
        // name and ends it with a zero.
        std::snprintf(name, kInstanceNameSize, "%s", text);
        GetLink().SendLinkText(kCmdInstanceName, instance, name, kInstanceNameSize);
        break;
    }
    default: break;
    }
}

void Korvel::SwapStepsCmd(int stepA, int stepB) {
    InstanceModel& current = Current();
    // The flags leave out kChangeSend; the unit learns of the swap from the one message below.
    Program_SwapSteps(current, stepA, stepB, kChangeRefresh);
    // The target step goes before the dragged one: dragging step 2 onto step 5 ends the payload
    // with 5, 2.
    const uint8_t payload[4] = {kSwapStepsCode, uint8_t(current.currentProgram), uint8_t(stepB),
                                uint8_t(stepA)};
    SendLinkMessage(kCmdSwapSteps, current.instanceNumber, payload);
}
