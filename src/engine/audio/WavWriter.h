#pragma once
// Writes 16-bit PCM WAV files (mono or stereo, interleaved samples), and reads such files back so tests
// can check what the sound tools wrote. No library is needed: the format is a fixed 44-byte header.
#include <cstdint>
#include <string>
#include <vector>

namespace cloudhop {

class WavWriter {
public:
    struct Sound {
        int channels = 1;
        int sampleRate = 44100;
        std::vector<int16_t> samples;  ///< interleaved when stereo
        double seconds() const {
            return channels > 0 && sampleRate > 0 ? double(samples.size()) / channels / sampleRate : 0.0;
        }
    };

    /// WAV bytes; empty (with `error`) for a channel count other than 1 or 2, a non-positive rate, or a
    /// sample count that is not a whole number of frames.
    static std::vector<uint8_t> encode(const Sound& sound, std::string& error);
    static bool write(const std::string& path, const Sound& sound, std::string& error);
    /// Reads a 16-bit PCM WAV (any chunk order, unknown chunks skipped). False (with `error`) otherwise.
    static bool decode(const std::vector<uint8_t>& bytes, Sound& out, std::string& error);
};

}  // namespace cloudhop
