/*
 * Tests the shipped bitmap font and the parser behind it. The first test gathers every label from
 * the asset files and looks up each character, so a new label with an undrawable character fails
 * here. The second checks measuring and layout against glyph widths read from the font itself. The
 * last damages a small valid font one field at a time and expects an error naming that field.
 */
#include "engine/render/PixelFont.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/ContentError.h"
#include "engine/core/Value.h"

using namespace cloudhop;

namespace {

const std::string kFont = CLOUDHOP_SOURCE_DIR "/assets/fonts/pixel.json";

// Binary mode keeps the bytes as stored, with no line-end conversion.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Appends to out the string under each "text" key at any depth. A "text" that holds an object or
// array is not taken itself but is still searched.
void collectTexts(const Value& v, std::vector<std::string>& out) {
    if (v.isArray()) {
        for (const Value& e : v.asArray()) { collectTexts(e, out); }
    } else if (v.isObject()) {
        for (const auto& [k, e] : v.asObject()) {
            if (k == "text" && e.isString()) { out.push_back(e.asString()); }
            collectTexts(e, out);
        }
    }
}

TEST(PixelFont, TheShippedFontDrawsEveryLabelOfTheGame) {
    const PixelFont font = PixelFont::load(kFont);
    EXPECT_TRUE(std::filesystem::exists(font.imagePath())) << font.imagePath();
    // Every printable ASCII character: the labels the code makes (scores, timers, "TIME UP").
    for (char32_t c = 33; c < 127; ++c) { EXPECT_TRUE(font.has(c)) << "no glyph for '" << char(c) << "'"; }
    // And every character of every label in the shipped scenes, templates and levels.
    std::vector<std::string> texts;
    // Captures what stands between the tags up to the next '<'; attributes of the text element are
    // skipped.
    const std::regex tmxText("<text[^>]*>([^<]*)</text>");
    for (const auto& e : std::filesystem::recursive_directory_iterator(CLOUDHOP_SOURCE_DIR "/assets")) {
        const std::string ext = e.path().extension().string();
        // JSON files lying directly in a folder named "sprites" are left out of the search.
        if (ext == ".json" && e.path().parent_path().filename() != "sprites") {
            Value doc;
            std::string error;
            ASSERT_TRUE(json::parse(slurp(e.path()), doc, error)) << e.path() << ": " << error;
            collectTexts(doc, texts);
        } else if (ext == ".tmx" || ext == ".tx") {
            const std::string s = slurp(e.path());
            for (std::sregex_iterator m(s.begin(), s.end(), tmxText), end; m != end; ++m) { texts.push_back((*m)[1]); }
        }
    }
    // Guards against an empty success: if the walk or the pattern stopped finding labels, nothing
    // would be missing either.
    ASSERT_GT(texts.size(), 40u);
    std::set<std::string> missing;
    for (const std::string& t : texts) {
        // The loop has no step of its own, because next() moves i past the character it decodes,
        // which may take several bytes.
        for (size_t i = 0; i < t.size();) {
            const char32_t c = PixelFont::next(t, i);
            if (c != ' ' && c != '\n' && !font.has(c)) { missing.insert(t); }
        }
    }
    // The message is built only on failure, so begin() is read only when the set has an element.
    EXPECT_TRUE(missing.empty()) << "first label with a character the font lacks: " << *missing.begin();
}

TEST(PixelFont, LinesMeasureAndAlignInFontPixels) {
    const PixelFont font = PixelFont::load(kFont);
    const int i = static_cast<int>(font.glyph('I').fill.w), m = static_cast<int>(font.glyph('M').fill.w);
    EXPECT_EQ(font.lineWidth("IM"), i + 1 + m);  // one pixel between glyphs, none after the last
    EXPECT_EQ(font.lineWidth("I I"), 2 * (i + 1) + 3 - 1);
    // Two lines: the block is the widest line and both rows of cells, each grown by the outline.
    const PixelFont::Block b = font.measure("IM\nI");
    // The outline adds one pixel on each side, hence the 2.
    EXPECT_EQ(b.width, i + 1 + m + 2);
    EXPECT_EQ(b.height, 2 * font.rows() + PixelFont::kLineGap + 2);
    // -1 aligns left, 0 centres and 1 aligns right.
    for (const int align : {-1, 0, 1}) {
        std::vector<std::pair<int, int>> at;
        font.layout("IM\nI", align, [&](const PixelFont::Glyph&, int x, int y) { at.emplace_back(x, y); });
        ASSERT_EQ(at.size(), 3u);
        EXPECT_EQ(at[0], (std::pair{1, 1})) << align;
        // The room left beside the shorter second line, "I". Centring halves it in whole pixels,
        // so a slack of 7 shifts by 3.
        const int slack = (i + 1 + m) - i;
        EXPECT_EQ(at[2].first, 1 + (align < 0 ? 0 : align > 0 ? slack : slack / 2)) << align;
        EXPECT_EQ(at[2].second, 1 + font.rows() + PixelFont::kLineGap);
    }
    // Characters the font lacks, and broken UTF-8, show as '?' one per character or stray byte.
    const Rect q = font.glyph('?').fill;
    // A two-byte and a three-byte character, a byte that never occurs in UTF-8, and a lead byte
    // without its continuation. Each must come out as one glyph, not one per byte of a valid
    // character.
    for (const std::string text : {"\xc3\xa9", "\xe2\x82\xac", "\xff", "\xc3"}) {
        int n = 0;
        font.layout(text, -1, [&](const PixelFont::Glyph& g, int, int) {
            EXPECT_EQ(g.fill, q);
            ++n;
        });
        EXPECT_EQ(n, 1) << text.size() << " bytes";
    }
}

TEST(PixelFont, ABrokenFontIsRefusedNamingWhatIsWrong) {
    const std::string good = R"({"image": "pixel.png", "rows": 9, "baseline": 7, "spacing": 1,
        "outlineColor": "#2b1f3a", "space": 3,
        "glyphs": [{"char": 63, "fill": [1, 1, 5, 9], "outline": [0, 11, 7, 11]}]})";
    EXPECT_NO_THROW(PixelFont::parse(good, "f.json"));
    struct Case {
        std::string from, to, field;
    };
    // Each case swaps one piece of the good text and names the field to be blamed. The outline
    // must fit the fill: 5 by 9 with a pixel all round is 7 by 11, so a width of 6 is refused.
    // Code 300 also removes the '?', yet the error must name "char", not "glyphs".
    const std::vector<Case> cases = {
        {"\"pixel.png\"", "\"../secret.png\"", "image"},
        {"\"rows\": 9", "\"rows\": 0", "rows"},
        {"#2b1f3a", "dark", "outlineColor"},
        {"\"char\": 63", "\"char\": 65", "glyphs"},  // no '?' to stand in for missing characters
        {"[0, 11, 7, 11]", "[0, 11, 6, 11]", "outline"},
        {"[1, 1, 5, 9]", "[1, 1, -5, 9]", "fill"},
        {"\"char\": 63", "\"char\": 300", "char"},
    };
    for (const Case& c : cases) {
        std::string bad = good;
        // If c.from is no longer in the good text, find gives npos and replace throws out_of_range
        // outside the try, so a stale case cannot pass unnoticed.
        bad.replace(bad.find(c.from), c.from.size(), c.to);
        try {
            PixelFont::parse(bad, "f.json");
            ADD_FAILURE() << "accepted " << c.to;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.field, c.field) << e.what();
            EXPECT_EQ(e.file, "f.json");
        }
    }
    EXPECT_THROW(PixelFont::load(CLOUDHOP_SOURCE_DIR "/assets/fonts/missing.json"), ContentError);
}

}  // namespace
