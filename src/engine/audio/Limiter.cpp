#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace cloudhop {

Limiter::Limiter(int sampleRate, int channels, Settings settings)
    : channels_(std::clamp(channels, 1, 8)), settings_(settings) {
    const float rate = static_cast<float>(std::max(1, sampleRate));
    window_ = std::max<size_t>(1, static_cast<size_t>(settings_.lookaheadMs * rate / 1000.0f));
    // The attack closes all but e^-5 of the distance within the look-ahead, so a peak leaves at most
    // a hair above the threshold; the final clamp never has to bite on real material.
    attack_ = 1.0f - std::exp(-5.0f / static_cast<float>(window_));
    release_ = 1.0f - std::exp(-1000.0f / (std::max(1.0f, settings_.releaseMs) * rate));
    delay_.assign((window_ + 1) * static_cast<size_t>(channels_), 0.0f);
    targets_.assign(window_ + 1, 1.0f);
}

void Limiter::process(int16_t* samples, size_t frames) {
    const size_t ch = static_cast<size_t>(channels_);
    const float ceiling = settings_.threshold;
    for (size_t f = 0; f < frames; ++f) {
        int16_t* frame = samples + f * ch;
        // The slot at pos_ holds the oldest frame: it leaves now, and the new one takes its place.
        float* slot = &delay_[pos_ * ch];
        float out[8] = {};
        float peak = 0.0f;
        for (size_t c = 0; c < ch; ++c) {
            const float x = static_cast<float>(frame[c]) / 32768.0f * settings_.inputGain;
            out[c] = slot[c];
            slot[c] = x;
            peak = std::max(peak, std::fabs(x));
        }
        targets_[pos_] = peak > ceiling ? ceiling / peak : 1.0f;
        pos_ = (pos_ + 1) % targets_.size();

        float needed = 1.0f;
        for (float t : targets_) { needed = std::min(needed, t); }
        gain_ += (needed - gain_) * (needed < gain_ ? attack_ : release_);

        for (size_t c = 0; c < ch; ++c) {
            const float y = out[c] * gain_;
            const float s = std::clamp(y * 32768.0f, -32768.0f, 32767.0f);
            frame[c] = static_cast<int16_t>(std::lround(s));
        }
    }
}

}  // namespace cloudhop
