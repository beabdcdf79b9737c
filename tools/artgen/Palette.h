#pragma once
// The shared colours of all of Cloudhop's art, read from a text file of "name #rrggbb[aa]" lines, so
// every painter draws from one coherent set and a colour is changed in one place.
#include <map>
#include <string>

#include "artgen/Rgba.h"

namespace cloudhop {

class Palette {
public:
    /// Parses palette text; throws ContentError naming `file` and the line at fault.
    static Palette parse(const std::string& text, const std::string& file);
    /// "#rrggbb" or "#rrggbbaa"; false when malformed.
    static bool parseHex(const std::string& hex, Rgba& out);

    /// The named colour; throws ContentError when the palette has no such name.
    Rgba operator[](const std::string& name) const;
    bool has(const std::string& name) const { return colours_.count(name) != 0; }
    /// A copy where each key of `rebinding` takes the colour of its value: a world's look painted by
    /// the same painters. Throws ContentError naming `where` when either name is not in the palette.
    Palette rebound(const std::map<std::string, std::string>& rebinding, const std::string& where) const;
    size_t size() const { return colours_.size(); }

private:
    std::string file_;
    std::map<std::string, Rgba> colours_;
};

}  // namespace cloudhop
