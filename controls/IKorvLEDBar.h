#pragma once
// A row of up to 16 LEDs over an optional frame: it lights the playing step or page, and on a
// bar of 16 the user picks two steps with two clicks to have them swapped. The picked LED
// blinks from the window's timer tick until the second pick; the swap target then blinks four
// ticks and goes out. The frame and the LEDs are controls of their own, registered by the bar
// before it, so they paint first and the bar takes the clicks.

#include "framework/IControl.h"

#include <array>
#include <functional>

class IKorvLED;
class IKorvLEDBarFrame;

// The user picked step `from` and then step `to` (steps counted over all pages).
using LedBarSwapFunc = std::function<void(int from, int to)>;

class IKorvLEDBar : public IControl {
  public:
    static constexpr int kMaxLeds = 16;

    // Makes and registers the frame and `count` LEDs (brought into 0..16); the sizes are design
    // pixels until the layout pass writes scaled ones. The int after ledSize is not used.
    IKorvLEDBar(IPlugBase* plug, IGraphics* graphics, int count, bool altBackground, bool framed,
                int leadingSpace, int pitch, int ledSize, int, int ledSlot, LedBarSwapFunc swap);

    void MouseDown(int x, int y, IMouseMods* mods) override;
    bool Paint(IGraphics* graphics) override;
    void Relayout() override;

    int Count() const { return count_; }
    // LED i, or none outside 0..count - 1.
    IKorvLED* Led(int i) const;
    IKorvLEDBarFrame* Frame() const { return frame_; }
    int LitLed() const { return litLed_; }
    int SelectedStep() const { return selectedStep_; }
    int SelectedLed() const { return selectedLed_; }

    int leadingSpace;   // pixels before the first LED's pitch cell; below 1 the LEDs start at the left
    int pitch;          // pixels from one LED to the next
    int ledSize;        // side of each LED
    int pageOffset = 0; // the 16-step page the bar shows

    friend void LEDBar_SetLit(IKorvLEDBar* bar, int index);
    friend void LEDBar_Select(IKorvLEDBar* bar, int step);
    friend void LEDBar_DropSelection(IKorvLEDBar* bar);
    friend void LEDBar_Blink(IKorvLEDBar* bar);

  private:
    // Lights or puts out LED i and marks it dirty.
    void SetLed(int i, bool lit);

    LedBarSwapFunc swap_;                    // the user picked two steps
    std::array<IKorvLED*, kMaxLeds> leds_{}; // owned by the graphics
    IKorvLEDBarFrame* frame_ = nullptr;      // owned by the graphics
    int count_ = 0;                          // LEDs made
    int litLed_ = -1;                        // the LED LEDBar_SetLit lit, -1 none
    int selectedStep_ = -1;                  // the first pick (page offset × 16 + LED), -1 none
    int selectedLed_ = -1;                   // the LED showing the pick or the swap target, -1 none
    int blinkCountdown_ = 0;                 // ticks until the selected LED toggles again
    int blinkRepeats_ = 0;                   // ticks the swap target still blinks
};

// Lights LED index alone (any index outside the bar: none); the same index again changes nothing.
void LEDBar_SetLit(IKorvLEDBar* bar, int index);
// The user's pick of a step (counted from 0 over all pages); -1, or the picked step again, drops
// the pick. A step whose LED the bar does not have is ignored.
void LEDBar_Select(IKorvLEDBar* bar, int step);
// Puts the selected LED out and forgets the pick, or ends a swap target's blinking.
void LEDBar_DropSelection(IKorvLEDBar* bar);
// One timer tick of the selected LED's blinking.
void LEDBar_Blink(IKorvLEDBar* bar);
