#pragma once
// Finds the unit again as it comes and goes, on the GUI thread, beside the USB notices: the MIDI
// system's notices of its ports become the connect handler's arrivals and removals, a system
// that ends under the program is a removal, and while no system answers one is looked for about
// once a second; one that answers is an arrival.

#include <cstdint>

class Korvel;
class LinkClock;
class MidiConnection;

class UnitWatch {
  public:
    // Time between two looks for a MIDI system while none answers.
    static constexpr uint32_t kLookForSystemMs = 1000;

    UnitWatch(Korvel& plug, MidiConnection& connection, LinkClock& clock);

    // Acts on the notices that came since the last call.
    void TakeNotices();
    // At every timer tick: the notices, and the look for a system while none answers.
    void OnTimerTick();

  private:
    Korvel& plug_;
    MidiConnection& connection_;
    LinkClock& clock_;
    uint32_t lastLook_ = 0; // stamp of the last look for a system, or of the last tick with one
};
