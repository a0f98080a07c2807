#pragma once
// The simulated unit's program (korvel_sim_unit) run as a child process: lines go to its standard
// input, and what it prints is read back without waiting.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

class SimUnitProcess {
  public:
    // One frame the unit got from the program, as it printed it.
    struct Frame {
        int result = 0;
        int command = 0;
        int instance = 0;
        int counter = 0;
        std::string payloadHex; // two lower-case digits a byte
    };
    // A chunk the unit received whole, as it printed it.
    struct Chunk {
        std::string slot; // "common", "bank", "program" or "automation"
        int instance = 0;
        std::string hex; // two lower-case digits a byte
    };

    ~SimUnitProcess();

    // Starts it with the given options; false when it did not say "ready" in time.
    bool Start(const std::vector<std::string>& options, std::chrono::milliseconds timeout);
    // Ends its input and waits for it to end.
    void Stop();
    bool Running() const { return pid_ > 0; }

    // One line of its protocol, such as "send 4 0 00 32 0a".
    void Command(const std::string& line);
    // Reads what it printed since the last look.
    void Poll();
    const std::vector<Frame>& Frames() const { return frames_; }
    std::vector<Frame> FramesOf(int command) const;
    const std::vector<Chunk>& Chunks() const { return chunks_; }
    // Frames it wrote to its output ports.
    size_t FramesWritten() const { return written_; }
    // The MIDI events its JACK clients read and wrote, as it last told them.
    struct JackCounts {
        size_t read = 0;
        size_t repeated = 0;
        size_t written = 0;
        size_t refused = 0;
    };
    const JackCounts& Jack() const { return jack_; }

  private:
    void TakeLine(const std::string& line);

    pid_t pid_ = -1;      // the child, -1 none
    int toUnit_ = -1;     // its standard input
    int fromUnit_ = -1;   // its standard output
    std::string partial_; // a line not yet ended
    bool ready_ = false;  // it said "ready"
    std::vector<Frame> frames_;
    std::vector<Chunk> chunks_;
    size_t written_ = 0; // "wrote" lines read
    JackCounts jack_;    // from the last "jack" line
};
