/*
 * Turns palette text into a map from name to colour and answers lookups from it. Bad input and
 * unknown names end in a ContentError instead of a default colour, so a misspelt name cannot slip
 * into the art.
 */
#include "artgen/Palette.h"

#include <sstream>

#include "engine/core/ContentError.h"

namespace cloudhop {

bool Palette::parseHex(const std::string& hex, Rgba& out) {
    if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') { return false; }
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') { return c - '0'; }
        if (c >= 'a' && c <= 'f') { return c - 'a' + 10; }
        if (c >= 'A' && c <= 'F') { return c - 'A' + 10; }
        return -1;
    };
    uint8_t v[4] = {0, 0, 0, 255};
    // Six digits fill v[0] to v[2] and leave alpha at 255; eight also fill v[3]. For example, "5e"
    // gives 5 * 16 + 14 = 94. `out` is written only once all digits have passed.
    for (size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
        int hi = nibble(hex[1 + 2 * i]), lo = nibble(hex[2 + 2 * i]);
        if (hi < 0 || lo < 0) { return false; }
        v[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

Palette Palette::parse(const std::string& text, const std::string& file) {
    Palette p;
    p.file_ = file;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so errors give the real line number.
        ++number;
        std::istringstream words(line);
        std::string name, hex, extra;
        if (!(words >> name) || name[0] == '#') { continue; }
        const std::string where = "line " + std::to_string(number);
        if (!(words >> hex)) { throw ContentError(file, where, name, "expected a colour such as #5ec8ff"); }
        Rgba c;
        if (!parseHex(hex, c)) { throw ContentError(file, where, name, "'" + hex + "' is not #rrggbb or #rrggbbaa"); }
        if (p.colours_.count(name)) { throw ContentError(file, where, name, "colour named twice"); }
        // A further word is accepted only if it starts a trailing '#' comment.
        if ((words >> extra) && extra[0] != '#') {
            throw ContentError(file, where, name, "unexpected '" + extra + "' after the colour");
        }
        p.colours_[name] = c;
    }
    return p;
}

Rgba Palette::operator[](const std::string& name) const {
    auto it = colours_.find(name);
    if (it == colours_.end()) { throw ContentError(file_, "", name, "no such colour in the palette"); }
    return it->second;
}

Palette Palette::rebound(const std::map<std::string, std::string>& rebinding, const std::string& where) const {
    Palette out = *this;
    for (const auto& [name, source] : rebinding) {
        if (!has(name)) { throw ContentError(where, "colours", name, "no such colour in the palette"); }
        if (!has(source)) { throw ContentError(where, "colours." + name, source, "no such colour in the palette"); }
        // Reads from this palette, not from the copy, so entries do not chain: binding a to b and
        // b to a swaps the two.
        out.colours_[name] = colours_.at(source);
    }
    return out;
}

}  // namespace cloudhop
