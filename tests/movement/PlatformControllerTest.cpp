#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "movement/MovementWorld.h"
#include "movement/PlatformController.h"
#include "movement/SimplePathedMoving.h"

using namespace cloudhop;
using namespace cloudhop::test;

namespace {

constexpr float kTol = 1e-4f;

/// A body that falls under gravity through its own Controller2D, like a resting monster.
struct FallingBody : Component {
    float vy = 0;
    void lateUpdate() override {
        auto* c = get<Controller2D>();
        vy -= 20 * world().time().deltaTime;
        c->Move(Vec3{0, vy * world().time().deltaTime, 0}, false);
        if (c->collisions.below || c->collisions.above) { vy = 0; }
    }
};
CLOUDHOP_COMPONENT(FallingBody)

enum class MoverKind { Platform, Pathed };

/// Where and how a test platform or path mover travels.
struct MoverRoute {
    std::vector<Vec3> waypoints;
    float speed = 2;
    bool cyclic = false;
    float waitTime = 0;
    float easeAmount = 0;
};

class PathTest : public ::testing::Test {
protected:
    /// A 3 x 0.5 platform (or a plain path mover) at `at`, following `path`.
    SceneObject& mover(MoverKind kind, const MoverRoute& path, Vec2 at = {0, 0}) {
        SceneObject& o = w.world.create(kind == MoverKind::Platform ? "platform" : "mover");
        o.setLayer(kGroundLayer);
        o.transform().setPosition(at);
        WaypointPath* p = nullptr;
        if (kind == MoverKind::Platform) {
            o.add<BoxCollider>().setSize({3, 0.5f});
            auto& pc = o.add<PlatformController>();
            pc.passengerMask = LayerMask::of(kBodyLayer);
            p = &pc;
        } else {
            p = &o.add<SimplePathedMoving>();
        }
        p->localWaypoints = path.waypoints;
        p->speed = path.speed;
        p->cyclic = path.cyclic;
        p->waitTime = path.waitTime;
        p->easeAmount = path.easeAmount;
        return o;
    }
    static Vec3 at(SceneObject& o) { return o.transform().position(); }
    static int currentWaypoint(SceneObject& o) {
        const Component& c = *o.components().back();
        return static_cast<int>(c.typeInfo().field("currentWaypoint")->get(c).asInt());
    }

    MovementWorld w;
};

struct EaseCase {
    float x, ease, expected;
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, EaseProgressFollowsThePowerCurve) {
    const EaseCase& k = GetParam();
    EXPECT_NEAR(WaypointPath::EaseProgress(k.x, k.ease), k.expected, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Curve, EaseTest,
                         ::testing::Values(EaseCase{0, 0, 0}, EaseCase{0.25f, 0, 0.25f}, EaseCase{1, 0, 1},
                                           EaseCase{0, 1, 0}, EaseCase{0.25f, 1, 0.1f}, EaseCase{0.5f, 1, 0.5f},
                                           EaseCase{1, 1, 1}, EaseCase{0.25f, 2, 1.f / 28}));

class PathKindTest : public PathTest, public ::testing::WithParamInterface<MoverKind> {};

TEST_P(PathKindTest, LinearAndEasedTravel) {
    SceneObject& linear = mover(GetParam(), {{{0, 0, 0}, {4, 0, 0}}, 2}, {10, 0});
    SceneObject& eased = mover(GetParam(), {{{0, 0, 0}, {4, 0, 0}}, 2, false, 0, 1}, {10, 5});
    w.loop.run(30);  // a quarter of the 2 s segment
    EXPECT_NEAR(at(linear).x, 11, kTol);
    EXPECT_NEAR(at(eased).x, 10 + 4 * 0.1f, kTol);
    w.loop.run(30);  // halfway: both at the middle
    EXPECT_NEAR(at(linear).x, 12, kTol);
    EXPECT_NEAR(at(eased).x, 12, kTol);
    EXPECT_NEAR(at(eased).y, 5, kTol);
}

TEST_P(PathKindTest, BackAndForthWaitsAtBothEnds) {
    // 1 s per leg, half a second of rest at every waypoint.
    SceneObject& o = mover(GetParam(), {{{0, 0, 0}, {4, 0, 0}}, 4, false, 0.5f});
    std::vector<float> xs;
    for (int f = 0; f < 240; ++f) {
        w.loop.step();
        xs.push_back(at(o).x);
    }
    auto xAt = [&](int frame) { return xs[static_cast<size_t>(frame - 1)]; };
    EXPECT_NEAR(xAt(30), 2, kTol);
    EXPECT_NEAR(xAt(62), 4, kTol);
    EXPECT_NEAR(xAt(88), 4, kTol);  // resting at the far end
    EXPECT_LT(xAt(100), 4 - 0.5f);  // on the way back
    EXPECT_NEAR(xAt(152), 0, kTol);
    EXPECT_NEAR(xAt(178), 0, kTol);  // resting at the start
    EXPECT_GT(xAt(200), 0.5f);       // and out again
}

TEST_P(PathKindTest, WithoutAWaitItTurnsBackAtOnce) {
    SceneObject& o = mover(GetParam(), {{{0, 0, 0}, {4, 0, 0}}, 4});
    w.loop.run(60);
    const float end = at(o).x;
    EXPECT_NEAR(end, 4, 0.07f);
    w.loop.run(3);
    EXPECT_LT(at(o).x, 4 - 0.1f);
}

TEST_P(PathKindTest, CyclicPathsLoopThroughEveryWaypoint) {
    // A to B to C and straight back to A, then on to B again.
    SceneObject& o = mover(GetParam(), {{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, 2, true});
    const float tol = 4 * kDt;  // two frames of travel: arrivals may fall a frame either way
    w.loop.run(60);
    EXPECT_NEAR(at(o).x, 2, tol);
    EXPECT_NEAR(at(o).y, 0, tol);
    w.loop.run(60);
    EXPECT_NEAR(at(o).x, 2, tol);
    EXPECT_NEAR(at(o).y, 2, tol);
    w.loop.run(85);  // the 2.83 long diagonal home
    EXPECT_NEAR(at(o).x, 0, tol);
    EXPECT_NEAR(at(o).y, 0, tol);
    w.loop.run(65);  // past B again, a few frames on the way to C
    EXPECT_NEAR(at(o).x, 2, 1e-4f);
    EXPECT_GT(at(o).y, 0);
    EXPECT_LT(at(o).y, 0.2f);
    EXPECT_EQ(currentWaypoint(o), 1);
}

TEST_P(PathKindTest, APathWithOneWaypointIsReportedAndStandsStill) {
    SceneObject& o = mover(GetParam(), {{{3, 0, 0}}, 2}, {1, 1});
    w.loop.run(10);
    EXPECT_EQ(at(o), Vec3(1, 1, 0));
    const std::string type = GetParam() == MoverKind::Platform ? "PlatformController" : "SimplePathedMoving";
    EXPECT_TRUE(
        Log::instance().contains(o.path() + ": " + type + " needs at least two waypoints; it stays where it is"));
}

TEST_P(PathKindTest, CoincidentWaypointsAreSkippedWithoutStalling) {
    SceneObject& o = mover(GetParam(), {{{0, 0, 0}, {0, 0, 0}, {3, 0, 0}}, 3, true});
    w.loop.run(62);
    EXPECT_NEAR(at(o).x, 3, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PathKindTest, ::testing::Values(MoverKind::Platform, MoverKind::Pathed),
                         [](const auto& info) { return info.param == MoverKind::Platform ? "Platform" : "Pathed"; });

struct RiderCase {
    const char* name;
    Vec3 direction;   // of the platform's path; speed 3 makes the first step 0.05 along it
    Vec2 bodyCentre;  // the platform's box spans [-1.5, 1.5] x [-0.25, 0.25]
    bool found;
    Vec3 moveAmount;
    bool isStanding;
    bool beforePlatform;
};

class RiderTest : public PathTest, public ::testing::WithParamInterface<RiderCase> {};

TEST_P(RiderTest, RidersAreFoundByTheirPlaceAndMovedAccordingly) {
    const RiderCase& k = GetParam();
    SceneObject& platform = mover(MoverKind::Platform, {{{0, 0, 0}, k.direction * 3}, 3});
    Controller2D& body = w.body(k.bodyCentre);
    const Vec3 before = body.transform().position();
    w.loop.step();

    const auto& moves = platform.get<PlatformController>()->riderMoves();
    if (!k.found) {
        EXPECT_TRUE(moves.empty());
        EXPECT_EQ(body.transform().position(), before);
        return;
    }
    ASSERT_EQ(moves.size(), 1u);
    const RiderMove& m = moves[0];
    EXPECT_EQ(m.rider.get(), &body.gameObject());
    EXPECT_NEAR(m.moveAmount.x, k.moveAmount.x, kTol);
    EXPECT_NEAR(m.moveAmount.y, k.moveAmount.y, kTol);
    EXPECT_EQ(m.isStanding, k.isStanding);
    EXPECT_EQ(m.beforePlatform, k.beforePlatform);
    // In free space the rider's own mover takes the whole amount.
    const Vec3 moved = body.transform().position() - before;
    EXPECT_NEAR(moved.x, k.moveAmount.x, kTol);
    EXPECT_NEAR(moved.y, k.moveAmount.y, kTol);
    EXPECT_EQ(body.collisions.below, k.isStanding);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RiderTest,
    ::testing::Values(
        // 0.02 above a rising platform: lifted before it moves, by the step less the gap.
        RiderCase{"LiftedByARisingPlatform", {0, 1, 0}, {0, 0.77f}, true, {0, 0.03f, 0}, true, true},
        // 0.01 above a sinking one: found by the short upward rays and carried the full step after it.
        RiderCase{"CarriedDownBySinking", {0, -1, 0}, {0, 0.76f}, true, {0, -0.05f, 0}, true, false},
        RiderCase{"CarriedAlongBySliding", {1, 0, 0}, {0.5f, 0.76f}, true, {0.05f, 0, 0}, true, false},
        // 0.02 in front of a sliding platform: pushed by the step less the gap, and 0.015 down.
        RiderCase{"PushedFromTheSide", {1, 0, 0}, {2.02f, 0}, true, {0.03f, -0.015f, 0}, false, true},
        RiderCase{"PushedDownBySinking", {0, -1, 0}, {0, -0.77f}, true, {0, -0.03f, 0}, false, true},
        // Overlapping the platform's inner box: the rays start inside it and it is left alone.
        RiderCase{"OverlappingIsIgnored", {0, 1, 0}, {0, 0.5f}, false, {}, false, false},
        RiderCase{"TooHighAboveASlidingPlatform", {1, 0, 0}, {0, 0.8f}, false, {}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PathTest, ABodyStandingOnAPlatformRidesItBothWays) {
    SceneObject& platform = mover(MoverKind::Platform, {{{0, 0, 0}, {4, 2, 0}}, 2, false, 0.2f});
    Controller2D& rider = w.body({0, 0.76f});
    rider.gameObject().add<FallingBody>();

    const float offsetX = rider.transform().position().x - at(platform).x;
    for (int f = 0; f < 360; ++f) {
        w.loop.step();
        const float top = at(platform).y + 0.25f;
        ASSERT_NEAR(MovementWorld::box(rider).min().y, top, 0.02f) << "frame " << f;
        ASSERT_NEAR(rider.transform().position().x - at(platform).x, offsetX, 0.02f) << "frame " << f;
    }
}

TEST_F(PathTest, ARiderWithoutAControllerIsReportedOnceAndLeftAlone) {
    mover(MoverKind::Platform, {{{0, 0, 0}, {0, 3, 0}}, 3});
    SceneObject& crate = w.world.create("crate");
    crate.setLayer(kBodyLayer);
    crate.transform().setPosition(Vec3{0, 0.77f, 0});
    crate.add<BoxCollider>().setSize({1, 1});
    w.loop.run(5);
    EXPECT_EQ(crate.transform().position(), Vec3(0, 0.77f, 0));
    const std::string line =
        "crate is on the passenger layers of platform but has no Controller2D; the platform does not move it";
    EXPECT_EQ(Log::instance().count(line), 1u);
}

}  // namespace
