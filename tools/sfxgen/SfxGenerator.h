#pragma once
// Renders every effect in assets-src/sfx/*.json to assets/sounds/NAME.wav and every score in
// assets-src/music/*.txt to assets/music/NAME.ogg (Ogg Vorbis at `kMusicQuality`).
#include <string>

#include "common/OutputSet.h"

namespace cloudhop {

/// Vorbis quality of the music: the chiptunes' square waves stay clean at it, in about a tenth of
/// the WAV's size.
constexpr float kMusicQuality = 0.4f;

class SfxGenerator {
public:
    /// Throws ContentError for bad sources.
    static OutputSet generate(const std::string& root);
};

}  // namespace cloudhop
