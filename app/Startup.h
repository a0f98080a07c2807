#pragma once
// The program from start to end: the start-up steps before the entry point's work, the
// single-copy guard, the objects that live for the run, the editor's window with the one
// message loop, and the shutdown in its order.

#include <functional>
#include <memory>
#include <string>

class Korvel;
class LinkClock;
class MidiSystem;
class PlatformWindow;
class WindowBackend;

// What the program runs on.
struct ShellHost {
    // Makes the backend of the editor's window; unset, or none made (no display): there is no
    // window to show, and the program ends after its start-up.
    std::function<std::unique_ptr<WindowBackend>()> makeBackend;
    // Runs the message loop on the window until quitLoop is called.
    std::function<void(PlatformWindow& window)> runLoop;
    std::function<void()> quitLoop;
    // Brings the window to the front when a second copy asks; unset: the window only takes the
    // keyboard focus.
    std::function<void()> raiseWindow;
    // Runs a task on the GUI thread at the loop's next turn; safe to call from any thread.
    std::function<void(std::function<void()> task)> postToGuiLoop;
    // Has the loop call onReadable on the GUI thread whenever the descriptor has something to
    // read, until the returned function is called; unset: the timer tick looks at the
    // single-copy socket itself.
    std::function<std::function<void()>(int fd, std::function<void()> onReadable)> watchReadable;
    // Runs once start-up is done, just before the message loop.
    std::function<void(Korvel& plug)> started;
    MidiSystem* midiSystem = nullptr;   // the system's MIDI ports; unset: through RtMidi
    LinkClock* clock = nullptr;         // the millisecond stamps; unset: the monotonic clock
    std::function<void(int ms)> waitMs; // waits on the GUI thread; unset: sleeps
};

// The start-up steps that run first of all: the settings take their start values, the random
// generator its seed, and the settings file in configFolder/Korvel is read (made when missing).
void LoadSettingsAtStartup(const std::string& configFolder);

// The entry point's work after LoadSettingsAtStartup. A second copy asks the running one to
// come to the front and ends at once. Returns the exit code, 0.
int RunKorvel(ShellHost& host);
