// The main object: the unit coming and going, the operation mode, the port lists, the lane the
// matrix edits, and the host data of the framework base.

#include "app/Korvel.h"

#include "app/MidiConnection.h"
#include "editor/EditorControls.h"
#include "framework/IGraphics.h"
#include "link/UnitLink.h"
#include "model/ParamAccess.h"

#include <chrono>
#include <thread>

namespace {

constexpr int kUnitSettleMs = 200; // wait after a USB notice before the ports are set up

} // namespace

// Works on changes: a notice equal to the stored state is dropped before any wait or port set-up.
// Any nonzero argument counts as 1.
void Korvel::OnUnitConnectionChange(int connected) {
    if (!midiConnection) return;
    const uint8_t notified = connected ? 1 : 0;
    if (notified == midiConnection->connected) return;
    // Blocks the calling thread for the settling time unless the waitMs hook takes over the wait.
    // With no setUpMidiPorts hook the result is 0, meaning not connected.
    const auto setUp = [this] {
        if (waitMs)
            waitMs(kUnitSettleMs);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(kUnitSettleMs));
        midiConnection->connected = setUpMidiPorts && setUpMidiPorts() ? 1 : 0;
        return midiConnection->connected == 1;
    };
    if (notified == 0) {
        midiConnection->connected = 0;
        setUp();
        ShowStatusMessageTimed("Korvel HX disconnected");
        GetLink().Link_Reset();
        SetSyncIndicator(false);
        return;
    }
    // A failed set-up leaves connected at 0, so the next connect notice still differs from the
    // stored state and tries again.
    const bool found = setUp();
    ShowStatusMessageTimed(found ? "Korvel HX connected" : "Korvel HX connection Error");
    GetLink().Link_Reset();
    if (!found) SetSyncIndicator(false);
}

// Does nothing without a graphics object. The mode mask and lane layout are set before the
// arpeggiator block is selected again; another selected block is left as it is.
void Korvel::ApplyOperationMode(int mode) {
    IGraphics* graphics = GetGraphics();
    if (!graphics) return;
    // A mode from a file or the unit outside 1..4 is shown as the arpeggiator.
    if (mode < kModeArpeggiator || mode > kModeGuitarStrum) mode = kModeArpeggiator;
    graphics->BeginBatch();
    graphics->Graphics_SetModeMask(ModeMaskOf(mode));
    view_->LayoutLanes(mode);
    if (view_->SelectedBlock() == kBlockArpMain) view_->SelectBlock(kBlockArpMain, true);
    graphics->EndBatch();
}

void Korvel::SetMidiOutPortList(const std::vector<std::string>& names, int selected) {
    view_->SetPortNames(PortBox::MidiOut, names, selected);
}

void Korvel::SetMidiInPortList(const std::vector<std::string>& names, int selected) {
    view_->SetPortNames(PortBox::MidiIn, names, selected);
}

// Lanes lie one after another, kStepCount parameters apiece, so lane 2 starts at kFirstLaneParam +
// 2 * kStepCount. The loop visits every title, which also puts out the one lit before.
void Korvel::ShowLaneInMatrix(int lane) {
    if (!IsGuiOpen() || lane < 0 || lane >= kLaneCount) return;
    view_->SetMatrixParam(kFirstLaneParam + kStepCount * lane);
    for (int k = 0; k < kLaneCount; ++k) view_->SetLaneTitleLit(k, k == lane);
    Editor().RefreshStepLanes();
}

int Korvel::GetMidiOutChannel() {
    return GetParamInt(kParamMidiOutChannel);
}

bool Korvel::PassesPitchBend() {
    return GetParamInt(kParamFltPitchBend) == 1;
}

bool Korvel::IsClockRunning() {
    return Current().runState == 1;
}

uint8_t Korvel::GetEngineStateByte() {
    return Current().engineMarks;
}

// Rewinds the positions, with -1 for no step and no sequence position yet, and returns the chain
// still playing; the chain itself is not switched here.
int Korvel::ResetTransport() {
    InstanceModel& current = Current();
    current.position.chainPosition = 0;
    current.position.chainStart = 0;
    current.lastPlayingStep = 0;
    current.playingStep = -1;
    current.seqPosition = -1;
    // With chain 2 playing and chain 5 stored as current, the switch is marked pending. When both
    // agree, the flag keeps whatever value it had.
    if (current.playingChain != GetParamValue(current, kParamCurrentChain, current.currentProgram, true))
        current.chainSwitchPending = 1;
    return current.playingChain;
}
