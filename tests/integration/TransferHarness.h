#pragma once
// The program's side of the link on a JACK server's MIDI ports, with the simulated unit running
// as its own process on one input and one output port, for the transfer tests and the transfer
// benchmark. Pumping is the GUI loop: every message from the unit goes to the link as soon as
// it is in.
//
// A JACK server on the dummy driver drops the MIDI events of a client that misses its cycle
// (an xrun, common when the machine is loaded), and an acknowledgement-paced transfer then
// waits for ever. The harness stands in for a lossless cable: when a transfer has made no
// progress for a second it sends the lost frame once more, the program's own last frame when
// the unit never logged it, else the unit's last one. Each such repeat is counted.

#include "app/AppSettings.h"
#include "app/MidiConnection.h"
#include "app/MidiSystemRt.h"
#include "link/LinkPort.h"
#include "link/UnitLink.h"
#include "tests/integration/JackProbe.h"
#include "tests/integration/SimUnitProcess.h"
#include "tests/support/FakeClock.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class TransferHarness {
  public:
    // Starts the unit's process, sets the ports up and links up; false when any of it failed.
    bool Start();

    // Pumps until done() holds; false when the time ran out first.
    bool PumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Runs the transfer that start begins to its end (status 3); false when it did not end in time.
    bool RunTransfer(const std::function<void()>& start, std::chrono::milliseconds timeout);

    // Frames repeated for the transport so far.
    int Repeats() const { return repeats_; }
    // Frames the program has sent, and messages it has taken in from the unit.
    size_t FramesSent() const { return port_.sent; }
    size_t MessagesReceived() const { return received_; }

    FakeClock clock;
    UnitLink link{clock};
    AppSettings settings;
    MidiSystemRt system{{MidiSystemRt::Api::kJack}};
    MidiConnection connection{system, settings};
    SimUnitProcess unit;

  private:
    // The program's frames on their way to the port, counted, the last one kept.
    class CountingPort : public LinkPort {
      public:
        explicit CountingPort(LinkPort& to) : to_(to) {}
        bool Send(const std::vector<uint8_t>& message) override;
        size_t sent = 0;
        std::vector<uint8_t> last;

      private:
        LinkPort& to_;
    };

    void RepeatLostFrame();

    CountingPort port_{connection};
    std::mutex wakeMutex_;
    std::condition_variable wakeUp_;
    bool woken_ = false;                                // the input queue woke the loop
    std::chrono::steady_clock::time_point lastMessage_; // when the unit's last message came in
    int repeats_ = 0;
    size_t received_ = 0;
};
