#pragma once
// The metrics of the game's pixel font (assets/fonts/pixel.json, made by tools/artgen): where each
// glyph's fill and outline sit in the sheet, and how text lays out in font pixels. Text is drawn
// at a whole number of screen pixels per font pixel, so every glyph stays crisp; characters the
// font lacks show as '?'.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace cloudhop {

class PixelFont {
public:
    /// Font pixels from one line's top to the next one's.
    static constexpr int kLineGap = 2;
    /// Font pixels per em: a label's size in pixels over this is its scale.
    static constexpr float kEm = 10;

    struct Glyph {
        Rect fill;     ///< sheet pixels: the glyph's cell, descenders included
        Rect outline;  ///< sheet pixels: the fill grown by one pixel all round
        int advance = 0;
        bool present = false;
    };
    struct Block {
        int width = 0, height = 0;  ///< font pixels, the outline included
    };

    /// Reads the metrics; throws ContentError naming the file and what is wrong with it.
    static PixelFont load(const std::string& jsonPath);
    static PixelFont parse(std::string_view json, const std::string& file);

    /// The sheet beside the metrics file.
    const std::string& imagePath() const { return imagePath_; }
    int rows() const { return rows_; }
    /// Rows of a glyph's cell above the baseline (capitals and digits fill them).
    int baseline() const { return baseline_; }
    Color outlineColor() const { return outlineColor_; }
    bool has(char32_t c) const { return c < glyphs_.size() && glyphs_[c].present; }
    const Glyph& glyph(char32_t c) const { return has(c) ? glyphs_[c] : glyphs_['?']; }

    /// The code point at `i` of UTF-8 text, moving `i` past it; a broken sequence reads as one
    /// unknown character per byte.
    static char32_t next(std::string_view text, size_t& i);
    /// Width of one line (no '\n' in it) in font pixels, without the outline.
    int lineWidth(std::string_view line) const;
    Block measure(std::string_view text) const;
    /// Calls fn(glyph, x, y) for each glyph of `text` (lines split at '\n', each aligned -1 left, 0
    /// centre, 1 right within the widest), with the top-left of its fill in font pixels from the
    /// block's top-left corner (outline included). Returns the block.
    template <class Fn>
    Block layout(std::string_view text, int align, Fn&& fn) const;

private:
    std::string imagePath_;
    int rows_ = 9, baseline_ = 7, spacing_ = 1, space_ = 3;
    Color outlineColor_ = Color::black();
    std::array<Glyph, 128> glyphs_{};
};

template <class Fn>
PixelFont::Block PixelFont::layout(std::string_view text, int align, Fn&& fn) const {
    const Block block = measure(text);
    const int inner = block.width - 2;
    int y = 1;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) { end = text.size(); }
        const std::string_view line = text.substr(start, end - start);
        const int w = lineWidth(line);
        int x = 1 + (align < 0 ? 0 : align > 0 ? inner - w : (inner - w) / 2);
        for (size_t i = 0; i < line.size();) {
            const char32_t c = next(line, i);
            if (c == ' ') {
                x += space_;
                continue;
            }
            const Glyph& g = glyph(c);
            fn(g, x, y);
            x += g.advance;
        }
        y += rows_ + kLineGap;
        start = end + 1;
    }
    return block;
}

}  // namespace cloudhop
