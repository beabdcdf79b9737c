#pragma once
// One synthesised note: an oscillator (square, triangle, saw, sine or noise) with a frequency slide,
// vibrato, arpeggio and duty sweep, shaped by an ADSR envelope and a low-pass filter. Sound effects are
// a few voices layered; music is many voices, one per note.
#include <string>
#include <vector>

namespace cloudhop {

struct VoiceParams {
    enum class Wave { Square, Triangle, Saw, Sine, Noise };
    Wave wave = Wave::Square;
    double freq = 440;    ///< Hz at the start
    double freqEnd = 0;   ///< Hz reached at the end of the slide; 0 keeps `freq`
    double slide = 0;     ///< seconds the slide takes; 0: the note's whole gate
    double duty = 0.5;    ///< square pulse width, 0..1
    double dutyEnd = -1;  ///< duty reached at the end of the gate; < 0 keeps `duty`
    double attack = 0.005, decay = 0.05, sustain = 0.7, hold = 0.1, release = 0.05;  ///< s, level, s, s
    double vibratoDepth = 0;                                                         ///< semitones
    double vibratoRate = 5;                                                          ///< Hz
    double vibratoDelay = 0;                                                         ///< s before vibrato starts
    std::vector<double> arpeggio;  ///< semitone offsets cycled through
    double arpeggioStep = 0.05;    ///< s per arpeggio step
    double lowpass = 0;            ///< cutoff Hz; 0 is off
    double lowpassEnd = 0;         ///< cutoff at the end of the gate; 0 keeps `lowpass`
    double volume = 1;
    double delay = 0;   ///< s from the start of the sound
    unsigned seed = 1;  ///< noise seed

    /// Gate (attack + decay + hold) plus release: how long the voice sounds.
    double length() const { return attack + decay + hold + release; }
    /// Sets one parameter from its name in the sources ("wave", "freq", "attack", "vibrato", ...).
    /// Returns false with `error` for an unknown name or a bad value.
    bool set(const std::string& key, const std::string& value, std::string& error);
    /// Note names ("c4", "f#5", "bb3") to Hz; false when malformed.
    static bool noteFrequency(const std::string& note, double& hz);
};

class Voice {
public:
    /// Adds the voice into `out` (samples at `rate`), starting at sample `start` + its delay. Samples
    /// past the end wrap round to the beginning when `wrap` (for seamless loops), otherwise are dropped.
    static void render(const VoiceParams& v, int rate, std::vector<double>& out, long start, bool wrap);
};

}  // namespace cloudhop
