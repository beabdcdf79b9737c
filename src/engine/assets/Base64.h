#pragma once
// Base64 as Tiled writes it (standard alphabet, '=' padding); whitespace between characters is skipped.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cloudhop {

class Base64 {
public:
    /// How many bytes `text` decodes to, or -1 when it is not valid base64.
    static int64_t decodedSize(std::string_view text);
    /// Decodes `text`; on failure returns false and says why in `problem`.
    static bool decode(std::string_view text, std::vector<uint8_t>& out, std::string& problem);
    static std::string encode(const uint8_t* data, size_t size);
};

}  // namespace cloudhop
