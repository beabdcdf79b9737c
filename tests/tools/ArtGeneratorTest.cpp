/*
 * Compares the checked-in art with what the sources paint now and measures properties of the
 * pictures. Wrapping is judged on the PNG files by setting the step across the wrap against the
 * steps inside the image. The Tileset fixture paints the tiles once from the checked-in palette
 * and tile sources, and its tests read that shared result for slopes, collision data and joins.
 * The remaining tests feed short texts to the palette, grid and font parsers and look for a
 * ContentError that points at the mistake.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "AssetFiles.h"
#include "artgen/ArtGenerator.h"
#include "artgen/FontPainter.h"
#include "artgen/Palette.h"
#include "artgen/PixelGridFile.h"
#include "artgen/TilesetPainter.h"
#include "engine/core/ContentError.h"

using namespace cloudhop;
using namespace cloudhop::testing_assets;

TEST(ArtGenerator, CheckedInArtIsExactlyWhatTheSourcesPaint) {
    OutputSet out = ArtGenerator::generate(CLOUDHOP_SOURCE_DIR);
    // Two known outputs must be present first, so the comparison below is not made on a run that
    // painted nothing.
    ASSERT_NE(out.find("assets/sprites/player.png"), nullptr);
    ASSERT_NE(out.find("assets/tiles/tiles.tsx"), nullptr);
    EXPECT_EQ(out.differences(CLOUDHOP_SOURCE_DIR), std::vector<std::string>{})
        << "run the regen-assets target and commit the result";
}

// Sum of colour and alpha differences between two columns (or rows) of an image.
static long lineDiff(const Image& img, bool columns, int a, int b) {
    long d = 0;
    const int n = columns ? img.h : img.w;
    for (int i = 0; i < n; ++i) {
        const uint8_t* p = columns ? img.at(a, i) : img.at(i, a);
        const uint8_t* q = columns ? img.at(b, i) : img.at(i, b);
        for (int c = 0; c < 4; ++c) { d += std::abs(p[c] - q[c]); }
    }
    return d;
}

// The seam between the last and the first line must look like any other step inside the picture.
static bool seamless(const Image& img, bool columns) {
    const int n = columns ? img.w : img.h;
    std::vector<long> inner;
    for (int i = 0; i + 1 < n; ++i) { inner.push_back(lineDiff(img, columns, i, i + 1)); }
    std::sort(inner.begin(), inner.end());
    // The 90th percentile stands for an ordinary step, so a few hard edges inside the picture do
    // not raise the limit. With 512 lines there are 511 steps and entry 511 * 9 / 10 = 459 is
    // taken. The image needs at least two lines to have a step at all.
    long typical = inner[inner.size() * 9 / 10];
    return lineDiff(img, columns, n - 1, 0) <= std::max(typical, 1L);
}

static void expectSeamless(const Image& img, bool columns, const std::string& name) {
    EXPECT_TRUE(seamless(img, columns)) << name << (columns ? " sideways" : " up and down");
}

TEST(ArtGenerator, BackgroundsAndWaterRepeatWithoutSeams) {
    for (const char* name : {"bg_far", "bg_mid", "bg_near", "water"}) {
        Image img = loadPng(std::string("assets/sprites/") + name + ".png");
        ASSERT_GT(img.w, 0);
        expectSeamless(img, true, name);
    }
    for (const char* name : {"bg_far", "bg_mid", "bg_near"}) {
        EXPECT_EQ(loadPng(std::string("assets/sprites/") + name + ".png").w, 512) << name;
    }
    expectSeamless(loadPng("assets/sprites/water.png"), false, "water");
    // The hills' outline meets itself: the top of the ground in the first and the last column agree.
    Image mid = loadPng("assets/sprites/bg_mid.png");
    // Gives the first row that is not fully transparent, or mid.h for an empty column. The bound
    // comes first because alpha() does no range check.
    auto top = [&](int x) {
        int y = 0;
        while (y < mid.h && mid.alpha(x, y) == 0) { ++y; }
        return y;
    };
    EXPECT_LE(std::abs(top(0) - top(mid.w - 1)), 2);
}

TEST(ArtGenerator, SeamTestCatchesACutThroughAShape) {
    Image img;
    img.w = img.h = 32;
    img.px.assign(32 * 32 * 4, 0);
    auto blob = [&](int x0, int x1) {
        for (int y = 8; y < 24; ++y) {
            // Sets just the alpha byte, so a pixel against the clear background counts 255 and a
            // side edge of the 16 rows counts 16 * 255 = 4080.
            for (int x = x0; x < x1; ++x) { img.px[(y * 32 + x) * 4 + 3] = 255; }
        }
    };
    blob(0, 6);  // a shape cut off by the left edge and missing on the right
    // Of the 31 inner steps one is 4080, from column 5 to 6, and the others are 0. Entry 31 * 9 /
    // 10 = 27 is therefore 0, the limit becomes 1, and the wrap from column 31 to 0 costs 4080.
    EXPECT_FALSE(seamless(img, true));
    blob(28, 32);  // drawn again one width over: now it joins up
    EXPECT_TRUE(seamless(img, true));
}

// Paints once for the whole suite and shares the result through static members, so tests must
// treat the tiles as read-only.
class Tileset : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string palette, tiles;
        ASSERT_TRUE(readFileText(repo("assets-src/art/palette.txt"), palette));
        ASSERT_TRUE(readFileText(repo("assets-src/art/tiles.json"), tiles));
        ctx = new ArtContext{Palette::parse(palette, "palette.txt"), PixelGridFile{},
                             SourceObject(Value::object(), "", ""), SourceObject(Value::object(), "", ""),
                             SourceObject::parse(tiles, "tiles.json")};
        painter = new TilesetPainter(*ctx);
        painter->paint();
    }
    static void TearDownTestSuite() {
        delete painter;
        delete ctx;
    }
    static const TilesetPainter::Tile& tile(const std::string& name) {
        for (const auto& t : painter->tiles()) {
            if (t.name == name) { return t; }
        }
        // An unknown name is recorded as a failure and the first tile is returned instead, so the
        // caller can go on; this needs at least one tile.
        ADD_FAILURE() << "no tile " << name;
        return painter->tiles().front();
    }
    // Inside or on the boundary: a pixel whose centre lies on the surface line counts as ground.
    static bool insidePolygon(const std::vector<PointF>& poly, double x, double y) {
        for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
            double ex = poly[i].x - poly[j].x, ey = poly[i].y - poly[j].y;
            // cross is 0 when the point is on the edge's line, and along is its position as a
            // fraction of the edge. For the edge from (0,32) to (32,0) and pixel centre
            // (0.5,31.5), cross is -16 + 16 = 0 and along is 32 / 2048, so it is on the edge.
            // Neighbouring vertices must differ, or along divides by zero.
            double cross = ex * (y - poly[j].y) - ey * (x - poly[j].x);
            double along = (ex * (x - poly[j].x) + ey * (y - poly[j].y)) / (ex * ex + ey * ey);
            if (std::abs(cross) < 1e-9 && along >= 0 && along <= 1) { return true; }
        }
        bool in = false;
        for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
            // Even-odd rule: a ray towards larger x flips the answer at each edge it crosses.
            // Using the same > for both ends counts a vertex between a rising and a falling part
            // consistently and skips horizontal edges, which would divide by zero.
            if ((poly[i].y > y) != (poly[j].y > y) &&
                x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x) {
                in = !in;
            }
        }
        return in;
    }
    static inline ArtContext* ctx = nullptr;
    static inline TilesetPainter* painter = nullptr;
};

TEST_F(Tileset, SlopeArtCoversExactlyItsCollisionPolygon) {
    int slopes = 0;
    for (const auto& t : painter->tiles()) {
        if (t.polygon.empty()) { continue; }
        ++slopes;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                bool drawn = !t.pixels.at(x, y).clear();
                // Pixels are judged by their centre. Testing for equality catches both art that
                // sticks out of the polygon and holes inside it.
                EXPECT_EQ(drawn, insidePolygon(t.polygon, x + 0.5, y + 0.5)) << t.name << " pixel " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(slopes, 8);  // two 45°, four 1:2 halves, two 80° wedges
}

TEST_F(Tileset, SlopeGeometry) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> points;
    };
    // Points are in tile pixels with y growing downwards, so {0, 32} is the bottom left corner.
    // They are compared index by index, so another starting vertex or direction fails even for the
    // same shape.
    const Case cases[] = {
        {"slope45_up_right", {{0, 32}, {32, 0}, {32, 32}}},
        {"slope45_up_left", {{0, 0}, {32, 32}, {0, 32}}},
        {"gentle_up_right_low", {{0, 32}, {32, 16}, {32, 32}}},
        {"gentle_up_right_high", {{0, 16}, {32, 0}, {32, 32}, {0, 32}}},
        {"gentle_up_left_high", {{0, 0}, {32, 16}, {32, 32}, {0, 32}}},
        {"gentle_up_left_low", {{0, 16}, {32, 32}, {0, 32}}},
    };
    for (const Case& c : cases) {
        const auto& poly = tile(c.name).polygon;
        ASSERT_EQ(poly.size(), c.points.size()) << c.name;
        for (size_t i = 0; i < poly.size(); ++i) {
            EXPECT_NEAR(poly[i].x, c.points[i].first, 1e-9) << c.name;
            EXPECT_NEAR(poly[i].y, c.points[i].second, 1e-9) << c.name;
        }
    }
    // The steep wedge's face is 80° from the horizontal.
    const auto& steep = tile("steep80_up_right").polygon;
    ASSERT_EQ(steep.size(), 3u);
    // The face climbs 32 px while moving 32 - steep[0].x sideways. At 80° that run is 32 / tan 80°
    // = 5.64 px, which puts the first vertex near x = 26.36.
    double angle = std::atan2(32.0, 32.0 - steep[0].x) * 180.0 / 3.14159265358979323846;
    EXPECT_NEAR(angle, 80.0, 0.01);
    for (const char* solid : {"earth", "grass_mid", "slope45_up_right_base", "brick", "stone"}) {
        EXPECT_TRUE(tile(solid).collides && tile(solid).polygon.empty() && tile(solid).box[3] == 32) << solid;
    }
}

TEST_F(Tileset, PlanksAreOneWayAndWaterHasNoCollision) {
    for (const char* name : {"plank_left", "plank_mid", "plank_right", "plank_single"}) {
        const auto& t = tile(name);
        EXPECT_TRUE(t.oneWay) << name;
        EXPECT_EQ(t.box[3], 10) << name;
        // The plank's top is the tile's top, where the box starts.
        EXPECT_FALSE(t.pixels.at(16, 0).clear()) << name;
        EXPECT_TRUE(t.pixels.at(16, 12).clear()) << name;
    }
    for (const auto& t : painter->tiles()) {
        if (t.water) { EXPECT_FALSE(t.collides) << t.name; }
    }
    // The text is searched literally, so a different attribute order or number format fails here
    // even if the XML means the same.
    const std::string tsx = painter->tsx();
    EXPECT_NE(tsx.find("<property name=\"oneWay\" type=\"bool\" value=\"true\"/>"), std::string::npos);
    EXPECT_NE(tsx.find("<polygon points=\"0,32 32,0 32,32\"/>"), std::string::npos);
    EXPECT_NE(tsx.find("<animation>"), std::string::npos);
}

TEST_F(Tileset, NeighbouringGroundTilesJoinWithoutSteps) {
    // Grass runs on across the seam: the last column of one tile matches the first of the next.
    const std::pair<const char*, const char*> pairs[] = {
        {"grass_mid", "grass_mid"},
        {"grass_left", "grass_mid"},
        {"grass_mid", "grass_right"},
        {"slope45_up_right", "grass_mid"},
        {"grass_mid", "slope45_up_right_base"},
        {"gentle_up_right_low", "gentle_up_right_high"},
        {"gentle_up_left_high", "gentle_up_left_low"},
        {"earth", "earth"},
    };
    for (const auto& [a, b] : pairs) {
        const PixelCanvas& l = tile(a).pixels;
        const PixelCanvas& r = tile(b).pixels;
        for (int y = 0; y < 32; ++y) {
            // Compares drawn against clear in each row and ignores colour: the texture may change
            // across the join, the ground line may not.
            EXPECT_EQ(l.at(31, y).clear(), r.at(0, y).clear()) << a << " | " << b << " row " << y;
        }
    }
}

TEST(ArtSources, RefuseBadPaletteAndGrids) {
    EXPECT_THROW(Palette::parse("sky #12345", "p.txt"), ContentError);
    EXPECT_THROW(Palette::parse("sky #123456\nsky #654321", "p.txt"), ContentError);
    Palette p = Palette::parse("ink #000000\nsun #ffcc00ff  # comment\n", "p.txt");
    EXPECT_EQ(p["sun"], (Rgba{255, 204, 0, 255}));
    try {
        (void)p["moon"];
        FAIL();
    } catch (const ContentError& e) { EXPECT_EQ(e.field, "moon"); }
    const std::string key = "key\n . clear\n K ink\nend\n";
    PixelGridFile ok = PixelGridFile::parse(key + "icon dot\n.K\nK.\nend\n", "i.txt", p);
    EXPECT_EQ(ok["dot"].at(1, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_TRUE(ok["dot"].at(0, 0).clear());
    struct Bad {
        std::string text, needle;
    };
    const Bad bad[] = {
        {key + "icon a\n.K\nKKK\nend\n", "line 7"},  // ragged row
        {key + "icon a\n.X\nend\n", "'X' is not in the key"},
        {key + "icon a\n.K\n", "missing 'end'"},
        {"key\n S sunset\nend\n", "sunset"},  // colour not in the palette
    };
    for (const Bad& b : bad) {
        try {
            PixelGridFile::parse(b.text, "i.txt", p);
            ADD_FAILURE() << "accepted: " << b.text;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(b.needle), std::string::npos) << e.what();
        }
    }
}

TEST(ArtSources, RefuseBadFontSources) {
    const Palette p = Palette::parse("outline #2b1f3a\n", "p.txt");
    const std::string q = "glyph ?\n##\n.#\n#.\n..\n#.\n..\n#.\nend\n";
    const FontPainter ok(q + "glyph g\n.#\n#.\n#.\n#.\n.#\n.#\n.#\n.#\n#.\nend\n", "f.txt", p);
    ASSERT_EQ(ok.glyphs().size(), 2u);
    EXPECT_EQ(ok.glyphs()[0].rows.size(), size_t(FontPainter::kRows));  // the short glyph gets empty descenders
    struct Bad {
        std::string text, needle;
    };
    const Bad bad[] = {
        {q + "glyph A\n##\n#\nend\n", "glyph 'A': line 12: ragged row"},
        {q + "glyph A\n##\n##\nend\n", "has 2 rows"},
        {q + "glyph A\n##\n", "missing \"end\""},
        {q + "glyph ?\n#\n#\n#\n#\n#\n#\n#\nend\n", "drawn twice"},
        {"glyph A\n#\n#\n#\n#\n#\n#\n#\nend\n", "no glyph '?'"},
        {q + "space wide\n", "expected a number"},
        {q + "letter A\n", "expected \"glyph C\""},
    };
    for (const Bad& b : bad) {
        try {
            FontPainter(b.text, "f.txt", p);
            ADD_FAILURE() << "accepted: " << b.text;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(b.needle), std::string::npos) << e.what();
        }
    }
}
