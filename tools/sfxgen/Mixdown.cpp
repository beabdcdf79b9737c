/*
 * Conditions a buffer of double samples in place, converts it to 16-bit PCM and measures the
 * result. toPcm belongs last, since it sets the final peak and the other steps change sample
 * values.
 */
#include "sfxgen/Mixdown.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cloudhop {

std::vector<int16_t> Mixdown::toPcm(const std::vector<double>& mix, double peakDb) {
    double peak = 0;
    for (double s : mix) { peak = std::max(peak, std::abs(s)); }
    // A peakDb of -20 is a factor of 0.1, so a mix peaking at 2.0 gets a gain of 0.05 and its peak
    // becomes 3277. The zero case avoids dividing by a silent peak.
    const double gain = peak > 0 ? std::pow(10.0, peakDb / 20.0) / peak : 0.0;
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        double v = std::clamp(mix[i] * gain * 32767.0, -32767.0, 32767.0);
        out[i] = static_cast<int16_t>(std::lround(v));
    }
    return out;
}

void Mixdown::fadeEnds(std::vector<double>& mix, int fadeSamples) {
    // Half the buffer is the limit, so the two fades cannot overlap: asking for 100 on 60 samples
    // gives 30 at each end.
    const size_t n = std::min(mix.size() / 2, static_cast<size_t>(std::max(0, fadeSamples)));
    for (size_t i = 0; i < n; ++i) {
        double k = double(i) / n;
        mix[i] *= k;
        mix[mix.size() - 1 - i] *= k;
    }
}

void Mixdown::crossfadeLoop(std::vector<double>& mix, long loop, long tail) {
    // With loop 1000, tail 500 and 1200 samples, only the 200 that exist are blended.
    tail = std::min(tail, static_cast<long>(mix.size()) - loop);
    for (long i = 0; i < tail; ++i) {
        // Equal-power blend: the pieces are unrelated noise, so their powers add.
        double k = (i + 0.5) / tail;
        // At the start the weight is almost all on mix[loop], the natural successor of the last
        // sample kept, which is what hides the seam.
        mix[static_cast<size_t>(i)] = mix[static_cast<size_t>(i)] * std::sin(k * 1.5707963267948966) +
                                      mix[static_cast<size_t>(loop + i)] * std::cos(k * 1.5707963267948966);
    }
    mix.resize(static_cast<size_t>(loop));
}

void Mixdown::removeDc(std::vector<double>& mix, int rate, bool looped) {
    if (mix.empty() || rate <= 0) { return; }
    const double pole = std::exp(-2.0 * 3.141592653589793 * 20.0 / rate);
    double lastIn = 0;
    double lastOut = 0;
    // The filter state lives outside the lambda, so a second pass carries on from where the first
    // ended.
    auto pass = [&](bool write) {
        for (double& s : mix) {
            const double out = s - lastIn + pole * lastOut;
            lastIn = s;
            lastOut = out;
            if (write) { s = out; }
        }
    };
    if (looped) { pass(false); }  // settles the filter on the loop's own end, which runs into its start
    pass(true);
    const size_t n = mix.size();
    double sum = 0;
    for (double s : mix) { sum += s; }
    // Below 3 samples the window would be zero throughout and its weight no divisor.
    if (looped || n < 3) {
        for (double& s : mix) { s -= sum / double(n); }
        return;
    }
    std::vector<double> window(n);
    double weight = 0;
    for (size_t i = 0; i < n; ++i) {
        window[i] = 0.5 - 0.5 * std::cos(2.0 * 3.141592653589793 * double(i) / double(n - 1));
        weight += window[i];
    }
    // The amounts taken off add up to sum, so the mean becomes zero. Five samples have the window
    // 0, 0.5, 1, 0.5, 0 and weight 2, so a sum of 4 takes off 0, 1, 2, 1, 0.
    for (size_t i = 0; i < n; ++i) { mix[i] -= sum / weight * window[i]; }
}

double Mixdown::dcOffset(const std::vector<int16_t>& pcm) {
    if (pcm.empty()) { return 0; }
    double sum = 0;
    for (int16_t s : pcm) { sum += s; }
    return sum / double(pcm.size()) / 32768.0;
}

double Mixdown::peakDb(const std::vector<int16_t>& pcm) {
    int peak = 0;
    for (int16_t s : pcm) { peak = std::max(peak, std::abs(static_cast<int>(s))); }
    return peak > 0 ? 20.0 * std::log10(peak / 32767.0) : -std::numeric_limits<double>::infinity();
}

}  // namespace cloudhop
