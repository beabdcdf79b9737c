#pragma once
// The HUD's number forms: at least `digits` digits, zero-padded; a wider value is written in full.
#include <string>

namespace cloudhop {

class NumberFormat {
public:
    NumberFormat() = delete;
    /// zeroPadded(42, 3) == "042", zeroPadded(1234, 2) == "1234", zeroPadded(-5, 3) == "-005".
    static std::string zeroPadded(int value, int digits);
};

}  // namespace cloudhop
