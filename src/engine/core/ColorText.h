#pragma once
// Colours as Tiled writes them: "#AARRGGBB", or "#RRGGBB" for an opaque one.
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace cloudhop {

class ColorText {
public:
    /// False when `s` is not one of the two forms (the leading '#' may be left out).
    static bool parse(std::string_view s, Color& out);
    /// "#aarrggbb".
    static std::string format(Color c);
};

}  // namespace cloudhop
