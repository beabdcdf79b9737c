#pragma once
// A sound effect from its parameter file (assets-src/sfx/NAME.json): layers of voices mixed, levelled
// to a peak and, for loops, folded into a seamless cycle.
//
//   {"rate": 44100, "peakDb": -3,
//    "loop": {"seconds": 0.8, "crossfade": 0.1},          (optional)
//    "layers": [{"wave": "square", "freq": 440, "freqEnd": 880, "attack": 0.01, ...}, ...]}
//
// Layer fields are the VoiceParams names; frequencies may be notes ("c5").
#include <string>
#include <vector>

#include "common/SourceObject.h"
#include "engine/audio/WavWriter.h"
#include "sfxgen/Voice.h"

namespace cloudhop {

class SoundEffect {
public:
    /// Throws ContentError naming the file, the layer and the field for bad parameters.
    static SoundEffect parse(const SourceObject& src);
    WavWriter::Sound render() const;

    int rate = 44100;
    double peakDb = -3;
    double loopSeconds = 0, crossfade = 0;  ///< loopSeconds > 0 makes a seamless loop
    std::vector<VoiceParams> layers;
};

}  // namespace cloudhop
