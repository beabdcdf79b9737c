/*
 * Pads the digits alone and adds the sign last, so a minus never counts towards the width.
 */
#include "ui/NumberFormat.h"

#include <cstdint>

namespace cloudhop {

std::string NumberFormat::zeroPadded(int value, int digits) {
    const bool negative = value < 0;
    // Widened before negating, because the negative of INT_MIN does not fit in an int.
    const int64_t magnitude = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
    std::string s = std::to_string(magnitude);
    if (static_cast<int>(s.size()) < digits) { s.insert(0, static_cast<size_t>(digits) - s.size(), '0'); }
    return negative ? "-" + s : s;
}

}  // namespace cloudhop
