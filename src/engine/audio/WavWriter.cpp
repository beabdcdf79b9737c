/*
 * Turns 16-bit samples into the bytes of a RIFF/WAVE file and back, assembling every number byte
 * by byte so the result does not depend on the host's byte order. encode builds the whole file in
 * memory, write puts those bytes on disk, and decode walks the chunks of such a buffer. A failure
 * leaves its message in `error`, with an empty vector or false as the result.
 */
#include "engine/audio/WavWriter.h"

#include <cstring>
#include <fstream>

namespace cloudhop {

namespace {

// Low byte first, as RIFF stores numbers; the casts drop anything above bit 15, so 0x1234 goes out
// as 34 12.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}
uint32_t get16(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }
uint32_t get32(const uint8_t* p) { return get16(p) | (get16(p + 2) << 16); }
void putTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) { out.push_back(static_cast<uint8_t>(tag[i])); }
}

}  // namespace

std::vector<uint8_t> WavWriter::encode(const Sound& sound, std::string& error) {
    if (sound.channels != 1 && sound.channels != 2) {
        error = "a WAV here is mono or stereo, not " + std::to_string(sound.channels) + " channels";
        return {};
    }
    if (sound.sampleRate <= 0) {
        error = "sample rate must be positive";
        return {};
    }
    // The channel test above must come first, or a count of 0 would divide by zero here. With one
    // channel the remainder is always 0, so only stereo can fail.
    if (sound.samples.size() % sound.channels != 0) {
        error = "stereo sample data must hold whole frames (an even number of samples)";
        return {};
    }
    const uint32_t dataBytes = static_cast<uint32_t>(sound.samples.size() * 2);
    const uint32_t blockAlign = static_cast<uint32_t>(sound.channels * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // Counts what follows this field: the 44 header bytes less the 8 of the tag and this size,
    // plus the samples.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, static_cast<uint32_t>(sound.channels));
    put32(out, static_cast<uint32_t>(sound.sampleRate));
    // Bytes per second: 44100 Hz stereo has 4-byte frames and gives 176400.
    put32(out, static_cast<uint32_t>(sound.sampleRate) * blockAlign);
    put16(out, blockAlign);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (int16_t s : sound.samples) { put16(out, static_cast<uint16_t>(s)); }
    return out;
}

bool WavWriter::write(const std::string& path, const Sound& sound, std::string& error) {
    std::vector<uint8_t> bytes = encode(sound, error);
    // A valid sound without samples still yields 44 header bytes, so empty can only mean that
    // encode refused and has set `error`. The file is not open yet, so an existing one keeps its
    // contents.
    if (bytes.empty()) { return false; }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = path + ": cannot open for writing";
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        error = path + ": write failed";
        return false;
    }
    return true;
}

bool WavWriter::decode(const std::vector<uint8_t>& bytes, Sound& out, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0) {
        error = "not a WAV file";
        return false;
    }
    bool haveFormat = false;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        uint32_t len = get32(&bytes[pos + 4]);
        // The loop condition guarantees that this subtraction cannot wrap, whereas adding a huge
        // `len` to `pos` might.
        if (len > bytes.size() - pos - 8) {
            error = "truncated WAV chunk";
            return false;
        }
        const uint8_t* data = &bytes[pos + 8];
        if (std::memcmp(&bytes[pos], "fmt ", 4) == 0) {
            // The length is tested first because the last read here reaches byte 15 of the chunk.
            if (len < 16 || get16(data) != 1 || get16(data + 14) != 16) {
                error = "only 16-bit PCM WAVs are read here";
                return false;
            }
            out.channels = static_cast<int>(get16(data + 2));
            out.sampleRate = static_cast<int>(get32(data + 4));
            haveFormat = true;
        } else if (std::memcmp(&bytes[pos], "data", 4) == 0) {
            if (!haveFormat) {
                error = "WAV data comes before its format";
                return false;
            }
            out.samples.resize(len / 2);
            for (size_t i = 0; i < out.samples.size(); ++i) {
                out.samples[i] = static_cast<int16_t>(get16(data + 2 * i));
            }
            return true;
        }
        // Chunks start on even offsets, so an odd length is followed by a pad byte: a length of 5
        // advances 8 + 5 + 1 = 14.
        pos += 8 + len + (len & 1);
    }
    error = "WAV has no data";
    return false;
}

}  // namespace cloudhop
