#pragma once
// Keeps the master output out of clipping with smooth gain changes: the mix is delayed by a short
// look-ahead, so the gain is already down when a loud peak leaves, and it comes back up slowly
// (release) so loud passages do not pump. Below the threshold the signal passes untouched.
//
// It works on interleaved 16-bit frames (up to 8 channels), the format the mixer hands to its post-mix hook, and keeps
// all its state between calls; it never allocates after construction.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cloudhop {

class Limiter {
public:
    struct Settings {
        float threshold = 0.89f;  ///< output ceiling, of full scale (about -1 dBFS)
        float lookaheadMs = 1.5f;
        float releaseMs = 80.0f;
        float inputGain = 1.0f;  ///< applied before limiting (makes up for headroom left upstream)
    };

    Limiter(int sampleRate, int channels, Settings settings);

    /// Limits `frames` interleaved frames in place.
    void process(int16_t* samples, size_t frames);
    /// The gain applied to the last frame that left (1 while nothing is limited).
    float gain() const { return gain_; }

private:
    int channels_;
    Settings settings_;
    size_t window_;  // frames of look-ahead
    float attack_;
    float release_;
    float gain_ = 1.0f;
    std::vector<float> delay_;    // window_ + 1 frames of input, interleaved
    std::vector<float> targets_;  // the gain each of those frames needs
    size_t pos_ = 0;
};

}  // namespace cloudhop
