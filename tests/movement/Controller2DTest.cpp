/*
 * Drives Controller2D by calling Move directly and compares the distance asked for with the
 * distance covered and the flags left in `collisions`. A body must be started by one loop step,
 * through begin(), before its first Move, since the ray spacing is worked out then. Move itself
 * does not advance time, so timed behaviour needs extra loop steps. The cases cover walls, floors
 * and ceilings, slopes up and down, one-way platforms, ledges and a body with collisions switched
 * off.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "movement/MovementWorld.h"

using namespace cloudhop;
using namespace cloudhop::test;

namespace {

constexpr float kTol = 1e-4f;

class Controller2DTest : public ::testing::Test {
protected:
    /// Runs one move and returns how far the body actually went.
    Vec3 move(Controller2D& c, Vec3 amount, Vec2 input = {0, 0}) {
        // The difference in position is what the body was allowed to do, so comparing it with
        // `amount` shows whether something cut the move short.
        const Vec3 before = c.transform().position();
        c.Move(amount, input);
        return c.transform().position() - before;
    }
    /// Lets every component start (ray spacing) without moving anything.
    void begin() { w.loop.step(); }

    MovementWorld w;
};

// One wall beside a resting body. `reported` says whether a zero move should raise the flag on the
// wall's side.
struct WallCase {
    const char* name;
    float gap;     // from the body's box to the wall
    int wallSide;  // +1 wall on the right, -1 on the left
    int faceDir;
    bool reported;
};

class StandingWallTest : public Controller2DTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(StandingWallTest, StandingStillSensesOnlyANearWallInFront) {
    const WallCase& k = GetParam();
    // Body box spans x in [-0.5, 0.5]; the wall's near face is `gap` beyond it.
    const float face = k.wallSide * (0.5f + k.gap);
    // The wall is 1 wide, so its centre lies half a unit behind the near face: a gap of 0.05 on
    // the right puts the face at 0.55 and the centre at 1.05.
    w.solid({face + k.wallSide * 0.5f, 0.5f}, {1, 3});
    Controller2D& c = w.body({0, 0.5f});
    begin();
    // A zero move has no direction of its own, so the side to sense is taken from faceDir.
    c.collisions.faceDir = k.faceDir;

    const Vec3 moved = move(c, {0, 0, 0});

    EXPECT_EQ(c.collisions.right, k.reported && k.wallSide == 1);
    EXPECT_EQ(c.collisions.left, k.reported && k.wallSide == -1);
    if (k.reported) {
        // Carried flush against the wall.
        const Bounds b = MovementWorld::box(c);
        EXPECT_NEAR(k.wallSide == 1 ? b.max().x : b.min().x, face, kTol);
    } else {
        EXPECT_EQ(moved, Vec3(0, 0, 0));
    }
}

// The sensing distance ends between gaps of 0.059 and 0.07. The two cases with the back to the
// wall use gaps that would be noticed from the front, so facing alone makes the difference.
INSTANTIATE_TEST_SUITE_P(Cases, StandingWallTest,
                         ::testing::Values(WallCase{"RightNear", 0.05f, 1, 1, true},
                                           WallCase{"RightJustInside", 0.059f, 1, 1, true},
                                           WallCase{"RightTooFar", 0.07f, 1, 1, false},
                                           WallCase{"LeftNear", 0.05f, -1, -1, true},
                                           WallCase{"BackToRightWall", 0.05f, 1, -1, false},
                                           WallCase{"BackToLeftWall", 0.02f, -1, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Controller2DTest, SolidSurfacesStopTheBodyFlushAndSetTheirFlags) {
    w.solid({0, -0.5f}, {40, 1});  // floor, top at y = 0
    w.solid({0, 6.5f}, {40, 1});   // ceiling, bottom at y = 6
    w.solid({3.5f, 3}, {1, 10});   // wall, left face at x = 3
    Controller2D& c = w.body({0, 2.5f});
    begin();

    // The feet start at y = 2, so a fall of 5 is cut to 2.
    Vec3 moved = move(c, {0, -5, 0});
    EXPECT_NEAR(moved.y, -2, kTol);
    EXPECT_TRUE(c.collisions.below);
    EXPECT_FALSE(c.collisions.above);

    // From the floor the top of the body is at 1, so 5 of the 10 units are covered before the
    // ceiling at 6.
    moved = move(c, {0, 10, 0});
    EXPECT_NEAR(MovementWorld::box(c).max().y, 6, kTol);
    EXPECT_TRUE(c.collisions.above);
    EXPECT_FALSE(c.collisions.below);

    moved = move(c, {5, 0, 0});
    EXPECT_NEAR(MovementWorld::box(c).max().x, 3, kTol);
    EXPECT_TRUE(c.collisions.right);
    EXPECT_EQ(c.collisions.faceDir, 1);
    // The old amount keeps the full 5 that was asked for, not the 2.5 the wall allowed.
    EXPECT_EQ(c.collisions.moveAmountOld, Vec3(5, 0, 0));

    // A free move clears the flags of the last one.
    move(c, {-1, 0, 0});
    EXPECT_FALSE(c.collisions.right);
    EXPECT_FALSE(c.collisions.above);
    EXPECT_EQ(c.collisions.faceDir, -1);
}

TEST_F(Controller2DTest, RayCountsBelowTwoAreRaisedAndTheSpacingSpansTheInsetBox) {
    SceneObject& o = w.world.create("body");
    // The object stays inactive while the counts are set, so the controller starts with 1 and 1
    // and has to correct them. One ray would leave no gap to divide the side by.
    o.setActive(false);
    o.add<BoxCollider>().setSize({1, 2});
    auto& c = o.add<Controller2D>();
    c.horizontalRayCount = 1;
    c.verticalRayCount = 1;
    o.setActive(true);
    begin();
    EXPECT_EQ(c.horizontalRayCount, 2);
    EXPECT_EQ(c.verticalRayCount, 2);
    // The rays start 0.015 inside each edge. With two rays there is a single gap, so it covers the
    // whole inset side: 1.97 of the height 2 and 0.97 of the width 1.
    EXPECT_NEAR(c.horizontalRaySpacing, 2 - 0.03f, 1e-6f);
    EXPECT_NEAR(c.verticalRaySpacing, 1 - 0.03f, 1e-6f);

    c.UpdateRaycastOrigins();
    EXPECT_NEAR(c.raycastOrigins.bottomLeft.x, -0.485f, 1e-6f);
    EXPECT_NEAR(c.raycastOrigins.topRight.y, 0.985f, 1e-6f);
}

// `footX` and `run` default to a ramp that starts at x = 1 and is 1 long. A case overrides them
// when the rounding of the ramp's coordinates matters.
struct SlopeCase {
    const char* name;
    float degrees;
    bool climbed;
    float footX = 1;
    float run = 1;
};

class SlopeLimitTest : public Controller2DTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(SlopeLimitTest, SlopesUpToMaxClimbAngleAreWalkedUpSteeperOnesAreWalls) {
    const SlopeCase& k = GetParam();
    w.solid({k.footX, -0.5f}, {40, 1});
    w.ramp({k.footX, 0}, k.degrees, k.run);
    // The box's right edge starts 0.05 short of the ramp's foot, so the first move of 0.1 already
    // meets the slope.
    Controller2D& c = w.body({k.footX - 0.55f, 0.5f});
    begin();

    bool climbing = false;
    for (int i = 0; i < 10; ++i) {
        move(c, {0.1f, -0.05f, 0});
        // The flag describes the latest move alone, so it is gathered over the whole walk. A steep
        // ramp must not raise it even once.
        climbing = climbing || c.collisions.climbingSlope;
    }
    const Bounds b = MovementWorld::box(c);
    if (k.climbed) {
        EXPECT_TRUE(climbing);
        EXPECT_NEAR(c.collisions.slopeAngle, k.degrees, 0.01f);
        EXPECT_GT(b.min().y, 0.3f);
    } else {
        EXPECT_FALSE(climbing);
        EXPECT_TRUE(c.collisions.right);
        EXPECT_TRUE(c.collisions.below);
        EXPECT_NEAR(b.min().y, 0, kTol);
        // A refused slope acts as a wall at its foot, so the front edge may not get further than
        // that.
        EXPECT_LT(b.max().x, k.footX + 0.01f);
    }
}

// The cases at 80.00004 and 80.1 degrees fence in the limit from both sides: it must allow for
// float error, yet by less than a tenth of a degree.
INSTANTIATE_TEST_SUITE_P(Cases, SlopeLimitTest,
                         ::testing::Values(SlopeCase{"Gentle30", 30, true}, SlopeCase{"Exactly80", 80, true},
                                           // Its float normal measures 80.00004 degrees: still climbed.
                                           SlopeCase{"Exactly80Measured", 80, true, 100.5f, 0.7f},
                                           SlopeCase{"Steeper80_1", 80.1f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Controller2DTest, ClimbingOntoAFlatTopIsNotADescent) {
    w.solid({0, -0.5f}, {40, 1});
    const float rise = std::tan(30 * kDeg2Rad) * 2;
    // The slope runs from x = 1 to 3 and the flat top follows it, 2 * tan(30) = 1.155 above the
    // floor.
    w.ramp({1, 0}, 30, 2, 6);
    Controller2D& c = w.body({0.4f, 0.5f});
    begin();

    for (int i = 0; i < 60; ++i) {
        move(c, {0.1f, -0.05f, 0});
        // Asserted after each move, because the flag would be lost on the next one. The crest is
        // the delicate spot: the front is over flat ground while the slope is still under the
        // rear.
        ASSERT_FALSE(c.collisions.descendingSlope) << "move " << i;
    }
    EXPECT_GT(MovementWorld::box(c).min().x, 3.1f);  // past the crest, on the flat top
    EXPECT_NEAR(MovementWorld::box(c).min().y, rise, 1e-3f);
    EXPECT_TRUE(c.collisions.below);
    EXPECT_EQ(c.collisions.slopeAngle, 0);
}

TEST_F(Controller2DTest, WalkingDownASlopeKeepsContact) {
    w.solid({0, -0.5f}, {40, 1});
    const float rise = std::tan(30 * kDeg2Rad) * 4;
    w.ramp({1, 0}, 30, 4, 4);  // slope from x = 1 to 5, flat top beyond
    // The body starts just above the flat top, beyond the crest at x = 5, and the short move down
    // afterwards gives it contact before the walk begins.
    Controller2D& c = w.body({6, rise + 0.5f + 0.01f});
    begin();
    move(c, {0, -0.1f, 0});
    ASSERT_TRUE(c.collisions.below);

    int descending = 0;
    for (int i = 0; i < 30; ++i) {
        // Going 0.1 sideways on a 30 degree slope drops the surface by 0.058, more than the 0.05
        // asked for here. Plain falling would therefore open a gap, and contact holds because the
        // controller follows the slope.
        move(c, {-0.1f, -0.05f, 0});
        ASSERT_TRUE(c.collisions.below) << "move " << i;
        if (c.collisions.descendingSlope) {
            ++descending;
            EXPECT_NEAR(c.collisions.slopeAngle, 30, 0.01f);
            // The trailing (right) corner rides the slope's surface.
            const Bounds b = MovementWorld::box(c);
            // The ray at the rear corner starts one skin width inside the box, so the height is
            // taken there. For a right edge at 4.015 that is x = 4, 3 units past the foot, and a
            // height of 1.732.
            const float surface = (b.max().x - RaycastController::skinWidth - 1) * std::tan(30 * kDeg2Rad);
            EXPECT_NEAR(b.min().y, surface, 2e-3f) << "move " << i;
        }
    }
    // The rear corner needs about 15 of the 30 moves to reach the crest. This makes sure that the
    // checks inside the branch really ran.
    EXPECT_GT(descending, 10);
}

TEST_F(Controller2DTest, OneWayPlatformsPassUpwardAndHoldFromAbove) {
    w.solid({0, 2}, {6, 0.2f}, "Through");  // top at 2.1
    Controller2D& c = w.body({0, 1.3f});    // top at 1.8, right under it
    begin();

    // The feet rise from 0.8 to 2.3 and clear the top at 2.1, so the fall that follows starts
    // above the platform.
    Vec3 moved = move(c, {0, 1.5f, 0});
    EXPECT_NEAR(moved.y, 1.5f, kTol);
    EXPECT_FALSE(c.collisions.above);

    moved = move(c, {0, -2, 0});
    EXPECT_NEAR(MovementWorld::box(c).min().y, 2.1f, kTol);
    EXPECT_TRUE(c.collisions.below);

    // Its side is a wall like any other: the sideways rays do not look at tags.
    Controller2D& side = w.body({-3.6f, 2}, {1, 0.5f});
    // The second body was created after the first begin(), so it needs a step of its own before it
    // can move.
    begin();
    move(side, {1, 0, 0});
    EXPECT_TRUE(side.collisions.right);
    EXPECT_NEAR(MovementWorld::box(side).max().x, -3, kTol);
}

TEST_F(Controller2DTest, DroppingThroughIgnoresOneWayPlatformsForHalfASecond) {
    w.solid({0, 2}, {6, 0.2f}, "Through");   // top at 2.1
    w.solid({0, 0}, {6, 0.2f}, "Through");   // top at 0.1
    w.solid({0, -3}, {6, 0.2f}, "Through");  // top at -2.9
    Controller2D& c = w.body({0, 2.7f});
    begin();
    move(c, {0, -1, 0});
    ASSERT_TRUE(c.collisions.below);

    // Pressing down on a one-way platform drops the body through it.
    Vec3 moved = move(c, {0, -0.05f, 0}, {0, -1});
    EXPECT_NEAR(moved.y, -0.05f, kTol);
    EXPECT_FALSE(c.collisions.below);
    EXPECT_TRUE(c.collisions.fallingThroughPlatform);

    // The next one-way platform is ignored too, with no input held.
    w.loop.step();
    // The feet go from 2.05 to -0.45, right through the middle platform, whose top is at 0.1.
    moved = move(c, {0, -2.5f, 0});
    EXPECT_NEAR(moved.y, -2.5f, kTol);
    EXPECT_FALSE(c.collisions.below);

    // The window closes half a second after the drop began (± a frame).
    w.loop.run(28);
    EXPECT_TRUE(c.collisions.fallingThroughPlatform);
    w.loop.run(3);
    EXPECT_FALSE(c.collisions.fallingThroughPlatform);
    move(c, {0, -5, 0});
    EXPECT_TRUE(c.collisions.below);
    EXPECT_NEAR(MovementWorld::box(c).min().y, -2.9f, kTol);
}

TEST_F(Controller2DTest, WithoutHandlePhysicTheBodyPassesThroughEverything) {
    w.solid({0, -0.5f}, {40, 1});              // floor, top at 0
    w.solid({-2, 2}, {1, 6});                  // wall across the path
    w.solid({0, 1.5f}, {8, 0.2f}, "Through");  // top at 1.6
    Controller2D& c = w.body({0, 3.2f});       // bottom at 2.7
    begin();
    c.HandlePhysic = false;

    // The path crosses the platform and the wall and ends inside the floor. No collision flag may
    // be raised, but the facing must still follow the sideways move.
    const Vec3 moved = move(c, {-4, -3, 0});
    EXPECT_NEAR(moved.x, -4, kTol);
    EXPECT_NEAR(moved.y, -3, kTol);
    EXPECT_FALSE(c.collisions.below || c.collisions.left || c.collisions.right || c.collisions.above);
    EXPECT_EQ(c.collisions.faceDir, -1);
    // The ground-ahead probe ran from where the move began: 1.1 above the one-way platform.
    EXPECT_FALSE(c.collisions.groundAhead);

    // At x = 5 the body is past the platform's end at 4, with its feet 0.2 above the floor. The
    // probe reaches that far down but not the 1.1 of the move before.
    c.transform().setPosition(Vec3{5, 0.7f, 0});
    move(c, {3, 0, 0});
    EXPECT_TRUE(c.collisions.groundAhead);
    EXPECT_EQ(c.collisions.faceDir, 1);
}

// `x` is the body's centre. At -0.3 its box spans -0.8 to 0.2, so the right corner hangs over the
// edge while the left one has floor below it.
struct LedgeCase {
    const char* name;
    float x;
    int faceDir;
    bool groundAhead;
};

class GroundAheadTest : public Controller2DTest, public ::testing::WithParamInterface<LedgeCase> {};

TEST_P(GroundAheadTest, TheProbeLooksUnderTheFrontCorner) {
    const LedgeCase& k = GetParam();
    w.solid({-10, -0.5f}, {20, 1});  // floor ends at x = 0
    Controller2D& c = w.body({k.x, 0.5f});
    begin();
    c.collisions.faceDir = k.faceDir;
    // The move has no sideways part, so it keeps the facing set above, which picks the corner to
    // probe.
    move(c, {0, -0.01f, 0});
    EXPECT_EQ(c.collisions.groundAhead, k.groundAhead);
}

INSTANTIATE_TEST_SUITE_P(Cases, GroundAheadTest,
                         ::testing::Values(LedgeCase{"FacingTheLedge", -0.3f, 1, false},
                                           LedgeCase{"BackToTheLedge", -0.3f, -1, true},
                                           LedgeCase{"Inland", -2, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
