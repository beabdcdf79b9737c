/*
 * Steps a small world and checks that a follower lands on its target's position plus an offset on
 * the enabled axes, keeping its own coordinate elsewhere. The parameterised cases set the target
 * by hand, while the last test leaves it unset and expects the main camera to be picked up.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "movement/FollowObject.h"
#include "movement/MovementWorld.h"

using namespace cloudhop;
using namespace cloudhop::test;

namespace {

struct FollowCase {
    const char* name;
    bool followX, followY;
    Vec3 expected;  // own start (1, 2, 3), target at (10, 20, 30), offset (0.5, -1)
};

class FollowObjectTest : public ::testing::TestWithParam<FollowCase> {
protected:
    MovementWorld w;
};

TEST_P(FollowObjectTest, FollowsTheTargetOnTheChosenAxes) {
    const FollowCase& k = GetParam();
    SceneObject& target = w.world.create("target");
    target.transform().setPosition(Vec3{10, 20, 30});
    SceneObject& o = w.world.create("follower");
    o.transform().setPosition(Vec3{1, 2, 3});
    auto& f = o.add<FollowObject>();
    f.target = &target;
    f.offset = {0.5f, -1};
    f.followX = k.followX;
    f.followY = k.followY;
    w.loop.step();
    EXPECT_EQ(o.transform().position(), k.expected);
}

// Both gives x = 10 + 0.5 = 10.5 and y = 20 - 1 = 19. The z of 3 holds in each case, as the
// target's 30 is not taken over.
INSTANTIATE_TEST_SUITE_P(Axes, FollowObjectTest,
                         ::testing::Values(FollowCase{"Both", true, true, {10.5f, 19, 3}},
                                           FollowCase{"OnlyX", true, false, {10.5f, 2, 3}},
                                           FollowCase{"OnlyY", false, true, {1, 19, 3}},
                                           FollowCase{"Neither", false, false, {1, 2, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FollowObjectDefaults, WithoutATargetItFollowsTheMainCamera) {
    MovementWorld w;
    SceneObject& cam = w.world.create("Main Camera");
    cam.setTag("MainCamera");
    cam.add<Camera>();
    SceneObject& o = w.world.create("clouds");
    auto& f = o.add<FollowObject>();
    f.followY = false;
    w.loop.step();
    // The target was filled in by the step above, so moving the camera now and stepping again
    // shows x following to 7 while y stays 0.
    EXPECT_EQ(f.target.get(), &cam);
    cam.transform().setPosition(Vec3{7, 8, -10});
    w.loop.step();
    EXPECT_EQ(o.transform().position(), Vec3(7, 0, 0));
}

}  // namespace
