#pragma once
// One 8-bit RGBA colour, with the few blends the painters need.
#include <algorithm>
#include <cstdint>

namespace cloudhop {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;

    bool operator==(const Rgba&) const = default;
    bool clear() const { return a == 0; }

    /// Straight mix of two colours (alpha too), t in 0..1.
    static Rgba mix(Rgba x, Rgba y, double t) {
        auto m = [t](uint8_t p, uint8_t q) {
            return static_cast<uint8_t>(std::clamp(p + (q - p) * t + 0.5, 0.0, 255.0));
        };
        return {m(x.r, y.r), m(x.g, y.g), m(x.b, y.b), m(x.a, y.a)};
    }
    Rgba withAlpha(uint8_t alpha) const { return {r, g, b, alpha}; }
    /// `src` drawn over `dst` (straight alpha).
    static Rgba over(Rgba dst, Rgba src) {
        if (src.a == 255 || dst.a == 0) { return src; }
        if (src.a == 0) { return dst; }
        double sa = src.a / 255.0, da = dst.a / 255.0;
        double oa = sa + da * (1 - sa);
        auto c = [&](uint8_t s, uint8_t d) {
            return static_cast<uint8_t>(std::clamp((s * sa + d * da * (1 - sa)) / oa + 0.5, 0.0, 255.0));
        };
        return {c(src.r, dst.r), c(src.g, dst.g), c(src.b, dst.b), static_cast<uint8_t>(oa * 255 + 0.5)};
    }
};

}  // namespace cloudhop
