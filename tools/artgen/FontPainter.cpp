/*
 * Turns a text drawing of a pixel font into a PNG strip and a JSON index. The constructor does all
 * the parsing and checking and throws at the first mistake, so emit can rely on complete glyphs,
 * each with kRows rows of equal width. emit then walks the glyphs once, painting each cell and
 * writing its rectangles from the same running x, which keeps picture and index in agreement.
 */
#include "artgen/FontPainter.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "artgen/PixelCanvas.h"
#include "engine/assets/ImageWriter.h"
#include "engine/core/ContentError.h"

namespace cloudhop {

namespace {

// An empty line is not a row, so a blank line inside a glyph is reported as an error.
bool isRow(const std::string& line) { return !line.empty() && line.find_first_not_of("#.") == std::string::npos; }

std::string nameOf(char32_t c) {
    if (c > 32 && c < 127) { return "glyph '" + std::string(1, static_cast<char>(c)) + "'"; }
    return "glyph " + std::to_string(static_cast<unsigned>(c));
}

// The buffer fits '#', six digits and the closing zero exactly. Alpha is left out.
std::string hex(Rgba c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

}  // namespace

FontPainter::FontPainter(const std::string& text, const std::string& file, const Palette& palette)
    : file_(file), outline_(palette["outline"]) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // Points at the last element of glyphs_ while its rows are read. No glyph is added until it is
    // closed, so the pointer stays valid.
    Glyph* open = nullptr;
    // Always throws, so the code after a call can count on the check having passed. lineNo is
    // captured by reference and gives the current line.
    auto fail = [&](const std::string& object, const std::string& problem) {
        throw ContentError(file_, object, "", "line " + std::to_string(lineNo) + ": " + problem);
    };
    auto close = [&]() {
        // A glyph may stop at the baseline or use the full height, but nothing between.
        if (open->rows.size() != kBaseline && open->rows.size() != kRows) {
            fail(nameOf(open->code), "has " + std::to_string(open->rows.size()) + " rows, expected " +
                                         std::to_string(kBaseline) + " or " + std::to_string(kRows));
        }
        // Pads a short glyph with empty rows below, so emit can index kRows rows in every glyph.
        open->rows.resize(kRows, std::string(static_cast<size_t>(open->width), '.'));
        open = nullptr;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // Files with Windows line ends leave a '\r' here, which would make every row invalid.
        if (!line.empty() && line.back() == '\r') { line.pop_back(); }
        // Must come before the comment check below, since a glyph row may also start with '#'.
        if (open) {
            if (line == "end") {
                close();
            } else if (isRow(line)) {
                // The first row fixes the width for the rest.
                if (open->rows.empty()) { open->width = static_cast<int>(line.size()); }
                if (static_cast<int>(line.size()) != open->width) { fail(nameOf(open->code), "ragged row"); }
                open->rows.push_back(line);
            } else {
                fail(nameOf(open->code), "a row may hold only '#' and '.' (missing \"end\"?)");
            }
            continue;
        }
        if (line.empty() || line[0] == '#') { continue; }
        if (line.rfind("space ", 0) == 0) {
            try {
                spaceAdvance_ = std::stoi(line.substr(6));
            } catch (const std::exception&) { fail("space", "expected a number of pixels"); }
            if (spaceAdvance_ < 1 || spaceAdvance_ > 16) { fail("space", "expected 1 to 16 pixels"); }
        } else if (line.rfind("glyph ", 0) == 0 && line.size() == 7) {
            // Going through unsigned char keeps a byte above 127 from turning into a huge code
            // where char is signed.
            const auto c = static_cast<char32_t>(static_cast<unsigned char>(line[6]));
            if (c < 33 || c > 126) { fail("", "glyphs are printable ASCII characters"); }
            for (const Glyph& g : glyphs_) {
                if (g.code == c) { fail(nameOf(c), "drawn twice"); }
            }
            glyphs_.push_back({c, 0, {}});
            open = &glyphs_.back();
        } else {
            fail("", "expected \"glyph C\", \"space N\" or a comment");
        }
    }
    if (open) { fail(nameOf(open->code), "missing \"end\""); }
    // Thrown directly rather than through fail, as no single line is to blame.
    if (std::none_of(glyphs_.begin(), glyphs_.end(), [](const Glyph& g) { return g.code == '?'; })) {
        throw ContentError(file_, "", "", "no glyph '?', which stands in for characters the font lacks");
    }
    // Makes the output independent of the order in the text file.
    std::sort(glyphs_.begin(), glyphs_.end(), [](const Glyph& a, const Glyph& b) { return a.code < b.code; });
}

void FontPainter::emit(OutputSet& out) const {
    // One strip: each glyph's white fill in the top band, its outline (the fill grown by a pixel in
    // all eight directions) under it, a clear column between cells so no neighbour ever bleeds in.
    constexpr int kBand = kRows + 2;
    int width = 0;
    // The 3 is one outline column on each side plus the clear one.
    for (const Glyph& g : glyphs_) { width += g.width + 3; }
    PixelCanvas sheet(width, 2 * kBand);
    const Rgba white{255, 255, 255, 255};
    std::ostringstream json;
    json << "{\n  \"image\": \"pixel.png\",\n  \"rows\": " << kRows << ",\n  \"baseline\": " << kBaseline
         << ",\n  \"spacing\": " << kSpacing << ",\n  \"outlineColor\": \"" << hex(outline_)
         << "\",\n  \"space\": " << spaceAdvance_ << ",\n  \"glyphs\": [\n";
    int x = 0;
    for (size_t i = 0; i < glyphs_.size(); ++i) {
        const Glyph& g = glyphs_[i];
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < g.width; ++c) {
                if (g.rows[static_cast<size_t>(r)][static_cast<size_t>(c)] != '#') { continue; }
                sheet.set(x + 1 + c, 1 + r, white);
                // Overlapping 3 by 3 blocks build the grown shape. The extra row and column on
                // each side keep them inside the cell.
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) { sheet.set(x + 1 + c + dx, kBand + 1 + r + dy, white); }
                }
            }
        }
        // Both rectangles cover the same glyph, but the outline's starts one pixel further left
        // and up. A first glyph 5 wide has its fill at x 1 and its outline at x 0, 7 wide; the
        // next cell starts at 8.
        json << "    {\"char\": " << static_cast<unsigned>(g.code) << ", \"fill\": [" << x + 1 << ", 1, " << g.width
             << ", " << kRows << "], \"outline\": [" << x << ", " << kBand << ", " << g.width + 2 << ", " << kBand
             << "]}" << (i + 1 < glyphs_.size() ? "," : "") << "\n";
        x += g.width + 3;
    }
    json << "  ]\n}\n";
    std::string error;
    std::vector<uint8_t> png = ImageWriter::encodePng(sheet.width(), sheet.height(), sheet.bytes(), error);
    // Checked before anything is added, so a failed encoding leaves no index without its picture.
    if (png.empty()) { throw ContentError(file_, "", "", "cannot encode the sheet: " + error); }
    out.add("assets/fonts/pixel.png", std::move(png));
    out.addText("assets/fonts/pixel.json", json.str());
}

}  // namespace cloudhop
