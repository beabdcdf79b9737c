#pragma once
// Turns a mixed buffer into 16-bit samples at a chosen peak level, so every sound sits below clipping
// and the effects have levels that match each other.
#include <cstdint>
#include <vector>

namespace cloudhop {

class Mixdown {
public:
    /// Scales so the loudest sample is at `peakDb` dBFS (e.g. -3) and rounds to 16 bits. A silent
    /// buffer stays silent.
    static std::vector<int16_t> toPcm(const std::vector<double>& mix, double peakDb);
    /// Short linear fades at both ends so a one-shot starts and stops without a click.
    static void fadeEnds(std::vector<double>& mix, int fadeSamples);
    /// Folds the `tail` samples after `loop` back over the start with a crossfade and cuts to `loop`
    /// samples, so the last sample runs straight into the first.
    static void crossfadeLoop(std::vector<double>& mix, long loop, long tail);
    /// Takes the DC offset out: a one-pole high-pass near 20 Hz, then whatever mean is left. A loop is
    /// filtered as if it had been playing already, and its leftover mean is a constant, so it stays
    /// seamless; a one-shot's leftover is taken out under a Hann window, so its ends stay at zero.
    /// An offset costs headroom and thumps when the sound starts or stops.
    static void removeDc(std::vector<double>& mix, int rate, bool looped);
    /// Mean of 16-bit samples as a fraction of full scale.
    static double dcOffset(const std::vector<int16_t>& pcm);
    /// Peak of 16-bit samples in dBFS (-inf for silence).
    static double peakDb(const std::vector<int16_t>& pcm);
};

}  // namespace cloudhop
