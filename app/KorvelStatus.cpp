// The main object: the status text, the activity indicators and the timer tick that counts them
// down and refreshes the position, step and unit info labels.

#include "app/Korvel.h"

#include "app/KorvelSupport.h"
#include "framework/IGraphics.h"
#include "link/UnitLink.h"
#include "model/AutomationState.h"
#include "model/ParamAccess.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

namespace {

constexpr int32_t kMessageTimeoutMs = 2000;
constexpr int32_t kProgressTimeoutMs = 1000;
constexpr int kIndicatorTicks = 3;       // timer ticks an RX or TX light stays on
constexpr int kAutomationViewPage = 512; // page mask bit of the automation view
constexpr int kInfoTextSize = 32;        // one of the unit's info texts

} // namespace

// With no graphics, the matrix editor is the target.
OverlayTarget Korvel::StatusTarget() const {
    const IGraphics* graphics = GetGraphics();
    return graphics && (graphics->pageMask & kAutomationViewPage) ? OverlayTarget::AutomationList
                                                                  : OverlayTarget::MatrixEditor;
}

// Does nothing while the editor is closed, so such a status is lost, not shown later. The percent
// counts only for progress. The text is stored before the overlay is switched on.
void Korvel::ShowStatus(const char* text, int32_t timeout, OverlayState overlayState, int percent) {
    if (!IsGuiOpen()) return;
    if (overlayState == kOverlayMessage)
        status_.SetMessage(text, timeout);
    else
        status_.SetProgress(percent, text, timeout);
    view_->SetOverlayState(StatusTarget(), overlayState);
}

// Has no timeout, so it stays until CloseStatus or until another status takes its place.
void Korvel::ShowStatusMessage(const char* text) {
    ShowStatus(text, StatusOverlay::kNoTimeout, kOverlayMessage, 0);
}

void Korvel::ShowStatusMessageTimed(const char* text) {
    ShowStatus(text, kMessageTimeoutMs, kOverlayMessage, 0);
}

void Korvel::ShowStatusProgress(int percent, const char* text) {
    ShowStatus(text, StatusOverlay::kNoTimeout, kOverlayProgress, percent);
}

void Korvel::ShowStatusProgressTimed(int percent, const char* text) {
    ShowStatus(text, kProgressTimeoutMs, kOverlayProgress, percent);
}

void Korvel::CloseStatus() {
    if (!IsGuiOpen()) return;
    // Ends the countdown too, so that it can't go on for a status already closed.
    status_.timeoutMs = StatusOverlay::kNoTimeout;
    view_->SetOverlayState(OverlayTarget::AutomationList, kOverlayNone);
    view_->SetOverlayState(OverlayTarget::MatrixEditor, kOverlayNone);
}

// The tick count is refilled even when the light goes off or the editor is closed. This does no
// harm to the countdown, which runs only while the light is lit.
void Korvel::SetRxIndicator(bool lit) {
    if (IsGuiOpen()) view_->SetIndicator(Indicator::Rx, lit);
    GetLink().State().rxLightTicks = kIndicatorTicks;
}

void Korvel::SetTxIndicator(bool lit) {
    if (IsGuiOpen()) view_->SetIndicator(Indicator::Tx, lit);
    GetLink().State().txLightTicks = kIndicatorTicks;
}

// Has no tick count, unlike Rx and Tx: the light stays as it was last set.
void Korvel::SetSyncIndicator(bool lit) {
    if (IsGuiOpen()) view_->SetIndicator(Indicator::Sync, lit);
}

bool Korvel::GetSyncIndicator() const {
    return view_->IsIndicatorLit(Indicator::Sync);
}

// The time stamps must be updated before CountDownStatus, which subtracts their difference from
// the timeout. The link heartbeat comes last and, like the rest, is skipped while the editor is
// closed.
void Korvel::OnGuiTimer() {
    if (!GetGraphics() || !IsGuiOpen()) return;
    CountDownValueMarks();
    ShowPositions();
    ShowUnitTexts();
    view_->BlinkStepLed();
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
    // Keeps the loop inside valueMarks whatever the item count says.
    const int count = std::clamp<int>(automation.itemCount, 0, kAutomationItemMax);
    for (int i = 0; i < count; ++i) {
        uint8_t& mark = automation.valueMarks[i];
        // A mark of 1 becomes 2 on the first tick, 3 on the second and 0 on the third, when the
        // list is redrawn without it. A mark of 0 is left alone.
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
    // The limit is the largest float below 2 to the power 31. Converting a float that doesn't fit
    // to int is undefined, so these values are caught first.
    if (!std::isfinite(position) || std::fabs(position) >= 2147483520.0f) {
        std::snprintf(text, size, "-");
        return;
    }
    // Bars count from 0 and beats from 1: 17.5 is cut to 17, giving 17 / 4 = 4 and 17 % 4 + 1 = 2,
    // shown as "004.2".
    const int n = int(position);
    std::snprintf(text, size, "%03d.%01d", n / 4, n % 4 + 1);
}

} // namespace

void Korvel::ShowPositions() {
    const InstanceModel& current = Current();
    // A snapshot of what the three labels depend on. A new input to a label must be added here, or
    // the label goes stale when only that input changes. The floats are compared by their bits
    // because a NaN never equals itself and would force a redraw on each tick.
    const ShownPositions now{true,
                             current.instanceNumber,
                             current.bank.bytes[kBankArpState],
                             current.playingStep,
                             std::bit_cast<uint32_t>(current.position.songPosition),
                             std::bit_cast<uint32_t>(current.position.chainPosition),
                             std::bit_cast<uint32_t>(current.stepPosition)};
    if (now == shownPositions_) return;
    shownPositions_ = now;
    const int arpState = GetParamValue(current, kParamArpState, current.currentProgram, true);
    // A negative playing step means that nothing plays; the internal position and the step then
    // show "-".
    const bool playing = current.playingStep >= 0;
    char text[32] = "-";
    // The external position shows only in arp states other than 0, 2 and 3.
    if (arpState != 0 && arpState != 2 && arpState != 3)
        PositionText(current.position.songPosition, text, sizeof text);
    view_->SetInfoText(InfoLabel::ExtPos, text);
    std::snprintf(text, sizeof text, "-");
    if (playing) PositionText(current.position.chainPosition, text, sizeof text);
    view_->SetInfoText(InfoLabel::IntPos, text);
    std::snprintf(text, sizeof text, "-");
    // The bound keeps both the conversion and the added 1 within int. Steps are shown from 1, so
    // 4.7 gives "05".
    if (playing && std::isfinite(current.stepPosition) && std::fabs(current.stepPosition) < 1e9f)
        std::snprintf(text, sizeof text, "%02d", int(current.stepPosition) + 1);
    view_->SetInfoText(InfoLabel::Step, text);
}

void Korvel::ShowUnitTexts() {
    InstanceModel& current = Current();
    if (!current.textsChanged) return;
    // Cleared before the texts are read, so a flag set again later is left for the next tick.
    current.textsChanged = 0;
    auto unitText = [&current](int slot) { return BoundedText(current.infoTexts[slot], kInfoTextSize); };
    view_->SetInfoText(InfoLabel::PreFilter, unitText(4).c_str());
    view_->SetInfoText(InfoLabel::PostFilter, unitText(5).c_str());
    // Equal texts show once. Otherwise slot 7 comes first: "C" in slot 7 and "G" in slot 6 give "C
    // < G".
    const std::string chord = unitText(7) == unitText(6) ? unitText(6) : unitText(7) + " < " + unitText(6);
    view_->SetInfoText(InfoLabel::Chord, chord.c_str());
    view_->SetInfoText(InfoLabel::NoteOut, unitText(2).c_str());
}

// A timed status clears from both places a status can be shown, so one shown before the view
// changed does not stay behind.
void Korvel::CountDownStatus() {
    if (status_.CountDown(tickStamps_.difference)) CloseStatus();
}

void Korvel::CountDownIndicators() {
    LinkState& state = GetLink().State();
    // The count goes down only while the light is lit, since the second test isn't reached
    // otherwise. From 3 it goes to 2, 1 and 0, and the light goes off on the third tick. A new
    // SetRxIndicator call in between starts it again at 3.
    if (view_->IsIndicatorLit(Indicator::Rx) && --state.rxLightTicks <= 0) {
        state.rxLightTicks = 0;
        SetRxIndicator(false);
    }
    if (view_->IsIndicatorLit(Indicator::Tx) && --state.txLightTicks <= 0) {
        state.txLightTicks = 0;
        SetTxIndicator(false);
    }
}
