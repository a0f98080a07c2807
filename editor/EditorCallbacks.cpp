#include "editor/EditorCallbacks.h"

#include "controls/IKorvDragBoxBt.h"
#include "controls/IKorvPanel.h"
#include "controls/ParamCallbacks.h"
#include "editor/EditorControls.h"
#include "editor/EditorHost.h"
#include "editor/EditorMenuHooks.h"
#include "editor/StatusOverlay.h"
#include "framework/IGraphics.h"
#include "framework/IPlugBase.h"
#include "model/GlobalState.h"
#include "model/LinkCommand.h"
#include "model/LinkHooks.h"
#include "model/ParamAccess.h"
#include "model/ParamChange.h"
#include "model/ParamNames.h"
#include "model/ParamTable.h"
#include "model/ParamText.h"

#include <algorithm>
#include <cstdio>

// Sections:
//   parameter roles
//   name fields
//   LED bars, block selector, instance bar
//   buttons, status
//   matrix editor

namespace {

// What a control's change does: refresh, info line, send to the unit.
constexpr int kControlChange = kChangeRefresh | kChangeInfo | kChangeSend;
// The system-DPI setting of the GUI scale index.
constexpr int kSystemScaleIndex = -3;
// The percent at which the GUI scale index alone decides the scale.
constexpr int kIndexScalePercent = 100;
// ARP State values of an instance that plays nothing.
constexpr int kArpStateOff = 0;
constexpr int kArpStateOffCcThru = 3;
// The overlay dialog's purpose and its OK answer.
constexpr int kDialogModeChange = 1;
constexpr int kDialogOk = 1;
// Page bits of the block panel's blocks and of the chain panel's views.
constexpr int kBlockPageBits = kPageArpMain | kPageSettings | kPageHwOnly;
// Step lane bytes: the choice in bits 0..2, the velocity doubled in bits 3..7.
constexpr int kStepChoiceBits = 0x07;
constexpr int kStepVelocityBits = 0xF8;
constexpr int kMaxVelocity = 127;
// A bit-set step of lane 0 in the guitar-strum mode: its choice row 2 stands for "no bits".
constexpr int kStrumEmptyRow = 2;
constexpr int kStepBits = 8;

template <typename Hook, typename... Args>
void Open(const Hook& hook, Args... args) {
    if (hook) hook(args...);
}

// Whether p is the 'Active' parameter of one of the six drum lanes.
bool IsDrumActiveParam(int param) {
    for (int lane = 0; lane < kLaneCount; ++lane)
        if (param == DrumParam(lane, kDrumActive)) return true;
    return false;
}

} // namespace

// ---- parameter roles

InstanceModel* EditorCallbacks::InstanceOf(int instance) const {
    return instance == -1 ? &host_.Current() : GetInstance(instance);
}

DragBoxCallbacks EditorCallbacks::Param() const {
    return {.setParam = SetParam(),
            .getParam = GetParam(),
            .paramText = [this](int param, int instance,
                                char* text) { GetParamTextForControl(param, instance, text); },
            .leftClick = [this](IRECT*, int param) { host_.OnParamControlClick(param); },
            .rightClick = RightClick()};
}

SetParamFunc EditorCallbacks::SetParam() const {
    return [this](int param, int instance, int value) { StoreParam(param, instance, value); };
}

GetParamFunc EditorCallbacks::GetParam() const {
    return [this](int param, int instance, bool* isDefault, int* range) {
        return host_.GetParamForControl(param, instance, isDefault, range);
    };
}

RightClickFunc EditorCallbacks::RightClick() const {
    return [this](IRECT* rect, int param) { OpenParamMenu(-1, rect, param); };
}

RightClickFunc EditorCallbacks::RightClickOfBox(const IControl* box) const {
    return [this, box](IRECT* rect, int param) { OpenParamMenu(box->subIndex, rect, param); };
}

RightClickFunc EditorCallbacks::LabelRightClick() const {
    return [this](IRECT* rect, int param) {
        if (param == kParamCurrentProgram) Open(menus_.showProgramMenu, rect);
    };
}

// The value is stored in the program in force of the instance and the change applied whether
// or not it changed what was stored.
void EditorCallbacks::StoreParam(int param, int instance, int value) const {
    InstanceModel* model = InstanceOf(instance);
    if (!model) return;
    SetParamValue(*model, param, model->currentProgram, value, true);
    ApplyParamChange(*model, param, kControlChange);
}

void EditorCallbacks::GetParamTextForControl(int param, int instance, char* text) const {
    text[0] = '\0';
    if (param == kParamGuiScale) {
        const GuiSettings& gui = GuiSettingsBlock();
        if (gui.guiScaleIndex == kSystemScaleIndex)
            std::snprintf(text, kParamTextSize, "system (%d%%)", int(gui.guiScalePercent));
        else if (gui.guiScalePercent == kIndexScalePercent)
            ParamValueToTextUnit(host_.Current(), param, text, kParamTextSize);
        else
            std::snprintf(text, kParamTextSize, "%d%% (manual)", int(gui.guiScalePercent));
        return;
    }
    if (const InstanceModel* model = InstanceOf(instance))
        ParamControlText(*model, param, text, kParamTextSize);
}

// In the drum sequencer the lanes' 'Active' boxes open the solo menu; every other right press
// opens the parameter's menu for the instance the control shows.
void EditorCallbacks::OpenParamMenu(int instance, IRECT* rect, int param) const {
    if (host_.Current().opMode == kModeDrumLane && IsDrumActiveParam(param))
        Open(menus_.showDrumLaneSoloMenu, rect, param);
    else
        Open(menus_.showParamPopupMenu, instance, rect, param);
}

// ---- name fields

NameCommitFunc EditorCallbacks::NameCommit() const {
    return [this](int type, const char* text) { host_.ApplyEditedName(type, text); };
}

// A chain name can be edited only while a chain is in effect.
NameMayEditFunc EditorCallbacks::NameMayEdit() const {
    return [this](int type) { return type != kEditChain || host_.Current().ChainInEffect() >= 0; };
}

NameMenuFunc EditorCallbacks::NameMenu() const {
    return [this](int type, IRECT* rect) {
        if (type == kEditProgram) Open(menus_.showProgramMenu, rect);
        if (type == kEditChain) Open(menus_.showChainNameMenu, rect);
    };
}

// ---- LED bars, block selector, instance bar

LedBarSwapFunc EditorCallbacks::LedBarSwap() const {
    return [this](int from, int to) { host_.SwapStepsCmd(from, to); };
}

BlockChangeFunc EditorCallbacks::BlockChange() const {
    return [this](BlockMask mask, int clearMask, bool redraw) { ChangeBlock(mask, clearMask, redraw); };
}

void EditorCallbacks::ChangeBlock(int mask, int clearMask, bool redraw) const {
    IGraphics* graphics = host_.Plug().GetGraphics();
    if (!graphics) return;
    graphics->Graphics_SetPageMask((graphics->pageMask & ~clearMask) | mask);
    if (!redraw) return;
    if (mask & kBlockPageBits)
        graphics->DirtyOverlappingControls(controls_.mBlockPanel, redraw);
    else if (mask & kChainPageBits)
        graphics->DirtyOverlappingControls(controls_.mChainPanel, true);
}

InstanceActiveFunc EditorCallbacks::InstanceActive() const {
    return [](int instance) {
        const InstanceModel* model = GetInstance(instance);
        if (!model) return 0;
        const int state = GetParamValue(*model, kParamArpState, model->currentProgram, true);
        return state != kArpStateOff && state != kArpStateOffCcThru ? 1 : 0;
    };
}

InstanceSelectFunc EditorCallbacks::InstanceSelect() const {
    return [this](int instance) { SelectInstance(instance); };
}

// With the link on, the unit is asked to switch (parameter 'Instance' := k) and the switch
// happens when it answers; with it off, 'Instance' is set here and applied on the instance it
// named, which makes instance k current.
void EditorCallbacks::SelectInstance(int instance) const {
    if (instance < 0 || instance >= kInstanceCount) return;
    InstanceModel& current = host_.Current();
    if (!Link().IsOff()) {
        const uint8_t payload[3] = {uint8_t(kParamInstance >> 8), uint8_t(kParamInstance & 0xFF),
                                    uint8_t(instance)};
        host_.Plug().SendLinkMessage(kCmdParamValue, current.instanceNumber, payload);
        return;
    }
    const int named = GetParamValue(current, kParamInstance, current.currentProgram, true);
    InstanceModel* previous = GetInstance(named);
    SetParamValue(current, kParamInstance, current.currentProgram, instance, true);
    ApplyParamChange(previous ? *previous : current, kParamInstance, kChangeRefresh);
}

InstanceMenuFunc EditorCallbacks::InstanceMenu() const {
    return [this](IRECT* rect, int instance) { Open(menus_.showInstanceSoloMenu, rect, instance); };
}

// ---- buttons, status

std::function<void(IRECT* rect)> EditorCallbacks::MainMenu() const {
    return [this](IRECT* rect) { Open(menus_.showMainMenu, rect); };
}

std::function<void(IRECT* rect)> EditorCallbacks::SendMenu() const {
    return [this](IRECT* rect) { Open(menus_.showSendMenu, rect); };
}

std::function<void(IRECT* rect)> EditorCallbacks::ReceiveMenu() const {
    return [this](IRECT* rect) { Open(menus_.showReceiveMenu, rect); };
}

std::function<void(IRECT* rect, int param)> EditorCallbacks::ProgramChooser() const {
    return [this](IRECT* rect, int param) { Open(menus_.showProgramChooser, rect, param); };
}

std::function<bool()> EditorCallbacks::UnitPlaying() const {
    return [this] { return host_.UnitPlaying(); };
}

std::function<StatusPanelContent()> EditorCallbacks::StatusContent() const {
    return [this] {
        const StatusOverlay& status = host_.Status();
        return StatusPanelContent{status.text, status.timeoutMs, int(status.progress)};
    };
}

std::function<void()> EditorCallbacks::CloseStatus() const {
    return [this] { host_.CloseStatus(); };
}

// ---- matrix editor

MatrixRoles EditorCallbacks::Matrix() const {
    auto current = [this]() -> InstanceModel& { return host_.Current(); };
    return {
        .shownPage = [current] { return int(current().shownPage); },
        .pageSteps = [current] { return int(current().stepsOnPage); },
        .mode = [current] { return int(current().opMode); },
        .getValue =
            [current](int param, bool decode) {
                const InstanceModel& m = current();
                return int(GetParamValue(m, param, m.currentProgram, decode));
            },
        .valueText =
            [current](int param, char* text) {
                ParamValueToText(current(), param, text, kParamTextSize, false);
            },
        .formatValue =
            [current](int param, char* text, int value, bool withUnit) {
                FormatParamValue(current(), param, text, kParamTextSize, value, withUnit);
            },
        .paramDef = [current](int param) { return GetParamDef(current(), param); },
        .isValueSet = [this](int param, int value) { return IsValueSet(param, value); },
        .toggleValue =
            [current](int param, int value) {
                InstanceModel& m = current();
                ToggleStepValue(m, param, value);
                ApplyParamChange(m, param, kControlChange);
            },
        .setValue =
            [current](int param, int value) {
                InstanceModel& m = current();
                SetParamValue(m, param, m.currentProgram, value, true);
                ApplyParamChange(m, param, kControlChange);
            },
        .getVelocity =
            [current](int param) {
                const InstanceModel& m = current();
                return GetStepVelocity(m, param, m.currentProgram);
            },
        .setVelocity = [this](int param, int velocity) { SetVelocity(param, velocity); },
        .dialogAnswer = [this](ScreenDialogAction_t action, int answer) { AnswerDialog(action, answer); },
        .laneMenu = [this](IRECT* rect, int param, bool velocityArea,
                           int value) { Open(menus_.showStepLaneMenu, rect, param, velocityArea, value); },
    };
}

// Whether choice row `value` of a bit-set step is set. In the guitar-strum mode the first lane's
// row 2 stands for a step without bits, and the rows above it for bits 2 and up.
bool EditorCallbacks::IsValueSet(int param, int value) const {
    const InstanceModel& m = host_.Current();
    int bit = value - GetParamDef(m, param).min;
    const int bits = GetParamValue(m, param, m.currentProgram, false);
    if (m.opMode == kModeGuitarStrum && param >= LaneParam(0, 0) && param <= LaneParam(0, kStepCount - 1)) {
        if (bit == kStrumEmptyRow) return bits == 0;
        if (bit > kStrumEmptyRow) --bit;
    }
    return bit >= 0 && bit < kStepBits && (bits >> bit & 1) != 0;
}

// A step of a choice-and-velocity lane takes the velocity into its upper bits without a
// repaint; the velocity goes to the unit in any case.
void EditorCallbacks::SetVelocity(int param, int velocity) const {
    InstanceModel& m = host_.Current();
    if (IsLaneParam(param) && GetParamDef(m, param).kind == kKindStepByte) {
        int8_t& step = m.CurLanes().lane[LaneOfParam(param)][StepOfParam(param)];
        const int doubled = 2 * std::clamp(velocity, 0, kMaxVelocity);
        step = int8_t((uint8_t(step) & kStepChoiceBits) | (doubled & kStepVelocityBits));
    }
    host_.Plug().SendStepValue(param);
}

// The operation-mode dialog: OK puts the mode stored in 'Operation Mode' into effect, anything
// else puts the mode in effect back into it.
void EditorCallbacks::AnswerDialog(ScreenDialogAction_t action, int answer) const {
    if (int(action) != kDialogModeChange) return;
    InstanceModel& m = host_.Current();
    if (answer == kDialogOk) {
        ApplyParamChange(m, kParamOperationMode, kChangeRefresh);
        return;
    }
    SetParamValue(m, kParamOperationMode, m.currentProgram, m.opMode, false);
    if (controls_.mOperationModeBox) controls_.mOperationModeBox->MarkDirty();
}
