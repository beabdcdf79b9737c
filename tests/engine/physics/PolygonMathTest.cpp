#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/physics/PolygonMath.h"

using namespace cloudhop;

namespace {

// A star whose points alternate between two radii: every other corner turns right, so the
// outline has to be cut into ears rather than fanned.
std::vector<Vec2> star(int points, float inner, float outer) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points; ++i) {
        const double a = 6.283185307179586 * i / points;
        const float r = i % 2 ? inner : outer;
        pts.push_back({r * float(std::cos(a)), r * float(std::sin(a))});
    }
    return pts;
}

// The pieces cover the outline exactly: each is a convex counter-clockwise piece Box2D takes,
// their areas add up to the outline's, and a point inside the outline lies in some piece while a
// point outside lies in none.
void expectExactCover(const std::vector<Vec2>& outline, const std::vector<std::vector<Vec2>>& pieces) {
    double area = 0;
    for (const auto& p : pieces) {
        ASSERT_GE(p.size(), 3u);
        ASSERT_LE(p.size(), size_t(PolygonMath::kMaxPoints));
        ASSERT_TRUE(PolygonMath::isConvex(p));
        area += PolygonMath::doubleArea(p);
    }
    EXPECT_NEAR(area, std::fabs(PolygonMath::doubleArea(outline)), 1e-3 * std::fabs(PolygonMath::doubleArea(outline)));
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> coord(-110, 110);
    int inside = 0;
    for (int i = 0; i < 2000; ++i) {
        const Vec2 p{coord(rng), coord(rng)};
        int covering = 0;
        for (const auto& piece : pieces) { covering += PolygonMath::contains(piece, p) ? 1 : 0; }
        if (PolygonMath::contains(outline, p)) {
            ++inside;
            EXPECT_GE(covering, 1) << p.x << ", " << p.y;
        } else {
            EXPECT_EQ(covering, 0) << p.x << ", " << p.y;
        }
    }
    EXPECT_GT(inside, 50);  // the samples did reach inside
}

}  // namespace

TEST(PolygonMath, AnOutlineOfThousandsOfPointsSplitsIntoAnExactCover) {
    for (const bool clockwise : {false, true}) {
        std::vector<Vec2> outline = star(4000, 50, 100);
        if (clockwise) { std::reverse(outline.begin(), outline.end()); }
        std::vector<std::vector<Vec2>> pieces;
        std::string problem;
        ASSERT_TRUE(PolygonMath::split(outline, 0.01f, pieces, problem)) << problem;
        EXPECT_TRUE(problem.empty());
        // Neighbouring ears are joined back into larger convex pieces.
        EXPECT_LT(pieces.size(), 3000u);
        expectExactCover(outline, pieces);
    }
}

TEST(PolygonMath, AConcaveCombWithRepeatedAndInLinePointsSplitsIntoAnExactCover) {
    // A comb: teeth of different widths along a bar, with points repeated and in line.
    std::vector<Vec2> comb{{0, 0}, {100, 0}, {100, 10}};
    for (int x = 95; x >= 5; x -= 10) {
        comb.push_back({float(x), 10});
        comb.push_back({float(x), 60 + float(x % 3)});
        comb.push_back({float(x - 3), 60});
        comb.push_back({float(x - 3), 10});
        comb.push_back({float(x - 3), 10});
    }
    comb.push_back({0, 10});
    comb.push_back({0, 5});
    std::vector<std::vector<Vec2>> pieces;
    std::string problem;
    ASSERT_TRUE(PolygonMath::split(comb, 0.01f, pieces, problem)) << problem;
    expectExactCover(comb, pieces);
}

TEST(PolygonMath, OutlinesPastThePointBudgetAreRefused) {
    std::vector<std::vector<Vec2>> pieces;
    std::string problem;
    EXPECT_TRUE(PolygonMath::split(star(PolygonMath::kMaxOutlinePoints, 50, 100), 0.01f, pieces, problem));
    EXPECT_FALSE(PolygonMath::split(star(PolygonMath::kMaxOutlinePoints + 2, 50, 100), 0.01f, pieces, problem));
    EXPECT_TRUE(pieces.empty());
    EXPECT_EQ(problem, "has 4098 points, more than the 4096 an outline may have");
}

TEST(PolygonMath, CrossingsAreFoundAmongThousandsOfEdges) {
    std::vector<Vec2> outline = star(4000, 50, 100);
    EXPECT_FALSE(PolygonMath::crossesItself(outline));
    std::swap(outline[1000], outline[3000]);  // two far spikes traded: their edges cross the middle
    EXPECT_TRUE(PolygonMath::crossesItself(outline));
    outline = star(4000, 50, 100);
    outline[2001] = outline[1999];  // one inner point repeated further on: the outline touches itself
    outline[2000] = {outline[1999].x * 2, outline[1999].y * 2};
    EXPECT_TRUE(PolygonMath::crossesItself(outline));
}
