#pragma once
// The program's one random generator. Start-up seeds it from the time; whatever draws at random
// (the program menu's step shuffle) draws from it.

#include <cstdint>
#include <random>

class ProgramRandom {
  public:
    void Seed(uint32_t seed) { engine_.seed(seed); }
    // The next draw, 1 .. 2^31 - 2.
    uint32_t Next() { return uint32_t(engine_()); }

  private:
    std::minstd_rand engine_; // seeded once at start-up
};

// The generator of the run.
ProgramRandom& TheProgramRandom();
