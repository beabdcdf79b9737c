/*
 * Checks how the camera trails the player through a focus box, a look-ahead and a clamp to the
 * level bounds. The player's own behaviour is off, so a test sets its position and input by hand
 * and then steps the loop to let the camera react. The first step of a test places the focus box
 * around the player, so it has to come before the first move. Expected positions follow from an
 * orthographic half height of 5 and the aspect ratio of a 1920 by 1080 screen.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "flow/GameManager.h"
#include "movement/BlankScreen.h"
#include "movement/CameraFollow.h"
#include "movement/MovementWorld.h"
#include "movement/NoSingletons.h"
#include "movement/Player.h"

using namespace cloudhop;
using namespace cloudhop::test;

namespace {

// Half the view's width is its half height times the aspect ratio. The camera's centre must stay
// this far from the left and right bounds for the view to stay inside.
constexpr float kHalfWidth = 5.f * 1920.f / 1080.f;  // 8.888...
constexpr int kBoundsLayer = 5;

class CameraFollowTest : public ::testing::Test {
protected:
    CameraFollowTest() { w.world.services().render = &render; }

    Collider& bounds(Vec2 lo, Vec2 hi) {
        SceneObject& o = w.world.create("Bounds");
        o.setLayer(kBoundsLayer);
        // The collider is described by centre and size, so the corners are converted: (0, -10) and
        // (100, 20) give centre (50, 5) and size (100, 30).
        o.transform().setPosition((lo + hi) * 0.5f);
        auto& box = o.add<BoxCollider>();
        box.isTrigger = true;
        box.setSize(hi - lo);
        return box;
    }

    /// A player whose body the test moves by hand: its own behaviour is switched off.
    Player& player(Vec2 centre) {
        SceneObject& o = w.world.create("player");
        o.setLayer(kBodyLayer);
        o.transform().setPosition(centre);
        o.add<BoxCollider>().setSize({1, 1});
        o.add<Controller2D>();
        Player& p = o.add<Player>();
        p.setEnabled(false);
        return p;
    }
    // Writes the position directly, so no collision can shorten the move. The input is set apart
    // from the movement because the look-ahead depends on both, and a test may want the body to
    // move with no key held.
    static void moveTo(Player& p, Vec2 centre, float inputX) {
        p.transform().setPosition(centre);
        p.controller->playerInput = {inputX, 0};
    }

    /// The level camera, standing at `at`, with a 3 x 5 focus box and a 4-unit look-ahead.
    CameraFollow& camera(Vec2 at, Collider* limits) {
        SceneObject& o = w.world.create("Camera");
        o.setTag("MainCamera");
        // The depth of -10 is part of the expected positions: following the player must change x
        // and y and leave z alone.
        o.transform().setPosition(Vec3{at.x, at.y, -10});
        o.add<Camera>().orthographicSize = 5;
        auto& cf = o.add<CameraFollow>();
        cf.Bounds = limits;
        cf.verticalOffset = 1;
        cf.lookAheadDstX = 4;
        cf.lookSmoothTimeX = 0.5f;
        cf.verticalSmoothTime = 0.2f;
        cf.focusAreaSize = {3, 5};
        return cf;
    }
    static Vec3 at(const CameraFollow& c) { return c.transform().position(); }

    NoSingletons noSingletons;
    RenderSystem render{std::make_unique<BlankScreen>(Vec2{1920, 1080})};
    MovementWorld w;
};

TEST_F(CameraFollowTest, APlayerInsideTheFocusBoxLeavesTheCameraStill) {
    Player& p = player({50, 0.5f});
    // The box stands on the player's feet: centre (50, 2.5), aim 1 above it.
    CameraFollow& cam = camera({50, 3.5f}, &bounds({0, -10}, {100, 20}));
    w.loop.step();
    EXPECT_TRUE(cam.isFollowing());
    EXPECT_EQ(cam.focusArea.centre, Vec2(50, 2.5f));
    EXPECT_EQ(at(cam), Vec3(50, 3.5f, -10));

    // The focus box spans x from 48.5 to 51.5 and y from 0 to 5. The player's box now spans 50.4
    // to 51.4 and 2.5 to 3.5, still inside, so even with input held there is no push and no
    // look-ahead.
    moveTo(p, {50.9f, 3}, 1);
    w.loop.run(10);
    EXPECT_EQ(at(cam), Vec3(50, 3.5f, -10));
    EXPECT_EQ(cam.focusArea.velocity, Vec2(0, 0));
    EXPECT_EQ(cam.currentLookAheadX, 0);
    EXPECT_EQ(cam.targetLookAheadX, 0);
}

TEST_F(CameraFollowTest, RunningLooksAheadAndLettingGoFreezesTheTargetAQuarterOfTheWay) {
    Player& p = player({50, 0.5f});
    CameraFollow& cam = camera({50, 3.5f}, &bounds({0, -10}, {100, 20}));
    w.loop.step();

    float x = 50;
    // The player's right edge starts at 50.5 and the focus box ends at 51.5, so about the first
    // ten moves of 0.1 only cross the box. The later ones push it, which turns the look-ahead on.
    for (int f = 0; f < 20; ++f) {
        moveTo(p, {x += 0.1f, 0.5f}, 1);
        w.loop.step();
    }
    EXPECT_GT(cam.focusArea.velocity.x, 0);
    EXPECT_EQ(cam.lookAheadDirX, 1);
    EXPECT_EQ(cam.targetLookAheadX, 4);
    // Read before the next step, because the frozen target is worked out from the look-ahead
    // reached so far. If that is 2, the target becomes 2 + (4 - 2) * 0.25 = 2.5.
    const float before = cam.currentLookAheadX;
    ASSERT_GT(before, 0);
    ASSERT_LT(before, 4);

    moveTo(p, {x += 0.1f, 0.5f}, 0);
    w.loop.step();
    EXPECT_TRUE(cam.lookAheadStopped);
    const float frozen = before + (4 - before) * 0.25f;
    EXPECT_FLOAT_EQ(cam.targetLookAheadX, frozen);

    // The box is still being pushed here, but with no input. Taking a quarter of the remaining way
    // again on each frame would let the target creep on towards 4.
    for (int f = 0; f < 10; ++f) {
        moveTo(p, {x += 0.1f, 0.5f}, 0);
        w.loop.step();
    }
    EXPECT_FLOAT_EQ(cam.targetLookAheadX, frozen);  // not recomputed while stopped

    moveTo(p, {x += 0.1f, 0.5f}, 1);
    w.loop.step();
    EXPECT_FALSE(cam.lookAheadStopped);
    EXPECT_EQ(cam.targetLookAheadX, 4);
    // The camera looks ahead of the box centre, at the usual height.
    EXPECT_NEAR(at(cam).x, cam.focusArea.centre.x + cam.currentLookAheadX, 1e-4f);
}

TEST_F(CameraFollowTest, TheViewStaysInsideTheBoundsOnAFullHdScreen) {
    Player& p = player({50, 0.5f});
    CameraFollow& cam = camera({50, 3.5f}, &bounds({0, -10}, {100, 20}));
    w.loop.step();

    // The player's left edge at 1.5 drags the box centre to 3, which is less than half a view from
    // the left bound, so the clamp decides x.
    moveTo(p, {2, 0.5f}, -1);
    w.loop.step();
    EXPECT_NEAR(at(cam).x, kHalfWidth, 1e-4f);

    moveTo(p, {99, 0.5f}, 1);
    w.loop.step();
    EXPECT_NEAR(at(cam).x, 100 - kHalfWidth, 1e-4f);

    moveTo(p, {99, 40}, 0);
    // Height is smoothed over time, so the camera needs many frames to climb to its limit, the top
    // bound of 20 less the half height of 5.
    w.loop.run(120);
    EXPECT_NEAR(at(cam).y, 20 - 5, 1e-4f);
    EXPECT_EQ(at(cam).z, -10);
}

TEST_F(CameraFollowTest, InALevelNarrowerThanTheViewTheLowerClampWinsOnlyBelowIt) {
    Player& p = player({5, 0.5f});
    // The level is 10 wide and the view about 17.8, so the limits cross: the lower one is 8.889
    // and the upper one 1.111. The result then depends on the order of the two comparisons, lower
    // first.
    CameraFollow& cam = camera({5, 3.5f}, &bounds({0, -10}, {10, 20}));
    w.loop.step();
    // Focus 5 is below the lower bound 8.888: the lower bound.
    EXPECT_NEAR(at(cam).x, kHalfWidth, 1e-4f);

    moveTo(p, {12, 0.5f}, 1);
    w.loop.step();
    // Above the lower bound: the (smaller) upper bound.
    EXPECT_NEAR(at(cam).x, 10 - kHalfWidth, 1e-4f);
}

TEST_F(CameraFollowTest, MovingTheLeftBoundForwardStopsTheViewThere) {
    Player& p = player({50, 0.5f});
    CameraFollow& cam = camera({50, 3.5f}, &bounds({0, -10}, {100, 20}));
    w.loop.step();
    // The camera must read its bound on each frame for this change to count. The view's left edge
    // then stops at 45, with its centre at 53.889.
    cam._min.x = 45;
    moveTo(p, {30, 0.5f}, -1);
    w.loop.step();
    EXPECT_NEAR(at(cam).x, 45 + kHalfWidth, 1e-4f);
}

TEST_F(CameraFollowTest, WithoutBoundsTheCameraWaitsForTheLevelManager) {
    Player& p = player({50, 0.5f});
    CameraFollow& cam = camera({50, 3.5f}, nullptr);
    w.loop.step();
    EXPECT_TRUE(Log::instance().contains("Add the Bounds object (BoxCollider2D) to limit the camera"));
    EXPECT_FALSE(cam.isFollowing());
    moveTo(p, {60, 0.5f}, 1);
    w.loop.run(5);
    EXPECT_EQ(at(cam), Vec3(50, 3.5f, -10));

    // Set on a respawn: the empty bounds then pin the view around the origin.
    cam.setIsFollowing(true);
    w.loop.step();
    // With both bounds at 0 the limits are 8.889 and -8.889. The focus is near 60, not below the
    // lower limit, so the upper one applies.
    EXPECT_NEAR(at(cam).x, -kHalfWidth, 1e-4f);
}

TEST_F(CameraFollowTest, AStoppedCameraStaysWhereItWas) {
    Player& p = player({50, 0.5f});
    CameraFollow& cam = camera({50, 3.5f}, &bounds({0, -10}, {100, 20}));
    w.loop.step();
    cam.setIsFollowing(false);
    // A following camera would react to this move, since it leaves the focus box both sideways and
    // upwards.
    moveTo(p, {70, 8}, 1);
    w.loop.run(5);
    EXPECT_EQ(at(cam), Vec3(50, 3.5f, -10));
}

TEST_F(CameraFollowTest, WithoutAPlayerTheCameraDoesNotMove) {
    CameraFollow& cam = camera({50, 3.5f}, &bounds({0, -10}, {100, 20}));
    w.loop.run(5);
    EXPECT_FALSE(cam.player);
    EXPECT_EQ(at(cam), Vec3(50, 3.5f, -10));
}

}  // namespace
