#pragma once

#include <cstdint>

// The small deterministic generator that draws the weekly events' level sets from the series
// number, so that one series always gives the same levels. The step is the linear congruential
// one of the ANSI C example rand(): seed = seed * 1103515245 + 12345 (mod 2^32). Singleton, made on
// first use and kept for the run; game thread.
class RandomMechanism {
public:
    static RandomMechanism* getInstance();

    unsigned getSeed() const { return seed_; }
    void setSeed(unsigned seed) { seed_ = seed; }
    // Advances the seed one step and returns seed % 10 + 1, a number 1..10.
    int getRandom();

private:
    // Seeded with the low 32 bits of the clock's whole seconds.
    RandomMechanism();

    uint32_t seed_;
};
