/*
 * Runs a row of LED controls that shows one lit position and a two-click pick of steps to swap.
 * Clicks reach LEDBar_Select, which records the first pick, or on the second calls swap_ and
 * leaves the target blinking; LEDBar_Blink, called once per tick, does the toggling and finally
 * drops the selection. The lit position and the pick are tracked apart but write the same lit
 * flags through SetLed.
 */
#include "controls/IKorvLEDBar.h"

#include "controls/GuiScaleState.h"
#include "controls/IKorvLED.h"
#include "controls/IKorvLEDBarFrame.h"
#include "controls/PageBits.h"
#include "framework/IGraphics.h"

#include <algorithm>

namespace {

constexpr int kStepsPerPage = 16;  // a pick counts steps over pages of 16
constexpr int kBlinkPeriod = 2;    // ticks between toggles of a first pick
constexpr int kSwapBlinkTicks = 4; // ticks a swap target toggles before it goes out

} // namespace

IKorvLEDBar::IKorvLEDBar(IPlugBase* plugIn, IGraphics* graphicsIn, int count, bool altBackground, bool framed,
                         int leadingSpaceIn, int pitchIn, int ledSizeIn, int, int ledSlot,
                         LedBarSwapFunc swap)
    : IControl(plugIn, IRECT{0, 0, 1, 1}, graphicsIn, -1, 1, 0), leadingSpace(leadingSpaceIn), pitch(pitchIn),
      ledSize(ledSizeIn), swap_(std::move(swap)), count_(std::clamp(count, 0, kMaxLeds)) {
    // The frame is registered ahead of the LEDs so that they paint over it.
    pageMask = kPageStepEditor;
    frame_ = new IKorvLEDBarFrame(plugIn, graphicsIn, kPageStepEditor, framed);
    graphicsIn->RegisterControl(frame_);
    for (int i = 0; i < count_; ++i) {
        leds_[size_t(i)] = new IKorvLED(plugIn, graphicsIn, kPageStepEditor, altBackground, ledSlot);
        graphicsIn->RegisterControl(leds_[size_t(i)]);
    }
}

IKorvLED* IKorvLEDBar::Led(int i) const {
    return i >= 0 && i < count_ ? leds_[size_t(i)] : nullptr;
}

void IKorvLEDBar::SetLed(int i, bool lit) {
    if (IKorvLED* led = Led(i)) {
        led->lit = lit;
        led->MarkDirty();
    }
}

bool IKorvLEDBar::Paint(IGraphics*) {
    return true;
}

void IKorvLEDBar::Relayout() {
    const int w = GuiScale().outlineWidth;
    const IRECT& r = drawRect;
    // Centres the LEDs between the outlines: for rows 0 to 19, an outline of 1 and LEDs of 10, y
    // is (19 - 2 - 10 + 1) / 2 + 1 = 5, which leaves five rows above and five below.
    const int y = r.top + (r.bottom - r.top - 2 * w - ledSize + 1) / 2 + w;
    const int x0 = leadingSpace < 1 ? r.left : r.left + leadingSpace + (pitch - ledSize - 1) / 2;
    frame_->drawRect = r;
    frame_->targetRect = r;
    frame_->Relayout();
    for (int i = 0; i < count_; ++i) {
        IKorvLED* led = leds_[size_t(i)];
        const int x = x0 + i * pitch;
        led->drawRect = {x, y, x + ledSize - 1, y + ledSize - 1};
        led->targetRect = led->drawRect;
        led->Relayout();
    }
}

void IKorvLEDBar::MouseDown(int x, int, IMouseMods* mods) {
    if (count_ != kMaxLeds || mods == nullptr || !mods->left) return;
    for (int i = 0; i < count_; ++i) {
        const IRECT& d = leds_[size_t(i)]->drawRect;
        // Only x is tested, so a click above or below an LED counts too. The loop does not stop at
        // a hit, so pitch must be at least ledSize or one click could pick two steps.
        if (d.left <= x && x <= d.right) LEDBar_Select(this, i + pageOffset * kStepsPerPage);
    }
}

void LEDBar_SetLit(IKorvLEDBar* bar, int index) {
    if (bar == nullptr || index == bar->litLed_) return;
    bar->SetLed(bar->litLed_, false);
    bar->SetLed(index, true);
    // An index outside the bar is kept as well; SetLed ignores it, so no LED is lit.
    bar->litLed_ = index;
}

void LEDBar_DropSelection(IKorvLEDBar* bar) {
    if (bar == nullptr) return;
    bar->SetLed(bar->selectedLed_, false);
    bar->selectedStep_ = -1;
    bar->selectedLed_ = -1;
    // A swap target dropped while it still blinks leaves no ticks behind for the next pick.
    bar->blinkRepeats_ = 0;
}

void LEDBar_Select(IKorvLEDBar* bar, int step) {
    if (bar == nullptr) return;
    if (step < 0 || step == bar->selectedStep_) {
        LEDBar_DropSelection(bar);
        return;
    }
    const int i = step % kStepsPerPage;
    if (i >= bar->count_) return;
    if (bar->selectedLed_ >= 0) {
        bar->SetLed(bar->selectedLed_, false);
        // With step 3 picked first, LED 5 on page 1 gives step 21 and the call swap_(3, 21). While
        // a swap target still blinks selectedStep_ is -1, so another pick swaps nothing and just
        // moves the blinking.
        if (bar->selectedStep_ >= 0 && bar->swap_) bar->swap_(bar->selectedStep_, step);
        bar->selectedLed_ = i;
        bar->blinkRepeats_ = kSwapBlinkTicks;
        bar->selectedStep_ = -1;
        return;
    }
    bar->selectedLed_ = i;
    bar->SetLed(i, true);
    bar->selectedStep_ = step;
}

void LEDBar_Blink(IKorvLEDBar* bar) {
    if (bar == nullptr || bar->selectedLed_ < 0) return;
    // A first pick toggles on every second tick, as the countdown is set to 2 and lowered at the
    // end of each tick; a swap target toggles on every tick.
    if (bar->blinkCountdown_ == 0 || bar->blinkRepeats_ > 0) {
        IKorvLED* led = bar->Led(bar->selectedLed_);
        bar->SetLed(bar->selectedLed_, !(led && led->lit));
        bar->blinkCountdown_ = kBlinkPeriod;
    }
    if (bar->blinkRepeats_ > 0 && --bar->blinkRepeats_ == 0) LEDBar_DropSelection(bar);
    --bar->blinkCountdown_;
}
