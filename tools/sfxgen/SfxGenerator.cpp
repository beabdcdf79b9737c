/*
 * Builds the full set of sound files in memory from the source folders under a root. Effects are
 * parsed, rendered and encoded as WAV first, then scores as Ogg Vorbis. Paths relative to the root
 * serve as both output names and error labels, so neither depends on where the root lies. The
 * first bad source throws and no set is returned.
 */
#include "sfxgen/SfxGenerator.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/authoring/OggVorbis.h"
#include "engine/core/ContentError.h"
#include "sfxgen/Score.h"
#include "sfxgen/SoundEffect.h"

namespace cloudhop {

namespace {

// Sorted, so the run (and any error it reports first) is the same on every machine.
std::vector<std::string> sourcesIn(const std::string& root, const std::string& dir, const std::string& ext) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code overload a folder that cannot be opened gives an empty list instead of
    // an exception. Subfolders are not searched.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(root) / dir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ext) {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<uint8_t> wav(const WavWriter::Sound& s, const std::string& what) {
    std::string error;
    std::vector<uint8_t> bytes = WavWriter::encode(s, error);
    // An empty result is the encoder's sign of failure; the source path is put before its message.
    if (bytes.empty()) { throw std::runtime_error(what + ": " + error); }
    return bytes;
}

// Music is streamed by the game, so it ships compressed; the stream's serial number comes from the
// name, so every run writes the same bytes.
std::vector<uint8_t> ogg(const WavWriter::Sound& s, const std::string& name, const std::string& what) {
    OggVorbis::Settings settings;
    settings.quality = kMusicQuality;
    settings.title = name;
    uint32_t hash = 2166136261u;
    // FNV-1a over the bytes of the name. The cast keeps the result the same whether char is signed
    // or not, and the unsigned product is meant to wrap.
    for (char c : name) { hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u; }
    settings.serial = hash;
    std::string error;
    std::vector<uint8_t> bytes = OggVorbis::encode(s, settings, error);
    if (bytes.empty()) { throw std::runtime_error(what + ": " + error); }
    return bytes;
}

}  // namespace

OutputSet SfxGenerator::generate(const std::string& root) {
    OutputSet out;
    for (const std::string& name : sourcesIn(root, "assets-src/sfx", ".json")) {
        const std::string rel = "assets-src/sfx/" + name + ".json";
        std::string text;
        if (!readFileText(root + "/" + rel, text)) { throw ContentError(rel, "", "", "cannot read the file"); }
        SoundEffect fx = SoundEffect::parse(SourceObject::parse(text, rel));
        out.add("assets/sounds/" + name + ".wav", wav(fx.render(), rel));
    }
    for (const std::string& name : sourcesIn(root, "assets-src/music", ".txt")) {
        const std::string rel = "assets-src/music/" + name + ".txt";
        std::string text;
        if (!readFileText(root + "/" + rel, text)) { throw ContentError(rel, "", "", "cannot read the file"); }
        out.add("assets/music/" + name + ".ogg", ogg(Score::parse(text, rel).render(), name, rel));
    }
    // One of the two folders may be empty or absent; only when both yield nothing is it an error.
    if (out.files().empty()) { throw ContentError("assets-src/sfx", "", "", "no sound sources found"); }
    return out;
}

}  // namespace cloudhop
