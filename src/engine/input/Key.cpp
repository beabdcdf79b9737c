/*
 * Translates between Key values and their names through one table indexed by the enum's value.
 * keyName is a direct lookup, while keyFromName scans the table, so both directions agree as long
 * as the table follows the enum's order.
 */
#include "engine/input/Key.h"

#include <array>
#include <cctype>

namespace cloudhop {

namespace {

constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);

// Names as SDL_GetKeyName writes them, so settings files can use what SDL shows.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "",          "A",          "B",        "C",         "D",   "E",         "F",          "G",
    "H",         "I",          "J",        "K",         "L",   "M",         "N",          "O",
    "P",         "Q",          "R",        "S",         "T",   "U",         "V",          "W",
    "X",         "Y",          "Z",        "0",         "1",   "2",         "3",          "4",
    "5",         "6",          "7",        "8",         "9",   "Left",      "Right",      "Up",
    "Down",      "Space",      "Return",   "Escape",    "Tab", "Backspace", "Left Shift", "Right Shift",
    "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt", "F1",  "F2",        "F3",         "F4",
    "F5",        "F6",         "F7",       "F8",        "F9",  "F10",       "F11",        "F12",
};
// F12 is the last key before Count, so a name missing or added ahead of it shifts it and stops the
// build. Two names swapped would still pass.
static_assert(kNames[static_cast<size_t>(Key::F12)] == "F12", "key names out of step with Key");

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) { return false; }
    for (size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes; hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

Key keyFromName(std::string_view name) {
    if (name.empty()) { return Key::None; }
    // Starts at 1 because slot 0 is the empty name of Key::None.
    for (size_t i = 1; i < kKeyCount; ++i) {
        if (equalsIgnoreCase(kNames[i], name)) { return static_cast<Key>(i); }
    }
    return Key::None;
}

std::string_view keyName(Key k) {
    size_t i = static_cast<size_t>(k);
    return i < kKeyCount ? kNames[i] : std::string_view();
}

}  // namespace cloudhop
