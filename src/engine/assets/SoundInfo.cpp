/*
 * Works out a sound's length in seconds from container headers alone. lengthSeconds looks at the
 * first four bytes to choose the WAV or the Ogg reader, and both work on the same open stream. A
 * result of 0 also stands for failure, such as an unreadable file, an unknown format or a rate of
 * zero.
 */
#include "engine/assets/SoundInfo.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace cloudhop {

namespace {

template <typename T>
T little(const char* p) {
    T v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) { v |= static_cast<T>(static_cast<uint8_t>(p[i])) << (8 * i); }
    return v;
}

// Walks the chunks up to data, whose size over the byte rate is the length: 352800 bytes at 176400
// a second give 2. A data chunk met before fmt gives 0, as the rate is not known yet.
float wavLength(std::ifstream& in) {
    char riff[12];
    if (!in.read(riff, 12) || std::memcmp(riff + 8, "WAVE", 4) != 0) { return 0; }
    uint32_t byteRate = 0;
    for (int guard = 0; guard < 64; ++guard) {
        char id[4];
        uint32_t size = 0;
        if (!in.read(id, 4) || !in.read(reinterpret_cast<char*>(&size), 4)) { return 0; }
        if (std::memcmp(id, "fmt ", 4) == 0 && size >= 16) {
            char fmt[16];
            if (!in.read(fmt, 16)) { return 0; }
            std::memcpy(&byteRate, fmt + 8, 4);
            // Chunks are padded to an even size, so an odd one has one more byte to skip.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(id, "data", 4) == 0) {
            return byteRate ? static_cast<float>(size) / static_cast<float>(byteRate) : 0;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return 0;
}

// The first page holds the identification header (its rate); the last page's granule position is
// the number of sample frames in the stream.
float oggLength(std::ifstream& in) {
    constexpr size_t kPageHeader = 27;
    std::vector<char> head(kPageHeader + 255 + 16);
    in.seekg(0);
    if (!in.read(head.data(), static_cast<std::streamsize>(kPageHeader))) { return 0; }
    const auto segments = static_cast<uint8_t>(head[26]);
    if (!in.read(head.data() + kPageHeader, segments + 16)) { return 0; }
    const char* packet = head.data() + kPageHeader + segments;
    if (packet[0] != 1 || std::memcmp(packet + 1, "vorbis", 6) != 0) { return 0; }
    // The rate follows the type byte, the 6-byte name, a 4-byte version and the channel byte: 1 +
    // 6 + 4 + 1 = 12.
    const uint32_t rate = little<uint32_t>(packet + 12);
    if (rate == 0) { return 0; }

    in.seekg(0, std::ios::end);
    const auto size = static_cast<int64_t>(in.tellg());
    const int64_t tail = size < 65536 ? size : 65536;  // a page is at most 65,307 bytes
    std::vector<char> end(static_cast<size_t>(tail));
    in.seekg(size - tail);
    if (!in.read(end.data(), tail)) { return 0; }
    // Searching backwards meets the last page first, and starting 27 bytes before the end keeps a
    // full page header inside the buffer.
    for (int64_t at = tail - static_cast<int64_t>(kPageHeader); at >= 0; --at) {
        const char* page = end.data() + at;
        if (std::memcmp(page, "OggS", 4) == 0 && page[4] == 0) {
            const auto granule = little<int64_t>(page + 6);
            return granule > 0 ? static_cast<float>(static_cast<double>(granule) / rate) : 0;
        }
    }
    return 0;
}

}  // namespace

float SoundInfo::lengthSeconds(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char magic[4];
    if (!in.read(magic, 4)) { return 0; }
    in.seekg(0);
    if (std::memcmp(magic, "RIFF", 4) == 0) { return wavLength(in); }
    if (std::memcmp(magic, "OggS", 4) == 0) { return oggLength(in); }
    return 0;
}

}  // namespace cloudhop
