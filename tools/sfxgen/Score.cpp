/*
 * Turns the text of a score into a flat list of timed voices, then mixes those into one mono loop.
 * Parsing first collects instruments, drums, patterns and the song order line by line. Then it
 * walks the song and writes one event per sounding note, with its absolute step and a finished
 * copy of its voice. Rendering needs only those events and the tempo, rate, peak and step count
 * stored beside them. Errors are thrown as ContentError, so a returned score has at least one
 * step.
 */
#include "sfxgen/Score.h"

#include <cmath>
#include <sstream>

#include "engine/core/ContentError.h"
#include "sfxgen/Mixdown.h"

namespace cloudhop {

namespace {

struct Track {
    std::string name;
    std::vector<std::string> steps;
};

// length is the step count that all tracks share; it stays 0 until the first track is read.
struct Pattern {
    std::vector<Track> tracks;
    size_t length = 0;
};

}  // namespace

// Notes are laid out only after the whole text is read, so tempo and drum lines may stand anywhere
// outside a pattern. Instruments must come before the patterns that use them, and patterns before
// the song line that names them.
Score Score::parse(const std::string& text, const std::string& file) {
    Score score;
    std::map<std::string, VoiceParams> instruments, drums;
    std::map<std::string, Pattern> patterns;
    std::vector<std::string> song;
    std::istringstream in(text);
    std::string line, current;
    int number = 0;
    // Captures number by reference, so each error reports the line being read at that moment.
    auto where = [&] { return "line " + std::to_string(number); };
    auto readVoice = [&](std::istringstream& words, VoiceParams& v) {
        std::string kv;
        while (words >> kv) {
            size_t eq = kv.find('=');
            if (eq == std::string::npos) { throw ContentError(file, where(), kv, "expected key=value"); }
            std::string error;
            if (!v.set(kv.substr(0, eq), kv.substr(eq + 1), error)) {
                throw ContentError(file, where(), kv.substr(0, eq), error);
            }
        }
    };
    while (std::getline(in, line)) {
        ++number;
        if (size_t hash = line.find('#'); hash != std::string::npos) { line.resize(hash); }
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) { continue; }
        // A non-empty current means a pattern is open, and each line up to "end" is then a track.
        // If "end" is forgotten, a following keyword such as song is looked up as an instrument
        // name.
        if (!current.empty()) {
            if (word == "end") {
                current.clear();
                continue;
            }
            Track t{word, {}};
            std::string tok;
            while (words >> tok) {
                // Bars are only for the eye; they are not steps and do not count towards the
                // length.
                if (tok != "|") { t.steps.push_back(tok); }
            }
            if (!instruments.count(word) && word != "drums") {
                throw ContentError(file, where(), word, "no instrument of that name (or 'drums')");
            }
            // The first track fixes the length and later ones must match it, because the layout
            // moves on by one length per pattern.
            Pattern& p = patterns[current];
            if (!p.tracks.empty() && t.steps.size() != p.length) {
                throw ContentError(file, "pattern '" + current + "' " + where(), word,
                                   "has " + std::to_string(t.steps.size()) + " steps, the pattern's first track has " +
                                       std::to_string(p.length));
            }
            p.length = t.steps.size();
            p.tracks.push_back(t);
            continue;
        }
        if (word == "tempo") {
            // The tempo is a divisor in every step time, so the range check also keeps zero out.
            if (!(words >> score.tempo) || score.tempo < 30 || score.tempo > 400) {
                throw ContentError(file, where(), "tempo", "expected 30 to 400 beats per minute");
            }
        } else if (word == "rate") {
            if (!(words >> score.rate) || score.rate < 8000 || score.rate > 96000) {
                throw ContentError(file, where(), "rate", "expected 8000 to 96000 Hz");
            }
        } else if (word == "peakDb") {
            if (!(words >> score.peakDb) || score.peakDb > 0 || score.peakDb < -40) {
                throw ContentError(file, where(), "peakDb", "expected -40 to 0 dBFS");
            }
        } else if (word == "instrument" || word == "drum") {
            std::string name;
            if (!(words >> name)) { throw ContentError(file, where(), word, "needs a name"); }
            // Starts from the VoiceParams defaults, so a line lists only what differs. Declaring a
            // name again replaces the earlier voice, also for patterns already read, since voices
            // are looked up during layout.
            VoiceParams v;
            readVoice(words, v);
            (word == "drum" ? drums : instruments)[name] = v;
        } else if (word == "pattern") {
            if (!(words >> current)) { throw ContentError(file, where(), "pattern", "needs a name"); }
            if (patterns.count(current)) { throw ContentError(file, where(), current, "pattern named twice"); }
            patterns[current] = Pattern{};
        } else if (word == "song") {
            std::string name;
            // Further song lines append to the order, and a pattern may be named as often as
            // wanted.
            while (words >> name) {
                if (!patterns.count(name)) { throw ContentError(file, where(), name, "no pattern of that name"); }
                song.push_back(name);
            }
        } else {
            throw ContentError(file, where(), word, "expected tempo, rate, peakDb, instrument, drum, pattern or song");
        }
    }
    if (!current.empty()) { throw ContentError(file, "pattern '" + current + "'", "", "missing 'end'"); }
    if (song.empty()) { throw ContentError(file, "", "song", "no song line"); }

    // Lay the notes out: a note lasts its step plus every "-" after it.
    const double step = 60.0 / score.tempo / 4.0;
    // First step of the current pattern, counted from the start of the song.
    long at = 0;
    for (const std::string& name : song) {
        const Pattern& p = patterns[name];
        for (const Track& t : p.tracks) {
            for (size_t i = 0; i < t.steps.size(); ++i) {
                const std::string& tok = t.steps[i];
                // A "-" is counted by the note before it, so here it is passed over. One that
                // opens a track or follows a "." is plain silence, and no note is held across a
                // pattern border.
                if (tok == "." || tok == "-") { continue; }
                // In "c5 - e5" the c5 gets held = 2. At tempo 120 a step is 0.125 s, so with
                // attack 0.005, decay 0.1 and release 0.05 the hold below becomes 0.25 - 0.005 -
                // 0.1 - 0.025 = 0.12 s.
                size_t held = 1;
                while (i + held < t.steps.size() && t.steps[i + held] == "-") { ++held; }
                Event e;
                e.step = at + static_cast<long>(i);
                if (t.name == "drums") {
                    auto d = drums.find(tok);
                    if (d == drums.end()) {
                        throw ContentError(file, "pattern '" + name + "'", "drums", "no drum named '" + tok + "'");
                    }
                    // Drums keep their own pitch and hold; dashes after a drum do not lengthen it.
                    e.voice = d->second;
                } else {
                    e.voice = instruments[t.name];
                    double hz = 0;
                    if (!VoiceParams::noteFrequency(tok, hz)) {
                        throw ContentError(file, "pattern '" + name + "'", t.name,
                                           "'" + tok + "' is not a note like c5 or f#4");
                    }
                    // Taken before freq is overwritten, so the slide keeps its interval at any
                    // pitch: an instrument going from 440 to 880 has ratio 2, and a note at 523 Hz
                    // then slides to 1046 Hz.
                    double ratio = e.voice.freqEnd > 0 ? e.voice.freqEnd / e.voice.freq : 0;
                    e.voice.freq = hz;
                    if (ratio > 0) { e.voice.freqEnd = hz * ratio; }
                    // Hold to the end of the note's steps, minus the release, which rings into the next.
                    e.voice.hold = std::max(0.0, held * step - e.voice.attack - e.voice.decay - e.voice.release * 0.5);
                }
                score.events.push_back(e);
            }
        }
        at += static_cast<long>(p.length);
    }
    score.steps = at;
    // Reached when the song's patterns have no tracks or only empty ones; render() would have no
    // samples to mix into.
    if (score.steps == 0) { throw ContentError(file, "", "song", "has no steps"); }
    return score;
}

double Score::seconds() const { return steps * stepSeconds(); }

WavWriter::Sound Score::render() const {
    const long total = static_cast<long>(std::lround(seconds() * rate));
    std::vector<double> mix(static_cast<size_t>(total), 0.0);
    for (const Event& e : events) {
        // Rounds from the absolute time rather than adding up rounded steps, so errors do not
        // build up. At tempo 132 and 22050 Hz a step is 2505.68 samples, and step 2 starts at
        // 5011, not 5012.
        long start = static_cast<long>(std::lround(e.step * stepSeconds() * rate));
        Voice::render(e.voice, rate, mix, start, true);
    }
    Mixdown::removeDc(mix, rate, true);
    WavWriter::Sound out;
    out.channels = 1;
    out.sampleRate = rate;
    out.samples = Mixdown::toPcm(mix, peakDb);
    return out;
}

}  // namespace cloudhop
