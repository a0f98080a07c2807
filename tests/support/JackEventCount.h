#pragma once
// The MIDI events that the JACK clients of this process read from their ports and wrote to
// them, counted at the JACK library's own calls: what the server delivered to the MIDI library
// and what it took from it, whatever the library made of it. A program that links
// JackEventCount.cpp counts; calls made on a thread while a JackEventCount::NotHere lives there
// are left out (a tap's own reading).

#include <cstddef>

struct JackEventCount {
    size_t read = 0;     // events read from input ports
    size_t repeated = 0; // of them, longer than 32 bytes and the same (time and bytes) as one
                         // read in the cycle before
    size_t written = 0;  // events written to output ports
    size_t refused = 0;  // events an output port had no room for

    // The counts so far, from any thread.
    static JackEventCount Now();

    class NotHere {
      public:
        NotHere();
        ~NotHere();
        NotHere(const NotHere&) = delete;
        NotHere& operator=(const NotHere&) = delete;
    };
};
