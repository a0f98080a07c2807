#include "app/Korvel.h"

#include "app/AppSettings.h"
#include "app/MidiConnection.h"
#include "app/SavedSkin.h"
#include "app/SkinTable.h"
#include "controls/GuiMetrics.h"
#include "formats/BankChunk.h"
#include "formats/ChunkBankStore.h"
#include "formats/FactoryBank.h"
#include "formats/PresetFile.h"
#include "formats/ProgramChunk.h"
#include "framework/IGraphics.h"
#include "link/LinkCommand.h"
#include "link/UnitLink.h"
#include "model/AutomationState.h"
#include "model/Chains.h"
#include "model/GlobalState.h"
#include "model/InstanceOps.h"
#include "model/LinkHooks.h"
#include "model/ParamAccess.h"
#include "model/ParamChange.h"
#include "model/ParamTable.h"
#include "model/ParamText.h"
#include "model/PlayState.h"
#include "model/ProgramOps.h"
#include "platform/Paths.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

// Sections:
//   tables
//   construction and the start banks
//   editor
//   status and indicators
//   timer tick
//   unit connection, operation mode, port lists and lanes
//   GUI scale
//   parameter interface
//   state chunks, programs and the GUI size
//   control callbacks

namespace {

// ---- tables

constexpr int kTextSize = 64; // buffer of one value text or name

constexpr int32_t kMessageTimeoutMs = 2000;
constexpr int32_t kProgressTimeoutMs = 1000;
constexpr int kIndicatorTicks = 3;       // timer ticks an RX or TX light stays on
constexpr int kAutomationViewPage = 512; // page mask bit of the automation view
constexpr int kUnitSettleMs = 200;       // wait after a USB notice before the ports are set up
constexpr int kInfoTextSize = 32;        // one of the unit's info texts
constexpr int kMinResizeWidth = 100;     // smaller client areas are passing states of a drag
constexpr int kMinResizeHeight = 70;

const char* const kParamGroupNames[] = {
    "0. not used", "1. bank level", "2. program level", "3. chains",    "4. STEP TYPE",     "5. KEY SELECT",
    "6. OCTAVE",   "7. SCALE STEP", "8. VELOCÌTY",      "9. GATE STEP", "A. CC dummy VST3",
};
constexpr int kParamGroupCount = int(std::size(kParamGroupNames));

// The group of each step lane, lanes 0 to 5.
constexpr int kLaneGroups[kLaneCount] = {7, 6, 5, 4, 9, 8};

// The parameters whose change moves others.
constexpr int kParamsWithDependents[] = {
    kParamOperationMode,  kParamNumPrograms, kParamCurrentProgram, kParamNumChains,  kParamCurrentChain,
    kParamChainVariation, kParamChainProg1,  kParamChainProg2,     kParamChainProg3, kParamChainProg4,
    kParamChainProg5,     kParamChainProg6,  kParamChainProg7,     kParamChainProg8};

// The GUI size GetGuiWidth and GetGuiHeight give for a GUI-scale index; any other index 964 x 671.
struct GuiSize {
    int index;
    int width;
    int height;
};
constexpr GuiSize kGuiSizes[] = {
    {-2, 482, 335},  {-1, 723, 503},  {1, 1205, 838},  {2, 1446, 1006},
    {3, 1687, 1174}, {4, 1928, 1342}, {5, 2410, 1677}, {6, 2892, 2013},
};

GuiSize GuiSizeOf(int index) {
    for (const GuiSize& size : kGuiSizes)
        if (size.index == index) return size;
    return {0, Korvel::kDesignWidth, Korvel::kDesignHeight};
}

bool IsParamIndex(int param) {
    return param >= 0 && param < kParamCount;
}

std::string BoundedText(const char* text, size_t size) {
    return std::string(text, strnlen(text, size));
}

std::unique_ptr<SkinTable> gSkins; // made by the first editor open

} // namespace

SkinTable* GuiSkins() {
    return gSkins.get();
}

// ---- construction and the start banks

Korvel::Korvel(UnitLink& link, LinkClock& clock)
    : IPlugCTRL(link, clock), view_(std::make_unique<EditorView>(*this)) {
    classDataSize_ = int32_t(sizeof(Korvel));
    stateBuffer_.Reset();
    for (int i = 0; i < kInstanceCount; ++i) GetInstance(i)->mainObject = this;
    InitInstanceModels();
    Automation_ResetTables();
    tickStamps_ = {0, int32_t(clock.NowStamp()), 0};
    link.currentInstance = [] { return int(CurrentInstance().instanceNumber); };
    link.setRxIndicator = [this] { SetRxIndicator(true); };
    link.setTxIndicator = [this] { SetTxIndicator(true); };
    link.getSyncIndicator = [this] { return GetSyncIndicator(); };
    link.setSyncIndicator = [this] { SetSyncIndicator(true); };
    link.Sender().writeSettings = [] { Settings().WriteSettingsIni(); };
    link.Dispatcher().closeStatus = [this] { CloseStatus(); };
    UnitAutomation& automation = link.Dispatcher().automation;
    automation.closeStatus = [this] { CloseStatus(); };
    automation.repaintList = [this] { view_->MarkAutomationListDirty(); };
    automation.listShown = [this] { return StatusTarget() == OverlayTarget::AutomationList; };

    InstallEditorHooks(view_.get());
    InstallLinkHooks(&link);
    InstallChunkBankStore();
    for (int i = 0; i < kInstanceCount; ++i) Bank_Initialize(*GetInstance(i), 0, 1);
    // The factory bank goes into instance 0 and from there to the other seven, each on its own
    // MIDI output channel; the system settings take their defaults.
    LoadFactoryBank(*GetInstance(0), kBankLoadAll, true);
}

Korvel::~Korvel() {
    UnitLink& link = GetLink();
    link.currentInstance = nullptr;
    link.setRxIndicator = nullptr;
    link.setTxIndicator = nullptr;
    link.getSyncIndicator = nullptr;
    link.setSyncIndicator = nullptr;
    link.Sender().writeSettings = nullptr;
    link.Dispatcher().closeStatus = nullptr;
    link.Dispatcher().automation = UnitAutomation{};
    InstallEditorHooks(nullptr);
    InstallLinkHooks(nullptr);
    for (int i = 0; i < kInstanceCount; ++i) GetInstance(i)->mainObject = nullptr;
}

void Korvel::SetEditorView(std::unique_ptr<EditorView> view) {
    if (!view) return;
    view_ = std::move(view);
    InstallEditorHooks(view_.get());
}

InstanceModel& Korvel::Current() const {
    return CurrentInstance();
}

// ---- editor

void Korvel::OpenEditor(PlatformWindow* /*parent*/) {
    if (!HasEditor()) return;
    GuiScaleState& gui = GuiScale();
    if (!gSkins) {
        gui = GuiScaleState{};
        gSkins = std::make_unique<SkinTable>();
        gSkins->SetProgramFolder(ExecutableFolder());
    }
    if (!GetGraphics()) {
        std::unique_ptr<IGraphics> graphics =
            makeGraphics ? makeGraphics(*this, gui.windowWidth, gui.windowHeight)
                         : std::make_unique<IGraphics>(this, gui.windowWidth, gui.windowHeight);
        graphics->framesPerSecond = 60;
        AttachGui(std::move(graphics));
        IGraphics& g = *GetGraphics();
        gui.graphicsRef = &g;
        if (gSkins->guiOpenCount == 0) g.InstallGuiFonts();
        ++gSkins->guiOpenCount;
        view_->BuildControls(g);
        view_->SelectBlock(2, false);
        const GuiSettings& saved = GuiSettingsBlock();
        if (saved.guiScalePercent == 100 || saved.guiScaleIndex == -3)
            ApplyGuiScaleIndex(saved.guiScaleIndex);
        else
            ApplyGuiScalePercent(saved.guiScalePercent);
        LayoutControls();
        guiOpen_ = true;
        g.BeginBatch();
        view_->DirtyPanels();
        g.EndBatch();
        DirtyAllVisibleControls();
    }
    GetGraphics()->drawingEnabled = true;
    InstanceModel& current = Current();
    const int page = GetParamValue(current, kParamPatternPage, current.currentProgram, true);
    if (page > 0) Page_Select(current, page, 0);
    if (current.playingChain >= 0) {
        Editor().SetProgSeqPosition(current.instanceNumber, current.seqPosition);
        current.shownSeqPosition = current.seqPosition;
    }
    Editor().RefreshProgramView(current.instanceNumber);
}

SkinLookup Korvel::PrepareSkin() {
    if (gSkins) SelectSavedSkin(*gSkins);
    return {.colour =
                [](int slot) {
                    const SkinTable* skins = GuiSkins();
                    return skins ? skins->GetColour(slot) : SkinTable::kUnset;
                },
            .flag =
                [](int slot) {
                    const SkinTable* skins = GuiSkins();
                    return skins ? skins->GetFlag(slot) : int16_t{0};
                },
            .radius =
                [](int slot) {
                    const SkinTable* skins = GuiSkins();
                    return skins ? skins->GetRadius(slot) : 0.0f;
                }};
}

void Korvel::OnEditorClosing() {
    if (IGraphics* graphics = GetGraphics()) graphics->drawingEnabled = false;
}

void Korvel::CloseEditor() {
    IGraphics* graphics = GetGraphics();
    if (!graphics || !gSkins) return;
    if (gSkins->guiOpenCount > 0) --gSkins->guiOpenCount;
    if (gSkins->guiOpenCount == 0) graphics->RemoveGuiFonts();
}

void Korvel::LayoutControls() {
    view_->LayoutPass();
}

void Korvel::DirtyAllVisibleControls() {
    IGraphics* graphics = GetGraphics();
    if (!IsGuiOpen() || !graphics) return;
    graphics->BeginBatch();
    for (int i = 0; i < graphics->NControls(); ++i) {
        IControl* control = graphics->GetControl(i);
        if (control && control->visible) control->MarkDirty();
    }
    graphics->EndBatch();
}

// ---- status and indicators

OverlayTarget Korvel::StatusTarget() const {
    const IGraphics* graphics = GetGraphics();
    return graphics && (graphics->pageMask & kAutomationViewPage) ? OverlayTarget::AutomationList
                                                                  : OverlayTarget::MatrixEditor;
}

void Korvel::ShowStatus(const char* text, int32_t timeout, int overlayState, int percent) {
    if (!IsGuiOpen()) return;
    if (overlayState == 1)
        status_.SetMessage(text, timeout);
    else
        status_.SetProgress(percent, text, timeout);
    view_->SetOverlayState(StatusTarget(), overlayState);
}

void Korvel::ShowStatusMessage(const char* text) {
    ShowStatus(text, StatusOverlay::kNoTimeout, 1, 0);
}

void Korvel::ShowStatusMessageTimed(const char* text) {
    ShowStatus(text, kMessageTimeoutMs, 1, 0);
}

void Korvel::ShowStatusProgress(int percent, const char* text) {
    ShowStatus(text, StatusOverlay::kNoTimeout, 2, percent);
}

void Korvel::ShowStatusProgressTimed(int percent, const char* text) {
    ShowStatus(text, kProgressTimeoutMs, 2, percent);
}

void Korvel::CloseStatus() {
    if (!IsGuiOpen()) return;
    status_.timeoutMs = StatusOverlay::kNoTimeout;
    view_->SetOverlayState(OverlayTarget::AutomationList, 0);
    view_->SetOverlayState(OverlayTarget::MatrixEditor, 0);
}

void Korvel::SetRxIndicator(bool lit) {
    if (IsGuiOpen()) view_->SetIndicator(Indicator::Rx, lit);
    GetLink().State().rxLightTicks = kIndicatorTicks;
}

void Korvel::SetTxIndicator(bool lit) {
    if (IsGuiOpen()) view_->SetIndicator(Indicator::Tx, lit);
    GetLink().State().txLightTicks = kIndicatorTicks;
}

void Korvel::SetSyncIndicator(bool lit) {
    if (IsGuiOpen()) view_->SetIndicator(Indicator::Sync, lit);
}

bool Korvel::GetSyncIndicator() const {
    return view_->IsIndicatorLit(Indicator::Sync);
}

// ---- timer tick

void Korvel::OnGuiTimer() {
    if (!GetGraphics() || !IsGuiOpen()) return;
    CountDownValueMarks();
    ShowPositions();
    ShowUnitTexts();
    BlinkStepLed();
    const auto now = int32_t(GetClock().NowStamp());
    tickStamps_.previous = tickStamps_.current;
    tickStamps_.current = now;
    tickStamps_.difference = int32_t(StampDelta(uint32_t(tickStamps_.previous), uint32_t(now)));
    CountDownStatus();
    CountDownIndicators();
    GetLink().Link_Heartbeat();
}

// A value the unit reported for an automation item shows for three ticks.
void Korvel::CountDownValueMarks() {
    AutomationState& automation = Automation();
    const int count = std::clamp<int>(automation.itemCount, 0, kAutomationItemMax);
    for (int i = 0; i < count; ++i) {
        uint8_t& mark = automation.valueMarks[i];
        if (mark == 1 || mark == 2) {
            ++mark;
        } else if (mark == 3) {
            mark = 0;
            view_->MarkAutomationListDirty();
        }
    }
}

namespace {

// A position in beats as "bar.beat", "%03d.%01d" of n / 4 and n % 4 + 1; "-" for a value no
// int holds.
void PositionText(float position, char* text, size_t size) {
    if (!std::isfinite(position) || std::fabs(position) >= 2147483520.0f) {
        std::snprintf(text, size, "-");
        return;
    }
    const int n = int(position);
    std::snprintf(text, size, "%03d.%01d", n / 4, n % 4 + 1);
}

} // namespace

void Korvel::ShowPositions() {
    const InstanceModel& current = Current();
    const int arpState = GetParamValue(current, kParamArpState, current.currentProgram, true);
    const bool playing = current.playingStep >= 0;
    char text[32] = "-";
    if (arpState != 0 && arpState != 2 && arpState != 3)
        PositionText(current.position.songPosition, text, sizeof text);
    view_->SetInfoText(InfoLabel::ExtPos, text);
    std::snprintf(text, sizeof text, "-");
    if (playing) PositionText(current.position.chainPosition, text, sizeof text);
    view_->SetInfoText(InfoLabel::IntPos, text);
    std::snprintf(text, sizeof text, "-");
    if (playing && std::isfinite(current.stepPosition) && std::fabs(current.stepPosition) < 1e9f)
        std::snprintf(text, sizeof text, "%02d", int(current.stepPosition) + 1);
    view_->SetInfoText(InfoLabel::Step, text);
}

void Korvel::ShowUnitTexts() {
    InstanceModel& current = Current();
    if (!current.textsChanged) return;
    current.textsChanged = 0;
    auto unitText = [&current](int slot) { return BoundedText(current.infoTexts[slot], kInfoTextSize); };
    view_->SetInfoText(InfoLabel::PreFilter, unitText(4).c_str());
    view_->SetInfoText(InfoLabel::PostFilter, unitText(5).c_str());
    const std::string chord = unitText(7) == unitText(6) ? unitText(6) : unitText(7) + " < " + unitText(6);
    view_->SetInfoText(InfoLabel::Chord, chord.c_str());
    view_->SetInfoText(InfoLabel::NoteOut, unitText(2).c_str());
}

void Korvel::BlinkStepLed() {
    StepLedBlink* bar = view_->StepLedBar();
    if (!bar || bar->selectedLed < 0) return;
    if (bar->blinkCountdown == 0 || bar->blinkRepeats > 0) {
        view_->SetStepLed(bar->selectedLed, !view_->IsStepLedLit(bar->selectedLed));
        bar->blinkCountdown = 2;
    }
    if (bar->blinkRepeats > 0 && --bar->blinkRepeats == 0) {
        view_->SetStepLed(bar->selectedLed, false);
        bar->selectedStep = -1;
        bar->selectedLed = -1;
    }
    --bar->blinkCountdown;
}

// A timed status clears from both places a status can be shown, so one shown before the view
// changed does not stay behind.
void Korvel::CountDownStatus() {
    if (status_.CountDown(tickStamps_.difference)) CloseStatus();
}

void Korvel::CountDownIndicators() {
    LinkState& state = GetLink().State();
    if (view_->IsIndicatorLit(Indicator::Rx) && --state.rxLightTicks <= 0) {
        state.rxLightTicks = 0;
        SetRxIndicator(false);
    }
    if (view_->IsIndicatorLit(Indicator::Tx) && --state.txLightTicks <= 0) {
        state.txLightTicks = 0;
        SetTxIndicator(false);
    }
}

// ---- unit connection, operation mode, port lists and lanes

void Korvel::OnUnitConnectionChange(int connected) {
    if (!midiConnection) return;
    const uint8_t notified = connected ? 1 : 0;
    if (notified == midiConnection->connected) return;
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
    const bool found = setUp();
    ShowStatusMessageTimed(found ? "Korvel HX connected" : "Korvel HX connection Error");
    GetLink().Link_Reset();
    if (!found) SetSyncIndicator(false);
}

void Korvel::ApplyOperationMode(int mode) {
    IGraphics* graphics = GetGraphics();
    if (!graphics) return;
    // A mode from a file or the unit outside 1..4 is shown as the arpeggiator.
    if (mode < 1 || mode > 4) mode = 1;
    graphics->BeginBatch();
    graphics->Graphics_SetModeMask(1 << (mode - 1));
    view_->LayoutLanes(mode);
    if (view_->SelectedBlock() == 2) view_->SelectBlock(2, true);
    graphics->EndBatch();
}

namespace {

// The entry a chooser can show: within its names, else none.
int ChooserEntry(const std::vector<std::string>& names, int selected) {
    const int shown = std::min(int(names.size()), kPortBoxNames);
    return selected >= 0 && selected < shown ? selected : -1;
}

} // namespace

void Korvel::SetMidiOutPortList(const std::vector<std::string>& names, int selected) {
    view_->SetPortNames(PortBox::MidiOut, names, ChooserEntry(names, selected));
}

void Korvel::SetMidiInPortList(const std::vector<std::string>& names, int selected) {
    view_->SetPortNames(PortBox::MidiIn, names, ChooserEntry(names, selected));
}

void Korvel::ShowLaneInMatrix(int lane) {
    if (!IsGuiOpen() || lane < 0 || lane >= kLaneCount) return;
    view_->SetMatrixParam(kFirstLaneParam + kStepCount * lane);
    for (int k = 0; k < kLaneCount; ++k) view_->SetLaneTitleLit(k, k == lane);
    Editor().RefreshStepLanes();
}

// ---- GUI scale

void Korvel::SaveScale(int index, int percent) {
    const GuiSettings& saved = GuiSettingsBlock();
    if (saved.guiScaleIndex == index && saved.guiScalePercent == percent) return;
    InstanceModel& current = Current();
    SetParamValue(current, kParamGuiScale, current.currentProgram, index, true);
    SetParamValue(current, kParamGuiScalePercent, current.currentProgram, percent, true);
    Settings().WriteSettingsIni();
}

void Korvel::ResizeToScale() {
    IGraphics& graphics = *GetGraphics();
    const GuiScaleState& gui = GuiScale();
    graphics.ResizeGraphicsWindow(gui.windowWidth, gui.windowHeight);
    LayoutControls();
    DirtyAllVisibleControls();
    OnWindowResized(graphics.designWidth, graphics.designHeight);
}

void Korvel::ApplyGuiScaleIndex(int index) {
    IGraphics* graphics = GetGraphics();
    if (!graphics) return;
    graphics->letterboxX = graphics->letterboxY = 0;
    GuiScaleState& gui = GuiScale();
    const float factor = GuiScaleFactor(gui, index);
    const bool fromSystem = index == -3;
    ApplyGuiScale(gui, factor, fromSystem);
    if (fromSystem) {
        const int percent = int(std::clamp(factor, kMinGuiScale, kMaxGuiScale) * 100.0f);
        SaveScale(gui.scaleIndex, percent);
    } else {
        SaveScale(gui.scaleIndex, 100);
    }
    ResizeToScale();
}

void Korvel::ApplyGuiScalePercent(int percent) {
    IGraphics* graphics = GetGraphics();
    if (!graphics) return;
    graphics->letterboxX = graphics->letterboxY = 0;
    percent = std::clamp(percent, int(kMinGuiScale * 100), int(kMaxGuiScale * 100));
    GuiScaleState& gui = GuiScale();
    ApplyGuiScale(gui, float(percent) / 100.0f, false);
    if (percent != GuiSettingsBlock().guiScalePercent) SaveScale(gui.scaleIndex, percent);
    ResizeToScale();
}

void Korvel::OnEditorResize(int width, int height) {
    IGraphics* graphics = GetGraphics();
    if (!IsGuiOpen() || !graphics) return;
    if (width == graphics->designWidth && height == graphics->designHeight) return;
    if (width < kMinResizeWidth || height < kMinResizeHeight) return;
    const double sx = double(width) / kDesignWidth;
    const double sy = double(height) / kDesignHeight;
    const double s = std::clamp(std::min(sx, sy), double(kMinGuiScale), double(kMaxGuiScale));
    const int left = sx > s ? std::max(0, int((width - s * kDesignWidth) * 0.5)) : 0;
    const int top = sy > s ? std::max(0, int((height - s * kDesignHeight) * 0.5)) : 0;

    graphics->BeginBatch();
    GuiScaleState& gui = GuiScale();
    ApplyGuiScale(gui, float(s), false);
    int percent = int(s * 100.0);
    // A size that matches a scale step exactly is saved as that step.
    if (int(GuiScaleFactor(gui, gui.scaleIndex) * 100.0f) == percent) percent = 100;
    SaveScale(gui.scaleIndex, percent);
    graphics->ResizeWindowOnly(width, height);
    graphics->letterboxX = left;
    graphics->letterboxY = top;
    LayoutControls();
    DirtyAllVisibleControls();
    graphics->EndBatch();
}

// ---- parameter interface

int Korvel::GetParamInt(int param) {
    if (!IsParamIndex(param)) return 0;
    const InstanceModel& current = Current();
    return GetParamValue(current, param, current.currentProgram, !IsPolyphonicParam(current, param));
}

float Korvel::GetParamNormalized(int param) {
    if (!IsParamIndex(param)) return 0.0f;
    const InstanceModel& current = Current();
    const ParamInfo_t row = GetParamDef(current, param);
    if (IsPolyphonicParam(current, param))
        return float(GetParamValue(current, param, current.currentProgram, false)) / 128.0f;
    if (row.max <= 0) return 0.0f;
    const int value = GetParamValue(current, param, current.currentProgram, true);
    return float(value - row.min) / float(row.max - row.min + 1);
}

int Korvel::ParamValueFromText(int param, const char* text) {
    if (!IsParamIndex(param) || !text) return 0;
    return ParamTextToValue(Current(), param, text);
}

std::string Korvel::GetParamValueText(int param) {
    if (!IsParamIndex(param)) return {};
    char text[kTextSize] = {};
    ParamValueToText(Current(), param, text, sizeof text, false);
    return text;
}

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
    return {row.min, row.max, row.def, GetParamDisplayName(param), GetParamLabel(param)};
}

bool Korvel::HasParamRange(int param) {
    return IsParamIndex(param) && GetParamDef(Current(), param).max > 0;
}

int Korvel::GetParamValueCount(int param) {
    if (!IsParamIndex(param)) return 0;
    const ParamInfo_t row = GetParamDef(Current(), param);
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

std::span<const int16_t> Korvel::GetDependentParams(int param) {
    if (!HasDependentParams(param)) return {};
    size_t count = 0;
    for (int index = 0; index < kDependentParamLimit; ++index)
        if (index != param && IsParamAutomatable(index)) dependentParams_[count++] = int16_t(index);
    return std::span<const int16_t>(dependentParams_.data(), count);
}

int Korvel::GetParamGroup(int param) {
    if (param < 0 || param >= kDependentParamLimit) return 0;
    if (param > kLastLaneParam) return 10;
    if (IsLaneParam(param)) return kLaneGroups[LaneOfParam(param)];
    if (param == kParamCurrentProgram) return 1;
    if (param == kParamCurrentChain || param == kParamChainQuantize || param == kParamChainVariation ||
        param == kParamSendBankMsgFormat || param == kParamChainRestartOnSwitch)
        return 3;
    switch (GetParamDef(Current(), param).storage) {
    case kStoreProgram: return 2;
    case kStoreChain: return 3;
    default: return 1;
    }
}

const char* Korvel::GetParamGroupName(int group) {
    return group >= 0 && group < kParamGroupCount ? kParamGroupNames[group] : kParamGroupNames[0];
}

int Korvel::GetParamGroupCount() {
    return kParamGroupCount;
}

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
    const int32_t before = GetParamValue(current, param, current.currentProgram, false);
    ToggleStepValue(current, param, value);
    ApplyParamChange(current, param, kChangeRefresh);
    return GetParamValue(current, param, current.currentProgram, false) != before;
}

bool Korvel::SetParamNormalized(int param, float x) {
    if (!IsParamIndex(param) || !std::isfinite(x)) return false;
    InstanceModel& current = Current();
    const ParamInfo_t row = GetParamDef(current, param);
    const bool polyphonic = IsPolyphonicParam(current, param);
    const int low = polyphonic && row.kind == kKindBitSet ? 0 : row.min;
    const int high = polyphonic && row.kind == kKindBitSet ? 127 : row.max;
    if (high < low) return false;
    // x = 1.0 would land one past the range; the top value takes it.
    const double scaled = std::floor(double(high - low + 1) * std::clamp(double(x), 0.0, 1.0));
    const int value = std::min(low + int(scaled), high);
    if (!SetParamValue(current, param, current.currentProgram, value, !polyphonic)) return false;
    ApplyParamChange(current, param, kChangeRefresh);
    return true;
}

bool Korvel::SetParamFromText(int param, const char* text) {
    if (!IsParamIndex(param) || !text) return false;
    InstanceModel& current = Current();
    const int32_t value = ParamTextToValue(current, param, text);
    const bool changed = SetParamValue(current, param, current.currentProgram, value, false);
    ApplyParamChange(current, param, kChangeRefresh);
    return changed;
}

// ---- state chunks, programs and the GUI size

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

// Reads the state buffer into the instance as a bank or into its current program.
void ReadStateChunk(bool isBank, InstanceModel& instance, ChunkBuffer& buffer, int refresh,
                    ResultText& result) {
    result.Clear();
    if (isBank)
        Bank_SetChunk(instance, buffer, 0, kBankLoadAll, refresh, result);
    else
        Program_SetChunk(instance, buffer, instance.currentProgram, 0, refresh, result);
}

} // namespace

bool Korvel::SetStateChunk(bool isBank, std::span<const uint8_t> chunk) {
    if (chunk.size() < size_t(kChunkHeadSize) || chunk.size() > size_t(kChunkCapacity)) return true;
    const ChunkTag head = ChunkView(chunk.data(), int32_t(chunk.size())).TagAt(0);
    const bool kindMatches = isBank ? head.Is("bbnk") : head.Is("prog") || head.Is("prgc");
    if (!kindMatches || uint64_t(head.length) + kChunkHeadSize != chunk.size()) return true;

    stateBuffer_.Reset();
    stateBuffer_.AppendBytes(chunk.data(), int32_t(chunk.size()));

    // A reader that fails leaves what it copied so far, so the chunk is first read into a copy
    // that stands for no instance; only a chunk that reads without error reaches the model.
    InstanceModel& current = Current();
    ResultText result;
    {
        auto trial = std::make_unique<InstanceModel>(current);
        trial->instanceNumber = -1;
        const SystemSettings system = SystemSettingsBlock();
        ReadStateChunk(isBank, *trial, stateBuffer_, 0, result);
        SystemSettingsBlock() = system;
        if (!result.Empty()) return true;
    }
    ReadStateChunk(isBank, current, stateBuffer_, 1, result);
    return !result.Empty();
}

int Korvel::GetCurrentProgram() {
    return Current().currentProgram;
}

std::string Korvel::GetProgramName(int program) {
    if (program < 0 || program >= kProgramCount) return {};
    return BoundedText(Current().programNames[program], kNameSize);
}

std::string Korvel::GetInstanceStatusText() {
    return BoundedText(Current().infoTexts[6], sizeof Current().infoTexts[6]);
}

void Korvel::SelectProgram(int program) {
    Program_Select(Current(), program, kChangeRefresh);
}

void Korvel::SetProgramName(int program, const char* text) {
    if (text) Program_SetName(Current(), program, text);
}

namespace {

// Runs one file operation on the current instance; true when it reported an error.
bool FileFailed(const char* path, void (*operation)(InstanceModel&, const char*, ResultText&)) {
    if (!path) return true;
    ResultText result;
    operation(CurrentInstance(), path, result);
    return !result.Empty();
}

} // namespace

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

int Korvel::GetGuiWidth() {
    return GuiSizeOf(GuiSettingsBlock().guiScaleIndex).width;
}

int Korvel::GetGuiHeight() {
    return GuiSizeOf(GuiSettingsBlock().guiScaleIndex).height;
}

int Korvel::ResetTransport() {
    InstanceModel& current = Current();
    current.position.chainPosition = 0;
    current.position.chainStart = 0;
    current.lastPlayingStep = 0;
    current.playingStep = -1;
    current.seqPosition = -1;
    if (current.playingChain != GetParamValue(current, kParamCurrentChain, current.currentProgram, true))
        current.chainSwitchPending = 1;
    return current.playingChain;
}

// ---- control callbacks

int Korvel::GetParamForControl(int param, int instance, bool* isNeutral, int* valueCount) {
    if (isNeutral) *isNeutral = false;
    if (valueCount) *valueCount = 0;
    const InstanceModel* record = instance == -1 ? &Current() : GetInstance(instance);
    if (!record || !IsParamIndex(param)) return 0;
    const int value = GetParamValue(*record, param, record->currentProgram, true);
    const ParamInfo_t row = GetParamDef(*record, param);
    if (isNeutral) {
        bool neutral = value == row.neutral;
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

void Korvel::OnParamControlClick(int param) {
    InstanceModel& current = Current();
    const int program = current.currentProgram;
    if (param >= kParamChainProg1 && param <= kParamChainProg8) {
        const int slotProgram = GetParamValue(current, param, program, true);
        if (slotProgram < 0) return;
        const int arpState = GetParamValue(current, kParamArpState, program, true);
        const bool stopped = current.transportRunning != 1 && current.runState == 0;
        if (stopped || arpState == 0 || arpState == 2 || arpState == 3) {
            Program_Select(current, slotProgram, kChangeRefresh | kChangeSend);
        } else if (GetParamValue(current, kParamPageLock, program, true) == 1) {
            Program_Select(current, slotProgram, kChangeRefresh | kChangeSend);
            current.seqPosition = int8_t(param - kParamChainProg1);
            Editor().SetProgSeqPosition(current.instanceNumber, current.seqPosition);
            current.shownSeqPosition = current.seqPosition;
        }
        return;
    }
    if (!IsLaneParam(param)) return;
    const int step = StepOfParam(param);
    const int lane = LaneOfParam(param);
    current.selectedStep = int8_t(step);
    if (!IsGuiOpen()) return;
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

void Korvel::ApplyEditedName(int type, const char* text) {
    if (!text) return;
    InstanceModel& current = Current();
    const auto instance = uint8_t(current.instanceNumber);
    switch (type) {
    case kEditProgramName: {
        const int program = current.currentProgram;
        const bool hasProgram = program >= 0 && program < kProgramCount;
        if (hasProgram) Program_SetName(current, program, text);
        GetLink().SendLinkText(kCmdProgramName, instance, hasProgram ? current.programNames[program] : "",
                               kNameSize);
        break;
    }
    case kEditChainName: {
        const int chain = current.ChainInEffect();
        const bool hasChain = chain >= 0;
        if (hasChain) Chain_SetName(current, chain, text);
        GetLink().SendLinkText(kCmdChainName, instance,
                               hasChain ? current.chains[chain].name : "- no chain -", kNameSize);
        break;
    }
    case kEditMetaChainName:
        MetaChain_SetName(MetaChains().current, text);
        Link_SendMetaChainName();
        break;
    case kEditInstanceName: {
        char* name = InstanceNameTable().names[instance];
        std::snprintf(name, kInstanceNameSize, "%s", text);
        GetLink().SendLinkText(kCmdInstanceName, instance, name, kInstanceNameSize);
        break;
    }
    default: break;
    }
}

void Korvel::SwapStepsCmd(int stepA, int stepB) {
    InstanceModel& current = Current();
    Program_SwapSteps(current, stepA, stepB, kChangeRefresh);
    const uint8_t payload[4] = {10, uint8_t(current.currentProgram), uint8_t(stepB), uint8_t(stepA)};
    SendLinkMessage(kCmdSwapSteps, current.instanceNumber, payload);
}
