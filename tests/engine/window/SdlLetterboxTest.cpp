/*
 * Checks the mapping between a logical screen and an output of another shape. fit() takes the
 * smaller of the width and height scales and centres the picture; points then convert both ways,
 * or from 0..1 output positions as fingers give them. The last test covers logicalFor(), which
 * derives the logical width from the output's shape.
 */
#include <gtest/gtest.h>

#include "engine/render/SdlLetterbox.h"

using namespace cloudhop;

namespace {

// An output size with the results expected for a 1280 × 720 screen. For 640 × 480 the scales are
// 0.5 and 0.67; the smaller gives a 640 × 360 picture and bars of (480 - 360) / 2 = 60 px.
struct FitCase {
    int w, h;
    float scale;
    Rect viewport;
};

class SdlLetterboxFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(SdlLetterboxFit, CentresThePictureWithBarsOnTheShortSides) {
    const FitCase c = GetParam();
    const SdlLetterbox b = SdlLetterbox::fit(c.w, c.h, 1280, 720);
    EXPECT_FLOAT_EQ(b.scale(), c.scale);
    EXPECT_EQ(b.viewport(), c.viewport);
    // The picture's corners land on the viewport's corners.
    EXPECT_EQ(b.toOutput({0, 0}), (Vec2{c.viewport.x, c.viewport.y}));
    const Vec2 far = b.toOutput({1280, 720});
    EXPECT_NEAR(far.x, c.viewport.x + c.viewport.w, 1.0f);
    EXPECT_NEAR(far.y, c.viewport.y + c.viewport.h, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SdlLetterboxFit,
                         ::testing::Values(FitCase{1280, 720, 1.0f, {0, 0, 1280, 720}},
                                           FitCase{1920, 1080, 1.5f, {0, 0, 1920, 1080}},
                                           FitCase{1024, 768, 0.8f, {0, 96, 1024, 576}},   // 4:3: bars above and below
                                           FitCase{2560, 720, 1.0f, {640, 0, 1280, 720}},  // ultra-wide: side bars
                                           FitCase{640, 480, 0.5f, {0, 60, 640, 360}}));

TEST(SdlLetterbox, TouchesOnTheBarsMapOutsideTheScreen) {
    // 4:3: 96 px bars above and below a 1024 × 576 picture.
    const SdlLetterbox b = SdlLetterbox::fit(1024, 768, 1280, 720);
    const Vec2 top = b.normalizedToLogical({0.5f, 0.02f});
    EXPECT_LT(top.y, 0);
    EXPECT_NEAR(top.x, 640, 0.01f);
    const Vec2 bottom = b.normalizedToLogical({0.5f, 0.99f});
    EXPECT_GT(bottom.y, 720);
    // The picture's own edge is exactly 0.
    EXPECT_NEAR(b.normalizedToLogical({0, 96.0f / 768.0f}).y, 0, 1e-3f);

    const SdlLetterbox wide = SdlLetterbox::fit(2560, 720, 1280, 720);
    // 0.1 of 2560 is 256 px, left of the picture's start at 640, so x is -384; 0.9 gives 2304 -
    // 640 = 1664.
    EXPECT_LT(wide.normalizedToLogical({0.1f, 0.5f}).x, 0);
    EXPECT_GT(wide.normalizedToLogical({0.9f, 0.5f}).x, 1280);
    EXPECT_NEAR(wide.normalizedToLogical({0.5f, 0.5f}).x, 640, 1e-3f);
}

TEST(SdlLetterbox, LogicalAndOutputPixelsRoundTrip) {
    const SdlLetterbox b = SdlLetterbox::fit(1366, 768, 1280, 720);
    // The last point lies off the screen: neither direction may clamp.
    for (Vec2 p : {Vec2{0, 0}, Vec2{100.5f, 33}, Vec2{1279, 719}, Vec2{-20, 800}}) {
        const Vec2 back = b.toLogical(b.toOutput(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
}

TEST(SdlLetterbox, AnEmptyOutputDoesNotDivideByZero) {
    const SdlLetterbox b = SdlLetterbox::fit(0, 0, 1280, 720);
    // A plain scale of 0 / 1280 would make the way back 0 / 0, which is NaN.
    const Vec2 p = b.normalizedToLogical({0.5f, 0.5f});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

}  // namespace

TEST(SdlLetterbox, TheLogicalWidthFollowsTheScreenShapeWithinLimits) {
    struct Case {
        int w, h;
        float expectedWidth;
    };
    const Case cases[] = {
        {1920, 1080, 1280},  // 16:9
        {1024, 768, 960},    // 4:3: narrower picture, no bars
        {2400, 1080, 1600},  // 20:9 phone
        {3440, 1080, 1680},  // wider than 21:9: capped, bars at the sides
        {1080, 1920, 960},   // portrait: the 4:3 floor, bars above and below
    };
    // The height stays 720 and the width is 720 × w / h, kept within 960 and 1680. 2400 × 1080
    // gives 1600; 3440 × 1080 would give 2293 and is cut to 1680.
    for (const auto& c : cases) {
        Vec2 l = SdlLetterbox::logicalFor(c.w, c.h, {1280, 720});
        EXPECT_EQ(l, Vec2(c.expectedWidth, 720)) << c.w << "x" << c.h;
    }
    // An empty output has no shape to follow, so the size passed in comes back.
    EXPECT_EQ(SdlLetterbox::logicalFor(0, 0, {1280, 720}), Vec2(1280, 720));
}
