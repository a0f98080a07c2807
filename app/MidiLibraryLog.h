#pragma once
// The MIDI libraries' own messages (RtMidi's warnings, the ALSA library's errors, JACK's errors
// and notices) come here instead of going to the terminal by themselves. While the program looks
// for a MIDI system they are dropped: a missing system is expected there, and the program says
// what it found in its own words. Otherwise each one is written to the standard error as one
// line after the program's name.

#include <string>
#include <string_view>

class MidiLibraryLog {
  public:
    // Routes the ALSA library's and JACK's messages here, under the program's name; the first
    // call counts, on the GUI thread before any MIDI object is made.
    static void Install(std::string programName);
    // One message of a library; from any thread.
    static void Write(std::string_view text);

    // Messages are dropped while one of these lives.
    class Quiet {
      public:
        Quiet();
        ~Quiet();
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;
    };
};
