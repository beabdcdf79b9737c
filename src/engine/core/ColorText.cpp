/*
 * Converts between hex colour text and Color, with alpha as the first byte of the long form. parse
 * takes digits in either case and leaves `out` alone on failure; format writes lower case.
 */
#include "engine/core/ColorText.h"

#include <algorithm>
#include <cmath>

namespace cloudhop {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') { return c - '0'; }
    if (c >= 'a' && c <= 'f') { return c - 'a' + 10; }
    if (c >= 'A' && c <= 'F') { return c - 'A' + 10; }
    return -1;
}
}  // namespace

bool ColorText::parse(std::string_view s, Color& out) {
    if (!s.empty() && s[0] == '#') { s.remove_prefix(1); }
    if (s.size() != 6 && s.size() != 8) { return false; }
    int bytes[4] = {255, 0, 0, 0};
    // Six digits skip the alpha slot, which keeps its 255: "336699" fills slots 1 to 3 with 51,
    // 102 and 153.
    const size_t first = s.size() == 8 ? 0 : 1;
    for (size_t i = 0; i < s.size() / 2; ++i) {
        const int hi = hexDigit(s[2 * i]), lo = hexDigit(s[2 * i + 1]);
        if (hi < 0 || lo < 0) { return false; }
        bytes[first + i] = hi * 16 + lo;
    }
    out = Color::bytes(bytes[1], bytes[2], bytes[3], bytes[0]);
    return true;
}

std::string ColorText::format(Color c) {
    static const char* hex = "0123456789abcdef";
    // Clamping keeps the result in 0..255, so both hex digits index within the table; 0.5 rounds
    // to 128, "80".
    auto byte = [](float f) { return static_cast<int>(std::lround(std::clamp(f, 0.f, 1.f) * 255.f)); };
    std::string s = "#";
    for (int b : {byte(c.a), byte(c.r), byte(c.g), byte(c.b)}) {
        s += hex[b >> 4];
        s += hex[b & 15];
    }
    return s;
}

}  // namespace cloudhop
