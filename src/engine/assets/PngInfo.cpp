#include "engine/assets/PngInfo.h"

#include <cstdint>

namespace cloudhop {

namespace {
uint32_t bigEndian(std::string_view b, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) { v = (v << 8) | static_cast<unsigned char>(b[at + i]); }
    return v;
}
}  // namespace

bool PngInfo::size(std::string_view bytes, int& width, int& height) {
    // The signature, then the IHDR chunk, which a valid PNG always puts first.
    static constexpr std::string_view kSignature{"\x89PNG\r\n\x1a\n", 8};
    if (bytes.size() < 24 || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR") { return false; }
    const uint32_t w = bigEndian(bytes, 16), h = bigEndian(bytes, 20);
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) { return false; }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace cloudhop
