#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/ui/NineSlice.h"

using namespace cloudhop;

namespace {

// A 96 × 48 button frame at (96, 0) of its sheet: borders 16 left and right, 14 top and bottom.
Sprite button() {
    Sprite s("ui/button");
    s.pixels = {96, 0, 96, 48};
    s.sliceCentre = {16, 14, 64, 20};
    return s;
}

TEST(NineSlice, CornersKeepTheirPixelSizeAndThePiecesTileTheRect) {
    struct Case {
        Rect dest;
        int scale;
        float cornerW, cornerH;  // what each corner must measure on screen
        int pieces;
    };
    const Case cases[] = {
        {{10, 20, 400, 120}, 1, 16, 14, 9},
        {{10, 20, 400, 120}, 2, 32, 28, 9},      // a whole multiple of the art's pixels
        {{0.5f, 3.25f, 97, 300}, 1, 16, 14, 9},  // fractional placement, tall and narrow
        {{0, 0, 96, 48}, 1, 16, 14, 9},          // the frame's own size
        {{0, 0, 1000, 48}, 2, 32, 24, 6},        // lower than two corners: they shrink alike, no middle row
        {{0, 0, 20, 20}, 1, 10, 10, 4},          // smaller than the corners both ways: only corners
        {{0, 0, 64, 64}, 0, 16, 14, 9},          // a scale below 1 draws the art's own size
    };
    const Sprite s = button();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dest.w << "x" << c.dest.h << " scale " << c.scale);
        NineSlice::Pieces p;
        const int n = NineSlice::cut(s, c.dest, c.scale, p);
        ASSERT_EQ(n, c.pieces);
        const auto& topLeft = p[0];
        const auto& bottomRight = p[static_cast<size_t>(n - 1)];
        EXPECT_EQ(topLeft.source, (Rect{96, 0, 16, 14}));
        EXPECT_EQ(bottomRight.source, (Rect{176, 34, 16, 14}));
        for (const auto* corner : {&topLeft, &bottomRight}) {
            EXPECT_FLOAT_EQ(corner->dest.w, c.cornerW);
            EXPECT_FLOAT_EQ(corner->dest.h, c.cornerH);
        }
        EXPECT_FLOAT_EQ(topLeft.dest.x, c.dest.x);
        EXPECT_FLOAT_EQ(topLeft.dest.y, c.dest.y);
        EXPECT_FLOAT_EQ(bottomRight.dest.x + bottomRight.dest.w, c.dest.x + c.dest.w);
        EXPECT_FLOAT_EQ(bottomRight.dest.y + bottomRight.dest.h, c.dest.y + c.dest.h);
        // No gap and no overlap: the pieces' areas add up to the rect's, and each one stays inside
        // both the rect and the frame.
        double area = 0;
        for (int i = 0; i < n; ++i) {
            const Rect& d = p[static_cast<size_t>(i)].dest;
            const Rect& src = p[static_cast<size_t>(i)].source;
            area += double(d.w) * d.h;
            EXPECT_GE(d.x, c.dest.x - 1e-4f);
            EXPECT_LE(d.x + d.w, c.dest.x + c.dest.w + 1e-4f);
            EXPECT_GE(src.x, s.pixels.x);
            EXPECT_LE(src.x + src.w, s.pixels.x + s.pixels.w);
            EXPECT_LE(src.y + src.h, s.pixels.y + s.pixels.h);
        }
        EXPECT_NEAR(area, double(c.dest.w) * c.dest.h, 1e-2);
    }
}

TEST(NineSlice, ASpriteWithoutASliceIsOnePieceStretchedOverTheRect) {
    Sprite s = button();
    s.sliceCentre = {};
    NineSlice::Pieces p;
    ASSERT_EQ(NineSlice::cut(s, {5, 5, 300, 30}, 2, p), 1);
    EXPECT_EQ(p[0].source, s.pixels);
    EXPECT_EQ(p[0].dest, (Rect{5, 5, 300, 30}));
}

}  // namespace
