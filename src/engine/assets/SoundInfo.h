#pragma once
#include <string>

namespace cloudhop {

/// Reads the length of a sound file from its headers without decoding it: a 16-bit PCM WAV, or an
/// Ogg Vorbis file (its last page's sample position over the rate). 0 for anything else.
class SoundInfo {
public:
    static float lengthSeconds(const std::string& path);
};

}  // namespace cloudhop
