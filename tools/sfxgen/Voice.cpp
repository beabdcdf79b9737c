/*
 * Checks and stores voice parameters given as text, and synthesises one voice into a shared sample
 * buffer. The render loop works out envelope, pitch, waveform and filter for each sample, in that
 * order, and adds the result to what is already there. Several of its divisions rely on the lower
 * limits that the setter enforces. The noise depends on the seed alone, so equal parameters give
 * equal samples.
 */
#include "sfxgen/Voice.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace cloudhop {

namespace {

constexpr double kPi = 3.14159265358979323846;

bool toNumber(const std::string& s, double& out) {
    if (s.empty()) { return false; }
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole text must be a number: "12x", "inf" and "nan" fail. out may be written even then,
    // so callers copy it only on success.
    return end && *end == '\0' && std::isfinite(out);
}

// Band-limits the jumps of square and saw waves, so high notes do not alias into hiss.
double polyBlep(double t, double dt) {
    // t is the phase and dt its step per sample. The correction runs from 0 up to 1 just before
    // the jump and from -1 back to 0 just after it, so the wave passes through the middle instead
    // of leaping.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

bool VoiceParams::noteFrequency(const std::string& note, double& hz) {
    // Semitones above c, since octaves begin at c; that is why a and b have the largest values.
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (note.size() < 2) { return false; }
    char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(note[0])));
    if (letter < 'a' || letter > 'g') { return false; }
    int semis = base[letter - 'a'];
    size_t i = 1;
    if (note[i] == '#') {
        ++semis;
        ++i;
    } else if (note[i] == 'b' && i + 1 < note.size()) {
        // Only a "b" with something after it is a flat: "bb3" is b flat, while the b in "b3" is
        // the note itself.
        --semis;
        ++i;
    }
    if (i >= note.size()) { return false; }
    char* end = nullptr;
    long octave = std::strtol(note.c_str() + i, &end, 10);
    if (!end || *end != '\0' || octave < 0 || octave > 9) { return false; }
    // For f#4 this is (4 + 1) * 12 + 6 = 66, three semitones below the a4 at 69, so about 370 Hz.
    int midi = static_cast<int>((octave + 1) * 12 + semis);
    hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

bool VoiceParams::set(const std::string& key, const std::string& value, std::string& error) {
    double n = 0;
    // Writes the field only when the value is valid, so a rejected one leaves the old setting in
    // place.
    auto number = [&](double& field, double lo, double hi) {
        if (!toNumber(value, n) || n < lo || n > hi) {
            std::ostringstream s;
            s << "'" << value << "' is not a number from " << lo << " to " << hi;
            error = s.str();
            return false;
        }
        field = n;
        return true;
    };
    if (key == "wave") {
        if (value == "square") {
            wave = Wave::Square;
        } else if (value == "triangle") {
            wave = Wave::Triangle;
        } else if (value == "saw") {
            wave = Wave::Saw;
        } else if (value == "sine") {
            wave = Wave::Sine;
        } else if (value == "noise") {
            wave = Wave::Noise;
        } else {
            error = "'" + value + "' is not a wave (square, triangle, saw, sine, noise)";
            return false;
        }
        return true;
    }
    if (key == "freq" || key == "freqEnd") {
        double& field = key == "freq" ? freq : freqEnd;
        double hz = 0;
        // Notes are tried first; a plain number never starts with a letter from a to g, so it
        // falls through. Octaves 0 to 9 stay inside the numeric limits below.
        if (noteFrequency(value, hz)) {
            field = hz;
            return true;
        }
        return number(field, key == "freq" ? 1 : 0, 20000);
    }
    if (key == "arpeggio") {
        // The list is replaced, not extended, and an empty value turns the arpeggio off.
        arpeggio.clear();
        std::stringstream s(value);
        std::string part;
        while (std::getline(s, part, ',')) {
            double semis = 0;
            if (!toNumber(part, semis) || std::abs(semis) > 48) {
                error = "arpeggio is a comma-separated list of semitones, got '" + value + "'";
                return false;
            }
            arpeggio.push_back(semis);
        }
        return true;
    }
    if (key == "vibrato") {  // "depth:rate" shorthand used by the scores
        size_t colon = value.find(':');
        double d = 0, r = 0;
        // Both halves are checked before either is stored: "0.3:6" gives depth 0.3 and rate 6.
        if (colon == std::string::npos || !toNumber(value.substr(0, colon), d) ||
            !toNumber(value.substr(colon + 1), r) || d < 0 || d > 12 || r <= 0 || r > 50) {
            error = "vibrato is depth:rate (semitones 0-12 : Hz), got '" + value + "'";
            return false;
        }
        vibratoDepth = d;
        vibratoRate = r;
        return true;
    }
    if (key == "seed") {
        double s = 0;
        // Read as a double and cut to a whole number; the limit keeps it within a 32-bit unsigned.
        if (!number(s, 0, 1e9)) { return false; }
        seed = static_cast<unsigned>(s);
        return true;
    }
    if (key == "slide") { return number(slide, 0, 60); }
    if (key == "duty") { return number(duty, 0.01, 0.99); }
    if (key == "dutyEnd") { return number(dutyEnd, 0.01, 0.99); }
    if (key == "attack") { return number(attack, 0, 60); }
    if (key == "decay") { return number(decay, 0, 60); }
    if (key == "sustain") { return number(sustain, 0, 1); }
    if (key == "hold") { return number(hold, 0, 600); }
    if (key == "release") { return number(release, 0, 60); }
    if (key == "vibratoDepth") { return number(vibratoDepth, 0, 12); }
    if (key == "vibratoRate") { return number(vibratoRate, 0.01, 50); }
    if (key == "vibratoDelay") { return number(vibratoDelay, 0, 60); }
    // The lower limit matters, because render() divides by this step.
    if (key == "arpeggioStep") { return number(arpeggioStep, 0.001, 10); }
    if (key == "lowpass") { return number(lowpass, 0, 20000); }
    if (key == "lowpassEnd") { return number(lowpassEnd, 0, 20000); }
    if (key == "volume") { return number(volume, 0, 4); }
    if (key == "delay") { return number(delay, 0, 600); }
    error = "unknown parameter '" + key + "'";
    return false;
}

void Voice::render(const VoiceParams& v, int rate, std::vector<double>& out, long start, bool wrap) {
    // Wrapping takes the position modulo the buffer size, which must not be zero.
    if (out.empty()) { return; }
    const double dt = 1.0 / rate;
    const double gate = v.attack + v.decay + v.hold;
    const long count = static_cast<long>(std::ceil(v.length() * rate));
    const long first = start + static_cast<long>(std::lround(v.delay * rate));
    // At least one sample long, so a voice with no gate does not divide by zero.
    const double slideTime = v.slide > 0 ? v.slide : std::max(gate, dt);
    const double f1 = v.freqEnd > 0 ? v.freqEnd : v.freq;
    // held starts at 0, so noise is silent until the phase first wraps, about 100 samples at 440
    // Hz and 44100 Hz.
    double phase = 0, lp1 = 0, lp2 = 0, held = 0;
    unsigned noise = v.seed * 2654435761u + 12345u;
    const long size = static_cast<long>(out.size());
    for (long i = 0; i < count; ++i) {
        const double t = i * dt;
        // Envelope.
        double env;
        // A stage of zero length is never entered, so its division cannot be by zero. With attack
        // 0.1, decay 0.1 and sustain 0.5, t = 0.15 gives 1 - 0.5 * 0.05 / 0.1 = 0.75.
        if (t < v.attack) {
            env = t / v.attack;
        } else if (t < v.attack + v.decay) {
            env = 1.0 - (1.0 - v.sustain) * (t - v.attack) / v.decay;
        } else if (t < gate) {
            env = v.sustain;
        } else {
            // The release falls in a straight line from the sustain level, so with sustain 0 it is
            // silent.
            env = v.release > 0 ? v.sustain * std::max(0.0, 1.0 - (t - gate) / v.release) : 0.0;
        }
        // Pitch: exponential slide (even in pitch), vibrato, arpeggio.
        double u = std::min(1.0, t / slideTime);
        // Halfway from 440 to 880 Hz this gives 622 Hz, six semitones up. Once the slide is over,
        // u stays at 1 and the end pitch holds.
        double f = v.freq * std::pow(f1 / v.freq, u);
        if (v.vibratoDepth > 0 && t >= v.vibratoDelay) {
            // The sine is timed from the end of the delay, so vibrato sets in at zero offset
            // without a jump in pitch.
            f *= std::pow(2.0, v.vibratoDepth * std::sin(2 * kPi * v.vibratoRate * (t - v.vibratoDelay)) / 12.0);
        }
        if (!v.arpeggio.empty()) {
            // With offsets 0, 4, 7 and a step of 0.05 s, t = 0.12 picks index 2, seven semitones
            // up.
            size_t step = static_cast<size_t>(t / v.arpeggioStep) % v.arpeggio.size();
            f *= std::pow(2.0, v.arpeggio[step] / 12.0);
        }
        // Stays below half a cycle per sample, so the phase wraps at most once per sample and one
        // subtraction is enough.
        const double inc = std::min(0.49, f * dt);
        double s = 0;
        // Progress through the gate from 0 to 1, staying at 1 in the release; it drives both the
        // duty and the cutoff sweep.
        const double g = std::min(1.0, t / std::max(gate, dt));
        switch (v.wave) {
        case VoiceParams::Wave::Square: {
            double duty = v.dutyEnd >= 0 ? v.duty + (v.dutyEnd - v.duty) * g : v.duty;
            s = phase < duty ? 1.0 : -1.0;
            // A square jumps twice per cycle: up at phase 0 and down at duty. The second call
            // shifts the phase so that the fall lies at 0.
            s += polyBlep(phase, inc);
            s -= polyBlep(std::fmod(phase + 1.0 - duty, 1.0), inc);
            break;
        }
        case VoiceParams::Wave::Triangle:
            // Runs from 1 down to -1 and back with no jump, so it needs no correction.
            s = 4.0 * std::abs(phase - 0.5) - 1.0;
            break;
        case VoiceParams::Wave::Saw:
            s = 2.0 * phase - 1.0 - polyBlep(phase, inc);
            break;
        case VoiceParams::Wave::Sine:
            s = std::sin(2 * kPi * phase);
            break;
        case VoiceParams::Wave::Noise:
            s = held;
            break;
        }
        phase += inc;
        if (phase >= 1.0) {
            phase -= 1.0;
            if (v.wave == VoiceParams::Wave::Noise) {
                // Sample-and-hold noise clocked at the frequency: higher is brighter hiss.
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                // The top 24 bits divided by 2^23, less one, give a value from -1 up to just below
                // 1.
                held = (noise >> 8) / 8388608.0 - 1.0;
            }
        }
        // At the cap the phase wraps only about every second sample, so a new value is drawn on
        // each sample here.
        if (v.wave == VoiceParams::Wave::Noise && inc >= 0.49) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            held = (noise >> 8) / 8388608.0 - 1.0;
        }
        if (v.lowpass > 0) {
            // The cutoff glides evenly in pitch: from 8000 to 500 Hz it is at 2000 Hz halfway
            // through the gate.
            double fc = v.lowpassEnd > 0 ? v.lowpass * std::pow(v.lowpassEnd / v.lowpass, g) : v.lowpass;
            double a = 1.0 - std::exp(-2 * kPi * std::min(fc, 0.45 * rate) * dt);
            // Two one-pole stages in a row, a steeper cut than one. lp1 and lp2 carry over between
            // samples.
            lp1 += a * (s - lp1);
            lp2 += a * (lp1 - lp2);
            s = lp2;
        }
        long at = first + i;
        if (at >= size) {
            // Positions only grow, so without wrapping nothing later can land in the buffer.
            if (!wrap) { break; }
            at %= size;
        }
        // Adds rather than assigns, since all voices share the buffer; positions before its start
        // are skipped.
        if (at >= 0) { out[static_cast<size_t>(at)] += s * env * v.volume; }
    }
}

}  // namespace cloudhop
