#pragma once
// Ogg Vorbis for the asset tools: the music generator writes its mix this way, and tests read the
// files back. The game itself never encodes or decodes here (SDL_mixer streams the files it plays),
// so this folder is built for the desktop only, never for the browser.
//
// Encoding is deterministic: the same samples, quality and serial number give the same bytes with
// the same libvorbis, so a checked-in file can be compared with a fresh run byte for byte.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/WavWriter.h"

namespace cloudhop {

class OggVorbis {
public:
    /// Variable bit rate quality, -0.1 (smallest) .. 1.0 (best).
    struct Settings {
        float quality = 0.4f;
        uint32_t serial = 1;  ///< the Ogg stream's serial number
        std::string title;    ///< written as the TITLE comment when not empty
    };

    /// The file's bytes; empty (with `error`) for a sound the encoder refuses (no samples, a channel
    /// count other than 1 or 2, a rate or quality libvorbis has no mode for).
    static std::vector<uint8_t> encode(const WavWriter::Sound& sound, const Settings& settings, std::string& error);
    /// Decodes a whole file to 16-bit samples. False (with `error`) for bytes that are not Ogg Vorbis.
    static bool decode(const std::vector<uint8_t>& bytes, WavWriter::Sound& out, std::string& error);
};

}  // namespace cloudhop
