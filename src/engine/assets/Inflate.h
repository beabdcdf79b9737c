#pragma once
// Decompression of zlib and gzip streams into a buffer of known size. Hostile input can claim any
// ratio, so the output is capped: it never grows past `expected` bytes, and a stream that would write
// more is refused as soon as it tries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cloudhop {

class Inflate {
public:
    enum class Format { Zlib, Gzip };

    /// Decompresses one stream that must produce exactly `expected` bytes and nothing after it. On
    /// failure returns false with the reason in `problem`.
    static bool decompress(Format format, const uint8_t* data, size_t size, size_t expected, std::vector<uint8_t>& out,
                           std::string& problem);
};

}  // namespace cloudhop
