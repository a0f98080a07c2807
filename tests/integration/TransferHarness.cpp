/*
 * Drives a link to the simulated unit and counts each frame at every station it passes. Start
 * brings up the unit, the ports, the tap and the handshake. PumpUntil then is the loop beneath
 * everything else: it drains the input queue into the link, reads the unit's log, beats the timer
 * and has lost frames repeated. Tally gathers the counters of all stations into one Counts, and
 * Settled does so once they stand still. Subtracting two Counts gives a stretch, in which
 * neighbouring stations that disagree show where frames went missing.
 */
#include "tests/integration/TransferHarness.h"

#include "link/GuiThread.h"
#include "link/LinkFrame.h"

#include <cstdio>
#include <string>

// Sections: counts; the ports; pumping; repeats.

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Silence of a running transfer after which a frame counts as lost.
constexpr auto kStall = 1s;
constexpr int kHandshakeOffers = 5;
// The link's timer tick, when the heartbeat runs.
constexpr auto kTick = 16ms;
// Settled: nothing is on its way within a process, and no count moved for this long (longer
// than a JACK round trip on a loaded machine); given up after the longest wait.
constexpr auto kQuiet = 300ms;
constexpr auto kLongestSettling = 10s;

// A range test, so it relies on the transfer statuses lying side by side in the enum, from
// kXferAutomation up to kXferProgram.
bool IsTransferStatus(LinkStatus_t status) {
    return status >= kXferAutomation && status <= kXferProgram;
}

} // namespace

// ---- Counts

namespace {

using Field = size_t TransferHarness::Counts::*;
// Pairs a label with a pointer to member, so that the difference and the text walk the same table.
// A count left out of kFields would stay 0 in each difference and be absent from the text.
struct Named {
    const char* name;
    Field field;
};
// Every count, in the order the text gives them.
constexpr Named kFields[] = {
    {"unit wrote", &TransferHarness::Counts::unitWrote},
    {"its JACK client wrote", &TransferHarness::Counts::unitJackWrote},
    {"no room", &TransferHarness::Counts::unitJackRefused},
    {"tap", &TransferHarness::Counts::tapFromUnit},
    {"program's JACK client read", &TransferHarness::Counts::programJackRead},
    {"again", &TransferHarness::Counts::programJackAgain},
    {"RtMidi handed", &TransferHarness::Counts::rtMidiHanded},
    {"queue took", &TransferHarness::Counts::queueTook},
    {"refused", &TransferHarness::Counts::queueRefused},
    {"link decoded", &TransferHarness::Counts::linkDecoded},
    {"undecoded", &TransferHarness::Counts::linkUndecoded},
    {"| link sent", &TransferHarness::Counts::linkSent},
    {"RtMidi took", &TransferHarness::Counts::rtMidiTook},
    {"refused", &TransferHarness::Counts::rtMidiRefused},
    {"program's JACK client wrote", &TransferHarness::Counts::programJackWrote},
    {"no room", &TransferHarness::Counts::programJackRefused},
    {"tap", &TransferHarness::Counts::tapFromProgram},
    {"unit's JACK client read", &TransferHarness::Counts::unitJackRead},
    {"again", &TransferHarness::Counts::unitJackAgain},
    {"unit got", &TransferHarness::Counts::unitGot},
    {"| xruns", &TransferHarness::Counts::xruns},
    {"sent again: program's", &TransferHarness::Counts::programRepeats},
    {"unit's", &TransferHarness::Counts::unitRepeats},
};

// The format may hold one or two %zu; with one, b is passed but ignored. Text beyond 159
// characters is cut off.
std::string Line(const char* format, size_t a, size_t b = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// Adds what to a list of findings, "; " between them, when it holds.
void Add(std::string& findings, bool when, const std::string& what) {
    if (when) findings += (findings.empty() ? "" : "; ") + what;
}

} // namespace

// The counts are unsigned, so the argument must be the older tally; the other way round the
// differences wrap to huge values.
TransferHarness::Counts TransferHarness::Counts::operator-(const Counts& earlier) const {
    Counts stretch;
    for (const Named& count : kFields) stretch.*count.field = this->*count.field - earlier.*count.field;
    return stretch;
}

std::string TransferHarness::Counts::Text() const {
    std::string text;
    for (const Named& count : kFields) {
        if (!text.empty()) text += ", ";
        text += count.name;
        text += " " + std::to_string(this->*count.field);
    }
    return text;
}

// Compares each station with its neighbour, so it only makes sense on settled counts: a message
// still under way would look like a loss. With linkSent 10 and programRepeats 1, RtMidi must have
// been given 11 sends, taken or refused.
std::string TransferHarness::Counts::LostInsideTheProgram() const {
    std::string lost;
    // The unit writes whole frames, each one event: RtMidi hands each over as one message.
    Add(lost, rtMidiHanded != programJackRead,
        Line("RtMidi handed %zu messages of %zu events read", rtMidiHanded, programJackRead));
    Add(lost, rtMidiHanded != queueTook + queueRefused,
        Line("RtMidi handed %zu messages, the queue had %zu of them", rtMidiHanded,
             queueTook + queueRefused));
    Add(lost, queueRefused > 0, Line("the input queue refused %zu messages", queueRefused));
    Add(lost, linkUndecoded > 0, Line("%zu messages were not whole frames", linkUndecoded));
    // The harness sends the program's repeats itself.
    Add(lost, linkSent + programRepeats != rtMidiTook + rtMidiRefused,
        Line("the link sent %zu frames, RtMidi was given %zu", linkSent + programRepeats,
             rtMidiTook + rtMidiRefused));
    Add(lost, rtMidiRefused > 0, Line("RtMidi refused %zu sends", rtMidiRefused));
    // Line takes two numbers at most, so the third is appended by a second call.
    Add(lost, programJackWrote != rtMidiTook,
        Line("RtMidi took %zu sends, its client wrote %zu events", rtMidiTook, programJackWrote) +
            Line(" (%zu found no room)", programJackRefused));
    return lost;
}

// Refused events count as arrived, since they will never be written. With 8 frames written by the
// unit, 7 by its client and 1 refused, nothing is in flight; without the refused one in the sum,
// Settled would wait out its whole time limit.
bool TransferHarness::Counts::InFlight() const {
    return unitWrote > unitJackWrote + unitJackRefused || programJackRead > rtMidiHanded ||
           rtMidiTook > programJackWrote + programJackRefused || unitJackRead > unitGot;
}

std::string TransferHarness::Counts::JackFaults() const {
    std::string faults;
    Add(faults, programJackRead < unitJackWrote,
        Line("of %zu events the unit's client wrote, the program's read %zu", unitJackWrote,
             programJackRead));
    Add(faults, unitJackRead < programJackWrote,
        Line("of %zu events the program's client wrote, the unit's read %zu", programJackWrote,
             unitJackRead));
    // More read than written: delivered twice, or late from an earlier stretch.
    Add(faults, programJackRead > unitJackWrote,
        Line("the program's client read %zu events, %zu more than the unit's wrote", programJackRead,
             programJackRead - unitJackWrote));
    // The text is built before Add looks at the condition. When fewer events were read than
    // written the difference wraps around, but that text is then dropped.
    Add(faults, unitJackRead > programJackWrote,
        Line("the unit's client read %zu events, %zu more than the program's wrote", unitJackRead,
             unitJackRead - programJackWrote));
    Add(faults, programJackAgain > 0,
        Line("the program's client was delivered %zu events again in the next cycle", programJackAgain));
    Add(faults, unitJackAgain > 0,
        Line("the unit's client was delivered %zu events again in the next cycle", unitJackAgain));
    if (!faults.empty()) faults += Line(", in a stretch of %zu xruns", xruns);
    return faults;
}

TransferHarness::Counts TransferHarness::Tally() {
    const MidiConnection::Traffic traffic = connection.Counts();
    const MidiInputQueue::Tally queue = connection.InputQueue().Counts();
    Counts counts;
    const JackEventCount now = JackEventCount::Now();
    // JackEventCount runs for the whole process, so the values from Start are taken off: 120 reads
    // now and 100 then give 20.
    const JackEventCount jack = {now.read - jackAtStart_.read, now.repeated - jackAtStart_.repeated,
                                 now.written - jackAtStart_.written, now.refused - jackAtStart_.refused};
    counts.unitWrote = unit.FramesWritten();
    counts.unitJackWrote = unit.Jack().written;
    counts.unitJackRefused = unit.Jack().refused;
    // Before Start has set up the watch the index is -1, and the tap counts as 0.
    counts.tapFromUnit = fromUnit_ >= 0 ? tap_.Events(fromUnit_) : 0;
    counts.programJackRead = jack.read;
    counts.programJackAgain = jack.repeated;
    counts.rtMidiHanded = traffic.handed;
    counts.queueTook = queue.taken;
    counts.queueRefused = queue.refused;
    counts.linkDecoded = decoded_;
    counts.linkUndecoded = undecoded_;
    counts.linkSent = port_.sent;
    counts.rtMidiTook = traffic.sent;
    counts.rtMidiRefused = traffic.refused;
    counts.programJackWrote = jack.written;
    counts.programJackRefused = jack.refused;
    counts.tapFromProgram = fromProgram_ >= 0 ? tap_.Events(fromProgram_) : 0;
    counts.unitJackRead = unit.Jack().read;
    counts.unitJackAgain = unit.Jack().repeated;
    counts.unitGot = unit.Frames().size();
    counts.xruns = tap_.Xruns();
    counts.programRepeats = programRepeats_;
    counts.unitRepeats = unitRepeats_;
    return counts;
}

TransferHarness::Counts TransferHarness::Settled() {
    // The heartbeat is off while settling, because the keep-alives it sends would move the counts
    // again. The caller's setting is put back afterwards.
    const bool beating = heartbeat;
    heartbeat = false;
    Counts last = Tally();
    auto quietSince = Clock::now();
    PumpUntil(
        [&] {
            // PumpUntil asks this after each drain and poll, so the tally is fresh. Any changed
            // count, xruns included, restarts the quiet time: a change after 250 ms means another
            // full 300 ms of waiting.
            const Counts now = Tally();
            if (now != last) {
                last = now;
                quietSince = Clock::now();
            }
            return Clock::now() - quietSince >= kQuiet && !now.InFlight();
        },
        std::chrono::duration_cast<std::chrono::milliseconds>(kLongestSettling));
    heartbeat = beating;
    // Reached after the time limit too, so the counts returned then may still have been moving.
    return last;
}

// ---- The ports

bool TransferHarness::CountingPort::Send(const std::vector<uint8_t>& message) {
    // The link is told the send succeeded, while sent and last stay as they were. The unit's log
    // therefore still matches sent, and RepeatLostFrame asks for the unit's last frame instead of
    // sending this one.
    if (harness_.loses && harness_.loses(message)) return true;
    // Counted and kept before it is passed on, so a frame that the connection refuses can still be
    // repeated.
    ++sent;
    last = message;
    return to_.Send(message);
}

bool TransferHarness::Start() {
    MarkGuiThread();
    // The baseline has to be taken before the ports are set up, or the harness's own first events
    // would be subtracted too.
    jackAtStart_ = JackEventCount::Now();
    if (!unit.Start({"--api", "jack", "--inputs", "1", "--outputs", "1"}, 10s)) return false;
    link.SetPort(&port_);
    // The callbacks are in place before SetUpMidiPorts, so that an input chosen during the set-up
    // already reaches the link.
    connection.inputPortChosen = [this](int chosen, int firstUnit) { link.SetInputPorts(chosen, firstUnit); };
    connection.InputQueue().wake = [this] {
        const std::lock_guard<std::mutex> lock(wakeMutex_);
        woken_ = true;
        wakeUp_.notify_one();
    };
    if (!connection.SetUpMidiPorts()) return false;
    connection.connected = 1;
    // The tap listens to the unit's output port the program opened, and to the program's port
    // that feeds the unit's input port.
    if (!tap_.Open()) return false;
    fromUnit_ = tap_.Watch(connection.inputName);
    fromProgram_ = tap_.Watch(tap_.SourceOf(connection.outputName));
    if (fromUnit_ < 0 || fromProgram_ < 0) return false;
    // Heartbeats that offer the handshake, until the unit answers one.
    for (int offer = 0; offer < kHandshakeOffers; ++offer) {
        // The fake clock stands still unless advanced, and the heartbeat option is off by default,
        // so each offer moves it by hand. Five offers of up to a second each bound the wait to
        // about five seconds.
        clock.Advance(208);
        link.Link_Heartbeat();
        if (PumpUntil([this] { return !link.IsOff(); }, 1s)) return true;
    }
    return false;
}

// ---- Pumping

bool TransferHarness::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    // Both times start afresh with each call. Otherwise the idle time between two calls would
    // count as a stall, or make the link's clock jump at the first beat.
    lastMessage_ = Clock::now();
    lastBeat_ = Clock::now();
    for (;;) {
        const size_t taken = connection.InputQueue().Drain(
            [this](std::vector<uint8_t>& message) {
                // Decoded here only for the count, and on a copy, so that the link gets the bytes
                // as they came whatever decoding does to its buffer.
                std::vector<uint8_t> copy = message;
                DecodedFrame frame;
                ++(SysEx_Decode(copy.data(), int32_t(copy.size()), frame) == kFrameOk ? decoded_
                                                                                      : undecoded_);
                link.Link_HandleMessage(message.data(), message.size());
            },
            [this](size_t) { link.Link_FramesLost(); });
        unit.Poll(); // its printing must never fill the pipe
        // Asked before the time is checked, so even a timeout of zero drains and polls once, and a
        // condition met on the last pass still counts.
        if (done()) return true;
        const auto now = Clock::now();
        if (taken > 0) lastMessage_ = now;
        if (now >= end) return false;
        if (heartbeat && now - lastBeat_ >= kTick) Beat();
        // A transfer stalls, or the unit never logged the program's last frame (an end packet,
        // which nothing answers).
        const bool waiting = IsTransferStatus(link.State().status) || unit.Frames().size() < port_.sent;
        // Setting lastMessage_ after a repeat gives the answer a full second to arrive before the
        // next one, so repeats are more than a second apart.
        if (repeatLostFrames && waiting && now - lastMessage_ > kStall) {
            RepeatLostFrame();
            lastMessage_ = now;
        }
        std::unique_lock<std::mutex> lock(wakeMutex_);
        // A message that came in after the drain has already set woken_, so the wait returns at
        // once. The 1 ms limit is needed because the unit's printed lines wake nobody.
        wakeUp_.wait_for(lock, 1ms, [this] { return woken_; });
        woken_ = false;
    }
}

// The timer tick: the link's clock moves on by the time that passed.
void TransferHarness::Beat() {
    const auto now = Clock::now();
    clock.Advance(uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now - lastBeat_).count()));
    lastBeat_ = now;
    link.Link_Heartbeat();
}

// start must put the link into a transfer status before it returns, or the pump ends on its first
// pass. The pump's own result can be ignored: after a time-out the status is still a transfer's,
// which is not kLinkDone.
bool TransferHarness::RunTransfer(const std::function<void()>& start, std::chrono::milliseconds timeout) {
    start();
    PumpUntil([this] { return !IsTransferStatus(link.State().status); }, timeout);
    return link.State().status == kLinkDone;
}

// ---- Repeats

// The unit logs every frame it gets: fewer than the program sent means the program's last frame
// was lost, else the unit's answer was.
void TransferHarness::RepeatLostFrame() {
    // Lines still in the pipe would make the log look short and blame the wrong side, so they are
    // read first.
    unit.Poll();
    if (unit.Frames().size() < port_.sent) {
        // Goes straight to the connection, past port_, so that sent does not grow. With 12 sent
        // and 11 logged, the repeat brings the log to 12 and the two agree again.
        connection.Send(port_.last);
        ++programRepeats_;
    } else {
        unit.Command("repeat");
        ++unitRepeats_;
    }
}
