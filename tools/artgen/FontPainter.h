#pragma once
// The game's pixel font: glyphs drawn as character grids in assets-src/art/font.txt become one
// sheet (assets/fonts/pixel.png) with a white fill of every glyph and, below it, the glyph grown by
// one pixel all round (the outline, drawn first in a dark colour), and its metrics
// (assets/fonts/pixel.json). The game tints both, so one sheet serves every text colour.
//
//   space 3          the advance of a space, in font pixels
//   glyph A          then one row per line, '#' ink and '.' paper, 7 rows (9 with descenders)
//   .###.
//   ...
//   end
#include <string>
#include <vector>

#include "artgen/Palette.h"
#include "common/OutputSet.h"

namespace cloudhop {

class FontPainter {
public:
    static constexpr int kRows = 9;      ///< a glyph's cell, descenders included
    static constexpr int kBaseline = 7;  ///< rows above the baseline
    static constexpr int kSpacing = 1;   ///< paper between neighbouring glyphs

    struct Glyph {
        char32_t code = 0;
        int width = 0;
        std::vector<std::string> rows;  ///< kRows rows of '#' and '.'
    };

    /// Parses font.txt; throws ContentError (file, glyph, problem) for a malformed source.
    FontPainter(const std::string& text, const std::string& file, const Palette& palette);
    const std::vector<Glyph>& glyphs() const { return glyphs_; }
    void emit(OutputSet& out) const;

private:
    std::string file_;
    std::vector<Glyph> glyphs_;
    int spaceAdvance_ = 3;
    Rgba outline_;
};

}  // namespace cloudhop
