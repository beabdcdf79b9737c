/*
 * Reads a sound effect from its parsed JSON and mixes its layers into mono samples. Each layer
 * field is turned into text and handed to VoiceParams::set, so JSON effects and text scores share
 * one set of names and limits. Rendering then takes one of two paths, a loop or a one-shot with
 * faded ends.
 */
#include "sfxgen/SoundEffect.h"

#include <cmath>
#include <sstream>

#include "sfxgen/Mixdown.h"

namespace cloudhop {

namespace {

std::string asText(const Value& v) {
    if (v.isString()) { return v.asString(); }
    if (v.isArray()) {
        // Gives the comma list that set() expects: [0, 4, 7] becomes "0,4,7".
        std::string s;
        for (const Value& item : v.asArray()) {
            if (!s.empty()) { s += ","; }
            s += asText(item);
        }
        return s;
    }
    if (v.isNumber()) {
        std::ostringstream o;
        // 17 digits carry a double through text and back unchanged.
        o.precision(17);
        o << v.asNumber();
        return o.str();
    }
    // Other types become a text that set() rejects for every key, so the error names the field.
    return "?";
}

}  // namespace

SoundEffect SoundEffect::parse(const SourceObject& src) {
    SoundEffect fx;
    fx.rate = src.integer("rate", 44100);
    if (fx.rate < 8000 || fx.rate > 96000) { src.fail("rate", "must be from 8000 to 96000 Hz"); }
    fx.peakDb = src.number("peakDb", -3);
    if (fx.peakDb > 0 || fx.peakDb < -40) { src.fail("peakDb", "must be from -40 to 0 dBFS"); }
    if (src.has("loop")) {
        SourceObject loop = src.object("loop");
        fx.loopSeconds = loop.number("seconds");
        // With the default crossfade, a loop of 0.05 s or less fails the check below and must give
        // its own.
        fx.crossfade = loop.number("crossfade", 0.05);
        if (fx.loopSeconds <= 0 || fx.crossfade < 0 || fx.crossfade >= fx.loopSeconds) {
            loop.fail("seconds", "a loop needs seconds > crossfade >= 0");
        }
    }
    for (const SourceObject& layer : src.objects("layers")) {
        VoiceParams v;
        for (const auto& [key, value] : layer.value().asObject()) {
            if (key == "about") { continue; }
            std::string error;
            if (!v.set(key, asText(value), error)) { layer.fail(key, error); }
        }
        fx.layers.push_back(v);
    }
    if (fx.layers.empty()) { src.fail("layers", "needs at least one layer"); }
    return fx;
}

WavWriter::Sound SoundEffect::render() const {
    double seconds = 0;
    // The one-shot lasts until its latest layer ends: delay 0.2 plus length 0.5 needs 0.7 s.
    for (const VoiceParams& v : layers) { seconds = std::max(seconds, v.delay + v.length()); }
    const long loop = static_cast<long>(std::lround(loopSeconds * rate));
    const long tail = static_cast<long>(std::lround(crossfade * rate));
    long total = static_cast<long>(std::ceil(seconds * rate));
    // A loop ignores the layers' lengths and renders extra samples for the crossfade: 0.8 s and
    // 0.1 s at 44100 Hz make 35280 + 4410. Longer layers are cut there.
    if (loop > 0) { total = loop + tail; }
    // Layers may have zero length, so at least one sample is kept.
    std::vector<double> mix(static_cast<size_t>(std::max(1L, total)), 0.0);
    for (const VoiceParams& v : layers) { Voice::render(v, rate, mix, 0, false); }
    if (loop > 0) {
        Mixdown::crossfadeLoop(mix, loop, tail);
        Mixdown::removeDc(mix, rate, true);
    } else {
        Mixdown::removeDc(mix, rate, false);
        // Two milliseconds in samples, 88 at 44100 Hz. Loops skip this, as a fade would be heard
        // at each repeat.
        Mixdown::fadeEnds(mix, rate / 500);
    }
    WavWriter::Sound out;
    out.channels = 1;
    out.sampleRate = rate;
    out.samples = Mixdown::toPcm(mix, peakDb);
    return out;
}

}  // namespace cloudhop
