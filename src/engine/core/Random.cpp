/*
 * Every random number comes from next, which advances two shared 64-bit words, so one extra draw
 * anywhere changes all later results. Seeding spreads a single number over both words.
 */
#include "engine/core/Random.h"

namespace cloudhop {

// The two words must not both be zero, or every later output would be zero.
uint64_t Random::state_[2] = {0x9E3779B97F4A7C15ull, 0xD1B54A32D192ED03ull};
uint64_t Random::seed_ = 0;

namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::seed(uint64_t s) {
    seed_ = s;
    uint64_t x = s;
    state_[0] = splitmix(x);
    state_[1] = splitmix(x);
}

uint64_t Random::currentSeed() { return seed_; }

uint64_t Random::next() {  // xoroshiro128+
    uint64_t s0 = state_[0], s1 = state_[1];
    uint64_t result = s0 + s1;
    s1 ^= s0;
    state_[0] = ((s0 << 24) | (s0 >> 40)) ^ s1 ^ (s1 << 16);
    state_[1] = (s1 << 37) | (s1 >> 27);
    return result;
}

uint64_t Random::state() { return state_[0] ^ (state_[1] * 31); }

// Keeps the top 24 bits, which a float holds exactly; dividing by 2^24 - 1 makes 1 reachable.
float Random::value() { return static_cast<float>(next() >> 40) / static_cast<float>((1u << 24) - 1); }

float Random::range(float a, float b) { return a + (b - a) * value(); }

int Random::range(int a, int b) {
    // An empty range returns without a draw, leaving the sequence where it was.
    if (b <= a) { return a; }
    // Subtracting in 64 bits keeps wide ranges from overflowing int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>(next() % span));
}

}  // namespace cloudhop
