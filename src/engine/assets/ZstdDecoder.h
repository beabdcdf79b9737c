#pragma once
// Decompression of zstd frames into a buffer of known size, capped like Inflate: the output never
// grows past `expected` bytes, and the decoder's window is limited to what such an output can need.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cloudhop {

class ZstdDecoder {
public:
    static bool decompress(const uint8_t* data, size_t size, size_t expected, std::vector<uint8_t>& out,
                           std::string& problem);
};

}  // namespace cloudhop
