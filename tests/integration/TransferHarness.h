#pragma once
// The program's side of the link on a JACK server's MIDI ports, with the simulated unit running
// as its own process on one input and one output port, for the transfer tests and the transfer
// benchmark. Pumping is the GUI loop: every message from the unit goes to the link as soon as
// it is in.
//
// A JACK server on the dummy driver drops the MIDI events of a client that misses its cycle
// (an xrun, common when the machine is loaded), and an acknowledgement-paced transfer then
// waits for ever. The harness can stand in for a lossless cable: when a transfer has made no
// progress for a second, or the unit has not logged the program's last frame for a second, it
// sends the lost frame once more, the program's own last frame when the unit never logged it,
// else the unit's last one. Each such repeat is counted.
//
// It counts where the frames go, both ways: what the unit's process and the link sent, what
// RtMidi took and handed over, what the JACK clients of both processes wrote to their ports and
// read from them (counted at the JACK library's calls), what a tap of the harness listening on
// the same connections was delivered, and what the program's input queue took and the link
// decoded. Counts taken once the traffic has settled tell whether a frame was lost inside the
// program or in the JACK server.

#include "app/AppSettings.h"
#include "app/MidiConnection.h"
#include "app/MidiSystemRt.h"
#include "link/LinkPort.h"
#include "link/UnitLink.h"
#include "tests/integration/JackProbe.h"
#include "tests/integration/JackTap.h"
#include "tests/integration/SimUnitProcess.h"
#include "tests/support/FakeClock.h"
#include "tests/support/JackEventCount.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class TransferHarness {
  public:
    // Where the frames went, from the start of the harness; a difference of two is a stretch.
    struct Counts {
        // From the unit to the link.
        size_t unitWrote = 0;        // frames the unit's process gave its RtMidi to send
        size_t unitJackWrote = 0;    // events its JACK client wrote to the output port
        size_t unitJackRefused = 0;  // and found no room for
        size_t tapFromUnit = 0;      // events the tap was delivered on that port's connection
        size_t programJackRead = 0;  // events the program's JACK client read from its input port
        size_t programJackAgain = 0; // of them, the same as one it read in the cycle before
        size_t rtMidiHanded = 0;     // messages RtMidi handed to the program
        size_t queueTook = 0;        // messages the input queue took
        size_t queueRefused = 0;     // and refused
        size_t linkDecoded = 0;      // messages the link decoded as frames
        size_t linkUndecoded = 0;    // messages it could not
        // From the link to the unit.
        size_t linkSent = 0;           // frames the link sent
        size_t rtMidiTook = 0;         // sends RtMidi took
        size_t rtMidiRefused = 0;      // sends it refused
        size_t programJackWrote = 0;   // events the program's JACK client wrote to its output port
        size_t programJackRefused = 0; // and found no room for
        size_t tapFromProgram = 0;     // events the tap was delivered on that port's connection
        size_t unitJackRead = 0;       // events the unit's JACK client read from its input port
        size_t unitJackAgain = 0;      // of them, the same as one it read in the cycle before
        size_t unitGot = 0;            // frames the unit's process was handed
        size_t xruns = 0;              // cycles in which the server told of a late client
        size_t programRepeats = 0;     // the program's frames the harness sent again
        size_t unitRepeats = 0;        // the unit's frames it had the unit send again

        Counts operator-(const Counts& earlier) const;
        bool operator==(const Counts&) const = default;
        // One line of all of it.
        std::string Text() const;
        // What of a stretch was lost inside the program, from its JACK client's ports to the
        // link, "" nothing: RtMidi handed over other than the events its client read, the
        // queue or the link refused a message, RtMidi refused a send, or its client wrote
        // other than the sends it took (the port had no room).
        std::string LostInsideTheProgram() const;
        // What of a stretch the JACK server lost or delivered twice, "" nothing: events one
        // client wrote that the other never read, or read more often than they were written,
        // or again in the next cycle.
        std::string JackFaults() const;
        // Whether a message is still on its way within one of the processes: given to RtMidi
        // and not yet written by its JACK client, or read and not yet handed over.
        bool InFlight() const;
    };

    // Starts the unit's process, sets the ports up, taps their connections and links up; false
    // when any of it failed.
    bool Start();

    // Pumps until done() holds; false when the time ran out first.
    bool PumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Runs the transfer that start begins until it ends: true at its end (status 3), false when
    // it failed (status 255) or the time ran out.
    bool RunTransfer(const std::function<void()>& start, std::chrono::milliseconds timeout);
    // Pumps until no frame is on its way within a process and none has moved for a while, and
    // counts.
    Counts Settled();

    // Frames repeated for the transport so far.
    int Repeats() const { return int(programRepeats_ + unitRepeats_); }
    // Frames the program has sent, and messages it has taken in from the unit.
    size_t FramesSent() const { return port_.sent; }
    size_t MessagesReceived() const { return decoded_ + undecoded_; }

    // The program's frames for which this answers true are lost on their way to the unit; they
    // are not counted as sent.
    std::function<bool(const std::vector<uint8_t>& frame)> loses;
    // Off: a stalled transfer is left to the program's own time-out.
    bool repeatLostFrames = true;
    // On: the link's clock follows the real time while pumping, and its heartbeat runs every
    // tick, with the keep-alives and time-outs.
    bool heartbeat = false;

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
        explicit CountingPort(TransferHarness& harness, LinkPort& to) : harness_(harness), to_(to) {}
        bool Send(const std::vector<uint8_t>& message) override;
        size_t sent = 0;
        std::vector<uint8_t> last;

      private:
        TransferHarness& harness_;
        LinkPort& to_;
    };

    Counts Tally();
    void Beat();
    void RepeatLostFrame();

    CountingPort port_{*this, connection};
    JackTap tap_;
    int fromUnit_ = -1;    // the tap's connection from the unit's output port
    int fromProgram_ = -1; // and from the program's
    std::mutex wakeMutex_;
    std::condition_variable wakeUp_;
    bool woken_ = false;                                // the input queue woke the loop
    std::chrono::steady_clock::time_point lastMessage_; // when the unit's last message came in
    std::chrono::steady_clock::time_point lastBeat_;    // when the heartbeat ran last
    size_t programRepeats_ = 0;
    size_t unitRepeats_ = 0;
    JackEventCount jackAtStart_; // the process's JACK counts before the harness made its clients
    size_t decoded_ = 0;         // messages from the unit that decoded as frames
    size_t undecoded_ = 0;       // and those that did not
};
