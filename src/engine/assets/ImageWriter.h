#pragma once
// Encodes RGBA8 pixels as PNG for the asset tools. They check their output in and regenerate it to the
// byte, so the encoding is fully deterministic: fixed filter choice, fixed compression level, no
// metadata, and no dependence on the PNG library a machine happens to have. (Screenshots go through
// SDL_image, which is faster and need not be byte-stable.)
#include <cstdint>
#include <string>
#include <vector>

namespace cloudhop {

class ImageWriter {
public:
    /// PNG bytes of a width × height image, rows top to bottom, 4 bytes (R, G, B, A) per pixel.
    /// Returns an empty vector (and sets `error`) when the sizes do not match the pixel data.
    static std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint8_t>& rgba, std::string& error);
    /// Decodes a PNG written by encodePng (8-bit RGBA, non-interlaced) back to pixels; other PNG flavours
    /// are refused with an error. Lets tests inspect checked-in images without a full image library.
    static bool decodePng(const std::vector<uint8_t>& png, int& width, int& height, std::vector<uint8_t>& rgba,
                          std::string& error);
};

}  // namespace cloudhop
