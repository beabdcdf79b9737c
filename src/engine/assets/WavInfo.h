#pragma once
#include <string>

namespace cloudhop {

/// Reads the length of a WAV file from its header (0 when it is not a WAV we can read).
class WavInfo {
public:
    static float lengthSeconds(const std::string& path);
};

}  // namespace cloudhop
