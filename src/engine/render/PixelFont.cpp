/*
 * Turns the font's JSON metrics into a glyph table and measures UTF-8 text with it, in font
 * pixels. load reads the file and passes its text to parse, which throws ContentError at the first
 * bad field, so a font that comes back has its metrics checked and a '?' to fall back on.
 * lineWidth and measure decode text through next and add up advances; layout in the header takes
 * its block size and alignment from their results, so its pen steps must agree with them.
 */
#include "engine/render/PixelFont.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/ColorText.h"
#include "engine/core/ContentError.h"
#include "engine/core/Value.h"

namespace cloudhop {

namespace {

// Both limits are inclusive, and a missing field, which arrives as null, fails like a wrong type.
// The range is tested before the cast, so narrowing to int loses nothing.
int whole(const Value* v, const std::string& file, const char* field, int lo, int hi) {
    if (!v || !v->isInt() || v->asInt() < lo || v->asInt() > hi) {
        throw ContentError(file, "", field,
                           "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    }
    return static_cast<int>(v->asInt());
}

Rect rectOf(const Value* v, const std::string& file, const std::string& object, const char* field) {
    if (!v || !v->isArray() || v->asArray().size() != 4) {
        throw ContentError(file, object, field, "expected [x, y, width, height]");
    }
    float n[4];
    for (size_t i = 0; i < 4; ++i) {
        const Value& e = v->asArray()[i];
        if (!e.isInt() || e.asInt() < 0 || e.asInt() > 4096) {
            throw ContentError(file, object, field, "expected whole pixels of the sheet");
        }
        // Whole numbers up to 4096 are exact in a float, so parse can compare sizes with != and no
        // tolerance.
        n[i] = static_cast<float>(e.asInt());
    }
    return {n[0], n[1], n[2], n[3]};
}

}  // namespace

PixelFont PixelFont::load(const std::string& jsonPath) {
    std::ifstream in(jsonPath, std::ios::binary);
    if (!in) { throw ContentError(jsonPath, "", "", "cannot read the font"); }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PixelFont f = parse(text, jsonPath);
    // parse leaves the bare sheet name; here it becomes a path in the metrics file's own
    // directory.
    f.imagePath_ = (std::filesystem::path(jsonPath).parent_path() / f.imagePath_).string();
    return f;
}

PixelFont PixelFont::parse(std::string_view json, const std::string& file) {
    Value doc;
    std::string error;
    if (!json::parse(json, doc, error)) { throw ContentError(file, "", "", "invalid JSON: " + error); }
    if (!doc.isObject()) { throw ContentError(file, "", "", "expected an object"); }
    PixelFont f;
    const Value* image = doc.find("image");
    if (!image || !image->isString() || image->asString().empty() ||
        image->asString().find_first_of("/\\") != std::string::npos) {
        throw ContentError(file, "", "image", "expected the name of the sheet beside the font");
    }
    f.imagePath_ = image->asString();
    f.rows_ = whole(doc.find("rows"), file, "rows", 1, 64);
    // Needs rows_ already read, since it is the upper limit here.
    f.baseline_ = whole(doc.find("baseline"), file, "baseline", 1, f.rows_);
    f.spacing_ = whole(doc.find("spacing"), file, "spacing", 0, 16);
    f.space_ = whole(doc.find("space"), file, "space", 1, 64);
    const Value* colour = doc.find("outlineColor");
    if (!colour || !colour->isString() || !ColorText::parse(colour->asString(), f.outlineColor_)) {
        throw ContentError(file, "", "outlineColor", "expected a colour such as \"#2b1f3a\"");
    }
    const Value* glyphs = doc.find("glyphs");
    if (!glyphs || !glyphs->isArray()) { throw ContentError(file, "", "glyphs", "expected a list of glyphs"); }
    for (const Value& g : glyphs->asArray()) {
        const int code = whole(g.find("char"), file, "char", 33, 126);
        const std::string object = "glyph " + std::to_string(code);
        // The 33 to 126 check above keeps this index inside the 128 slots. Space has no slot: its
        // width is space_.
        Glyph& out = f.glyphs_[static_cast<size_t>(code)];
        if (out.present) { throw ContentError(file, object, "char", "listed twice"); }
        out.fill = rectOf(g.find("fill"), file, object, "fill");
        out.outline = rectOf(g.find("outline"), file, object, "outline");
        // With 9 rows, a 5 by 9 fill needs a 7 by 11 outline.
        if (out.fill.h != static_cast<float>(f.rows_) || out.outline.w != out.fill.w + 2 ||
            out.outline.h != out.fill.h + 2) {
            throw ContentError(file, object, "outline", "expected the fill's rows grown by one pixel all round");
        }
        out.advance = static_cast<int>(out.fill.w) + f.spacing_;
        out.present = true;
    }
    // glyph() returns this slot for missing characters without testing it.
    if (!f.glyphs_['?'].present) {
        throw ContentError(file, "", "glyphs", "no '?', which stands in for characters the font lacks");
    }
    return f;
}

// Needs i < s.size(). Every path moves i forward by at least one byte, so callers' loops end.
char32_t PixelFont::next(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // Length comes from the lead byte's high bits; 0 marks a byte that cannot start a character.
    const int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len <= 1 || i + static_cast<size_t>(len) > s.size()) {
        ++i;
        return len == 1 ? b0 : 0xFFFD;
    }
    // The mask keeps the lead byte's payload bits. For C3 A9, C3 gives 3, then 3 << 6 | 0x29 is
    // 0xE9.
    char32_t c = b0 & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((b >> 6) != 0x2) {
            // Skips only the lead byte, so a good character right after it is still read.
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(len);
    return c;
}

// With advances of 6, space_ 3 and spacing_ 1, "A B" is 6 + 3 + 6 - 1 = 14 and "A " stays 9. An
// empty line is 0, and the w > 0 test keeps back() off it.
int PixelFont::lineWidth(std::string_view line) const {
    int w = 0;
    for (size_t i = 0; i < line.size();) {
        const char32_t c = next(line, i);
        w += c == ' ' ? space_ : glyph(c).advance;
    }
    // The last glyph's gap is not part of the line; a line of spaces keeps its width.
    if (w > 0 && line.back() != ' ') { w -= spacing_; }
    return w;
}

PixelFont::Block PixelFont::measure(std::string_view text) const {
    int widest = 0, lines = 1;
    size_t start = 0;
    for (size_t nl = text.find('\n'); nl != std::string_view::npos; nl = text.find('\n', start)) {
        widest = std::max(widest, lineWidth(text.substr(start, nl - start)));
        start = nl + 1;
        ++lines;
    }
    // The text after the last '\n' is a line even when empty, matching the count that starts at 1.
    widest = std::max(widest, lineWidth(text.substr(start)));
    // The 2 is the outline's pixel on each side: two lines of 9 rows give 18 + 2 + 2 = 22.
    return {widest + 2, lines * rows_ + (lines - 1) * kLineGap + 2};
}

}  // namespace cloudhop
