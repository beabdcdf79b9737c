#pragma once
// The one seeded generator for all game randomness, so headless runs repeat frame for frame.
#include <cstdint>

namespace cloudhop {

class Random {
public:
    static void seed(uint64_t seed);
    static uint64_t currentSeed();
    /// Uniform in [a, b] (both ends inclusive).
    static float range(float a, float b);
    /// Uniform integer in [a, b) (upper end exclusive); returns a when b <= a.
    static int range(int a, int b);
    /// Uniform in [0, 1].
    static float value();
    /// Raw 64 bits; also mixed into the state hash.
    static uint64_t next();
    static uint64_t state();

    /// The whole generator (seed and both words), so a saved run can start where it started.
    struct Snapshot {
        uint64_t seed = 0, s0 = 0, s1 = 0;
    };
    static Snapshot snapshot() { return {seed_, state_[0], state_[1]}; }
    static void restore(const Snapshot& s) {
        seed_ = s.seed;
        state_[0] = s.s0;
        state_[1] = s.s1;
    }

private:
    static uint64_t state_[2];
    static uint64_t seed_;
};

}  // namespace cloudhop
