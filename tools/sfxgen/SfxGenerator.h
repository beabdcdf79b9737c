#pragma once
// Renders every effect in assets-src/sfx/*.json to assets/sounds/NAME.wav and every score in
// assets-src/music/*.txt to assets/music/NAME.wav.
#include <string>

#include "common/OutputSet.h"

namespace cloudhop {

class SfxGenerator {
public:
    /// Throws ContentError for bad sources.
    static OutputSet generate(const std::string& root);
};

}  // namespace cloudhop
