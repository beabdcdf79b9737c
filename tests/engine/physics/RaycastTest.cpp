#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"

using namespace cloudhop;

namespace {

class RaycastTest : public PhysicsFixture {};

void expectNear(Vec2 a, Vec2 b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

}  // namespace

TEST_F(RaycastTest, HitsTheNearestColliderAtItsTrueFace) {
    box("far", {8, 0});
    auto& nearest = box("near", {3, 0});
    box("middle", {5, 0});
    RaycastHit hit = physics.raycast({0, 0}, {1, 0}, 20, kAll);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, &nearest);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);  // the face, not the face minus Box2D's polygon skin
    expectNear(hit.point, {2.5f, 0});
    expectNear(hit.normal, {-1, 0});

    // Length counts: a ray that stops short of the face misses; the direction need not be unit.
    EXPECT_FALSE(physics.raycast({0, 0}, {1, 0}, 2.49f, kAll));
    EXPECT_NEAR(physics.raycast({0, 0}, {4, 0}, 2.51f, kAll).distance, 2.5f, 1e-5f);
    // Downward onto a top face, from the far end of the world (an "unlimited" ray).
    RaycastHit down = physics.raycast({3, 1e4f}, {0, -1}, 1e5f, kAll);
    ASSERT_TRUE(down);
    EXPECT_EQ(down.collider, &nearest);
    EXPECT_NEAR(down.distance, 1e4f - 0.5f, 1e-2f);
    expectNear(down.normal, {0, 1});
}

TEST_F(RaycastTest, RayStartingInsideHitsAtDistanceZero) {
    auto& wall = box("wall", {0, 0}, {2, 2});
    auto& beyond = box("beyond", {3, 0});
    RaycastHit hit = physics.raycast({0.5f, 0}, {1, 0}, 5, kAll);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, &wall);
    EXPECT_EQ(hit.distance, 0);
    expectNear(hit.point, {0.5f, 0});
    expectNear(hit.normal, {-1, 0});  // against the ray

    // On the surface: heading in counts as inside, heading out does not.
    EXPECT_EQ(physics.raycast({-1, 0}, {1, 0}, 1, kAll).collider, &wall);
    EXPECT_EQ(physics.raycast({-1, 0}, {1, 0}, 1, kAll).distance, 0);
    EXPECT_FALSE(physics.raycast({-1, 0}, {-1, 0}, 1, kAll));
    EXPECT_EQ(physics.raycast({1, 0}, {1, 0}, 5, kAll).collider, &beyond);

    // A zero-length probe is a point test.
    EXPECT_EQ(physics.raycast({0, 0}, {1, 0}, 0, kAll).collider, &wall);
    EXPECT_FALSE(physics.raycast({1.5f, 0}, {1, 0}, 0, kAll));
    EXPECT_FALSE(physics.raycast({1.5f, 0}, {0, 0}, 3, kAll));
}

TEST_F(RaycastTest, InsideHitWinsOverATouchingNeighbour) {
    // Two tiles share the face x = 1; the ray starts inside the left one, right at that face.
    auto& left = box("left", {0.5f, 0});
    box("right", {1.5f, 0});
    RaycastHit hit = physics.raycast({0.9f, 0}, {1, 0}, 2, kAll);
    EXPECT_EQ(hit.collider, &left);
    EXPECT_EQ(hit.distance, 0);
}

TEST_F(RaycastTest, LayerMaskFiltersByTheObjectsLayer) {
    box("ghost", {2, 0}, {1, 1}, 3);
    auto& ground = box("ground", {4, 0}, {1, 1}, 8);
    EXPECT_EQ(physics.raycast({0, 0}, {1, 0}, 10, LayerMask::of(8)).collider, &ground);
    EXPECT_NE(physics.raycast({0, 0}, {1, 0}, 10, LayerMask::of(3)).collider, &ground);
    EXPECT_FALSE(physics.raycast({0, 0}, {1, 0}, 10, LayerMask::of(5)));
    // Inside tests obey the mask too.
    EXPECT_EQ(physics.raycast({2, 0}, {1, 0}, 10, LayerMask::of(8)).collider, &ground);

    // The layer is read at query time.
    ground.gameObject().setLayer(5);
    EXPECT_EQ(physics.raycast({0, 0}, {1, 0}, 10, LayerMask::of(5)).collider, &ground);
}

TEST_F(RaycastTest, TriggersAreSeenUnlessQueriesSkipThem) {
    auto& zone = box("zone", {2, 0});
    zone.isTrigger = true;
    auto& wall = box("wall", {4, 0});
    EXPECT_EQ(physics.raycast({0, 0}, {1, 0}, 10, kAll).collider, &zone);
    EXPECT_EQ(physics.raycast({2, 0}, {1, 0}, 10, kAll).collider, &zone);
    physics.queriesHitTriggers = false;
    EXPECT_EQ(physics.raycast({0, 0}, {1, 0}, 10, kAll).collider, &wall);
    EXPECT_EQ(physics.raycast({2, 0}, {1, 0}, 10, kAll).collider, &wall);
}

TEST_F(RaycastTest, CollidersFollowTheirTransformBeforeAnyStep) {
    auto& b = box("mover", {3, 0});
    ASSERT_TRUE(physics.raycast({0, 0}, {1, 0}, 10, kAll));
    Transform& t = b.transform();

    t.setPosition({6, 0});
    EXPECT_NEAR(physics.raycast({0, 0}, {1, 0}, 10, kAll).distance, 5.5f, 1e-5f);

    t.setLocalScale({4, 1, 1});  // now 4 wide: face at x = 4
    EXPECT_NEAR(physics.raycast({0, 0}, {1, 0}, 10, kAll).distance, 4.0f, 1e-5f);

    t.setLocalScale({1, 1, 1});
    t.setRotation(45);  // the corner points at the ray: sqrt(0.5) closer than the centre
    EXPECT_NEAR(physics.raycast({0, 0}, {1, 0}, 10, kAll).distance, 6 - std::sqrt(0.5f), 1e-4f);

    // Moving a parent moves the child's collider.
    SceneObject& parent = world.create("parent");
    t.setRotation(0);
    t.setParent(&parent.transform());
    parent.transform().setPosition({-3, 0});
    EXPECT_NEAR(physics.raycast({0, 0}, {1, 0}, 10, kAll).distance, 2.5f, 1e-5f);

    // Size changed through the setter.
    b.setSize({3, 1});
    EXPECT_NEAR(physics.raycast({0, 0}, {1, 0}, 10, kAll).distance, 1.5f, 1e-5f);
}

TEST_F(RaycastTest, FieldsSetRightAfterAddingCount) {
    auto& b = object("late", {3, 0}).add<BoxCollider>();
    b.size = {4, 1};  // set after onEnable, before any query
    EXPECT_NEAR(physics.raycast({0, 0}, {1, 0}, 10, kAll).distance, 1.0f, 1e-5f);
}

TEST_F(RaycastTest, NegativeScaleMirrorsTheShape) {
    auto& b = box("turned", {0, 0});
    b.offset = {2, 0};
    EXPECT_NEAR(physics.raycast({-5, 0}, {1, 0}, 10, kAll).distance, 6.5f, 1e-5f);
    b.transform().setLocalScale({-1, 1, 1});  // facing left: the box now sits at x = -2
    EXPECT_NEAR(physics.raycast({-5, 0}, {1, 0}, 10, kAll).distance, 2.5f, 1e-5f);
    EXPECT_FALSE(physics.raycast({1.4f, 5}, {0, -1}, 10, kAll));
}

TEST_F(RaycastTest, DisabledDestroyedAndInactiveCollidersAreNotHit) {
    auto& a = box("a", {2, 0});
    auto& b = box("b", {4, 0});
    auto& c = box("c", {6, 0});
    a.setEnabled(false);
    EXPECT_EQ(physics.raycast({0, 0}, {1, 0}, 10, kAll).collider, &b);
    b.gameObject().setActive(false);
    EXPECT_EQ(physics.raycast({0, 0}, {1, 0}, 10, kAll).collider, &c);
    EXPECT_FALSE(physics.raycast({4, 0}, {0, 1}, 0, kAll));  // no inside hit either

    b.gameObject().setActive(true);
    EXPECT_EQ(physics.raycast({0, 0}, {1, 0}, 10, kAll).collider, &b);
    a.setEnabled(true);
    EXPECT_EQ(physics.raycast({0, 0}, {1, 0}, 10, kAll).collider, &a);

    world.destroy(a.gameObject());
    world.endOfFrame();
    world.destroyNow(b.gameObject());
    EXPECT_EQ(physics.raycast({0, 0}, {1, 0}, 10, kAll).collider, &c);
}

TEST_F(RaycastTest, CircleAndPolygonShapes) {
    auto& ball = circle("ball", {3, 0}, 0.5f);
    RaycastHit hit = physics.raycast({0, 0}, {1, 0}, 10, kAll);
    EXPECT_EQ(hit.collider, &ball);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
    ball.transform().setLocalScale({1, 3, 1});  // stays round, at the larger scale
    EXPECT_NEAR(physics.raycast({0, 0}, {1, 0}, 10, kAll).distance, 1.5f, 1e-5f);

    // A 45° slope rising to the right, from (5, 0) to (7, 2).
    auto& slope = object("slope", {5, -5}).add<PolygonCollider>();
    slope.points = {{0, 0}, {2, 0}, {2, 2}};
    RaycastHit onSlope = physics.raycast({6, -1}, {0, -1}, 10, kAll);
    ASSERT_EQ(onSlope.collider, &slope);
    EXPECT_NEAR(onSlope.distance, 3.0f, 1e-5f);
    expectNear(onSlope.normal, Vec2{-1, 1}.normalized());
}
