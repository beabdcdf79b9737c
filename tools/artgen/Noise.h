#pragma once
// Fixed-seed pseudo-randomness for procedural art: the same seed always paints the same pixels.
#include <cstdint>

namespace cloudhop {

class Noise {
public:
    /// A well-mixed 32-bit hash of two coordinates and a seed.
    static uint32_t hash(int x, int y, uint32_t seed) {
        uint32_t h =
            static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return h;
    }
    /// Uniform in [0, 1).
    static double unit(int x, int y, uint32_t seed) { return (hash(x, y, seed) >> 8) / 16777216.0; }

    explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    /// The next value of a small generator (xorshift), uniform in [0, 1).
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return (state_ >> 8) / 16777216.0;
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    uint32_t state_;
};

}  // namespace cloudhop
