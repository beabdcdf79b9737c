#pragma once
#include <string_view>

namespace cloudhop {

/// Reads a PNG's pixel size from its header, without decoding the picture: what a tileset that
/// leaves out its image size needs at load time.
class PngInfo {
public:
    /// False when `bytes` does not start like a PNG.
    static bool size(std::string_view bytes, int& width, int& height);
};

}  // namespace cloudhop
