/*
 * Draws small tile maps as text, turns them into row-major solid flags and checks the rectangles
 * TileMerger::merge makes from them. The table test counts the rectangles and paints them back
 * over the grid; the others pin exact rectangles with their order, and the handling of wrong or
 * empty sizes.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/TileMerger.h"

using namespace cloudhop;

namespace {

// Row 0 is y = 0. Rows must be equally long, as the width is taken from the first one.
struct Grid {
    const char* name;
    std::vector<std::string> rows;  // '#' solid
    size_t expectedRects;
};

std::vector<uint8_t> cells(const Grid& g) {
    std::vector<uint8_t> out;
    for (const auto& r : g.rows) {
        for (char c : r) { out.push_back(c == '#'); }
    }
    return out;
}

}  // namespace

TEST(TileMergerTest, RectanglesCoverTheSolidCellsExactlyOnce) {
    const Grid grids[] = {
        {"empty", {"....", "...."}, 0},
        {"full", {"####", "####", "####"}, 1},
        {"one cell", {"....", ".#..", "...."}, 1},
        {"ground with a hole", {"........", "###..###", "###..###"}, 2},
        {"platform over ground", {"..###...", "........", "########"}, 2},
        {"step", {"##..", "####"}, 2},  // rows differ: one run each
        {"tower on ground", {"..#.", "..#.", "####"}, 2},
        {"checker", {"#.#", ".#.", "#.#"}, 5},
        {"staircase", {"#...", "##..", "###.", "####"}, 4},
        {"stacked equal runs", {"##.##", "##.##", "#####"}, 3},
    };
    for (const Grid& g : grids) {
        const int w = static_cast<int>(g.rows[0].size()), h = static_cast<int>(g.rows.size());
        const std::vector<uint8_t> solid = cells(g);
        const std::vector<TileRect> rects = TileMerger::merge(solid, w, h);
        EXPECT_EQ(rects.size(), g.expectedRects) << g.name;
        // Counts rather than flags, so an overlap shows as 2 and a gap as 0.
        std::vector<int> covered(solid.size(), 0);
        for (const TileRect& r : rects) {
            // ASSERT leaves the test here, before a bad rectangle is used to index covered.
            ASSERT_GT(r.w, 0) << g.name;
            ASSERT_GT(r.h, 0) << g.name;
            ASSERT_LE(r.x + r.w, w) << g.name;
            ASSERT_LE(r.y + r.h, h) << g.name;
            for (int y = r.y; y < r.y + r.h; ++y) {
                for (int x = r.x; x < r.x + r.w; ++x) { ++covered[static_cast<size_t>(y * w + x)]; }
            }
        }
        for (size_t i = 0; i < solid.size(); ++i) {
            EXPECT_EQ(covered[i], solid[i] ? 1 : 0) << g.name << " cell " << i;
        }
        // The same grid always gives the same rectangles.
        EXPECT_EQ(TileMerger::merge(solid, w, h), rects) << g.name;
    }
}

TEST(TileMergerTest, LongRowsStackDownward) {
    const Grid g{"", {"..######", "..######", "########"}, 0};
    // Rows 0 and 1 share the run x = 2 to 7, giving {2, 0, 6, 2}; row 2 starts at x = 0, so it
    // stays separate.
    EXPECT_EQ(TileMerger::merge(cells(g), 8, 3), (std::vector<TileRect>{{2, 0, 6, 2}, {0, 2, 8, 1}}));
}

TEST(TileMergerTest, AGridOfTheWrongSizeIsRefused) {
    // Five cells cannot fill 2 x 3, but zero cells do match 0 x 3, which gives an empty list.
    EXPECT_THROW(TileMerger::merge(std::vector<uint8_t>(5, 1), 2, 3), std::invalid_argument);
    EXPECT_TRUE(TileMerger::merge({}, 0, 3).empty());
}
