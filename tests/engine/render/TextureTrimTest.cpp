/*
 * Trims copy rectangles to the part of a texture that holds content and checks that the picture
 * does not shift on screen. The first test lets toContent rewrite source and dest in place, then
 * compares texel positions before and after through edge. The second covers a copy that needs no
 * trim and two that leave nothing to draw.
 */
#include <gtest/gtest.h>

#include "engine/render/TextureTrim.h"

using namespace cloudhop;

namespace {

// Where the left (top) edge of texel column (row) `u` lands on the screen in a copy.
float edge(int u, int srcPos, int srcLen, float destPos, float destLen, bool flip) {
    const float k = destLen / static_cast<float>(srcLen);
    // Mirroring reverses the order. In the repeat case, source 12 to 42 is drawn from 100 at 3
    // pixels per texel, so texel 12 starts at 100 + (42 - 13) * 3 = 187. Trimmed to 12 to 25, the
    // copy must start at 151, and 151 + (25 - 13) * 3 is 187 again.
    return flip ? destPos + static_cast<float>(srcPos + srcLen - (u + 1)) * k
                : destPos + static_cast<float>(u - srcPos) * k;
}

TEST(TextureTrimTest, EveryTexelLeftLandsWhereItDidMirroredOrNot) {
    struct Case {
        const char* what;
        PixelBox content, source;
        Rect dest;
        bool flipX, flipY;
        PixelBox trimmed;
    };
    const Case cases[] = {
        {"sky over hills", {0, 70, 512, 186}, {0, 0, 512, 256}, {0, 232, 1280, 640}, false, false, {0, 70, 512, 186}},
        {"mirrored across", {0, 70, 512, 186}, {0, 0, 512, 256}, {10.5f, 0, 1280, 640}, true, false, {0, 70, 512, 186}},
        {"upside down", {0, 70, 512, 186}, {0, 0, 512, 256}, {0, 3.25f, 1280, 640}, false, true, {0, 70, 512, 186}},
        {"a piece of a repeat", {5, 2, 20, 10}, {12, 0, 30, 16}, {100, 50, 90, 48}, true, true, {12, 2, 13, 10}},
        {"an odd scale", {3, 1, 4, 6}, {0, 0, 10, 8}, {7, 9, 33.3f, 21.1f}, true, false, {3, 1, 4, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Copies, since toContent changes both and the loops below need the untouched case to
        // compare with.
        PixelBox source = c.source;
        Rect dest = c.dest;
        ASSERT_TRUE(TextureTrim::toContent(c.content, source, dest, c.flipX, c.flipY));
        EXPECT_EQ(source, c.trimmed);
        for (int u = source.x; u < source.x + source.w; ++u) {
            EXPECT_NEAR(edge(u, source.x, source.w, dest.x, dest.w, c.flipX),
                        edge(u, c.source.x, c.source.w, c.dest.x, c.dest.w, c.flipX), 1e-3f);
        }
        for (int v = source.y; v < source.y + source.h; ++v) {
            EXPECT_NEAR(edge(v, source.y, source.h, dest.y, dest.h, c.flipY),
                        edge(v, c.source.y, c.source.h, c.dest.y, c.dest.h, c.flipY), 1e-3f);
        }
    }
}

TEST(TextureTrimTest, ACopyWhollyInsideIsLeftAloneAndOneWhollyOutsideIsNotDrawn) {
    PixelBox source{4, 4, 8, 8};
    Rect dest{1.5f, 2.5f, 16, 16};
    EXPECT_TRUE(TextureTrim::toContent({0, 0, 32, 32}, source, dest, true, false));
    EXPECT_EQ(source, (PixelBox{4, 4, 8, 8}));
    EXPECT_EQ(dest, (Rect{1.5f, 2.5f, 16, 16}));

    // The content starts at x 12, just where the source span 4 to 12 ends, so the overlap has no
    // width.
    EXPECT_FALSE(TextureTrim::toContent({12, 0, 8, 32}, source, dest, false, false));  // meets only at an edge
    EXPECT_FALSE(TextureTrim::toContent({0, 0, 0, 0}, source, dest, false, false));    // a wholly clear picture
}

}  // namespace
