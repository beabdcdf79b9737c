/*
 * Walks the RIFF chunks of a WAV file and divides the data chunk's size by the byte rate from the
 * fmt chunk.
 */
#include "engine/assets/WavInfo.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace cloudhop {

float WavInfo::lengthSeconds(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char riff[12];
    if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) { return 0; }
    uint32_t byteRate = 0;
    for (int guard = 0; guard < 64; ++guard) {
        char id[4];
        uint32_t size = 0;
        if (!in.read(id, 4) || !in.read(reinterpret_cast<char*>(&size), 4)) { return 0; }
        if (std::memcmp(id, "fmt ", 4) == 0 && size >= 16) {
            char fmt[16];
            if (!in.read(fmt, 16)) { return 0; }
            std::memcpy(&byteRate, fmt + 8, 4);
            // The fmt chunk can exceed the 16 bytes read, and odd-sized chunks are padded to even:
            // size 18 skips 2 more.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(id, "data", 4) == 0) {
            // A data chunk met before fmt gives 0; 176400 bytes at 88200 per second give 2.
            return byteRate ? static_cast<float>(size) / static_cast<float>(byteRate) : 0;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return 0;
}

}  // namespace cloudhop
