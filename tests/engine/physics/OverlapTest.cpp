#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/PhysicsFixture.h"

using namespace cloudhop;

namespace {
class OverlapTest : public PhysicsFixture {};
}  // namespace

TEST_F(OverlapTest, OverlapCircleAllListsTouchedCollidersInCreationOrder) {
    // Made in an order unrelated to their places, so that neither space nor the broadphase decides.
    auto& c = box("c", {0.9f, 0});
    auto& a = circle("a", {-0.8f, 0}, 0.5f);
    auto& b = box("b", {0, 1.2f});
    box("far", {5, 0});
    box("masked", {0, 0}, {1, 1}, 4);
    // Its bounding box meets the circle's, the corner itself stays out of reach.
    box("corner", {1.3f, 1.3f}, {1, 1});
    std::vector<Collider*> out{&c};  // stale content is replaced
    physics.overlapCircleAll({0, 0}, 1.0f, LayerMask::of(0), out);
    EXPECT_EQ(out, (std::vector<Collider*>{&c, &a, &b}));

    // Same answer however often it is asked, and after unrelated moves.
    world.find("far")->transform().setPosition({6, 0});
    std::vector<Collider*> again;
    physics.overlapCircleAll({0, 0}, 1.0f, LayerMask::of(0), again);
    EXPECT_EQ(again, out);
    EXPECT_EQ(physics.overlapCircle({0, 0}, 1.0f, LayerMask::of(0)), &c);
    EXPECT_EQ(physics.overlapCircle({0, 0}, 1.0f, LayerMask::of(4)), world.find("masked")->get<BoxCollider>());
    EXPECT_EQ(physics.overlapCircle({0, -3}, 1.0f, kAll), nullptr);
}

TEST_F(OverlapTest, TouchingCountsAndAGapDoesNot) {
    auto& wall = box("wall", {1.5f, 0});  // left face at x = 1
    EXPECT_EQ(physics.overlapCircle({0, 0}, 1.0f, kAll), &wall);
    EXPECT_EQ(physics.overlapCircle({0, 0}, 0.999f, kAll), nullptr);
    // A zero radius is a point test.
    EXPECT_EQ(physics.overlapCircle({1.5f, 0}, 0, kAll), &wall);
}

TEST_F(OverlapTest, OverlapBoxAllAndTileLayersReportEachColliderOnce) {
    auto& map = object("map", {0, 0}).add<TilemapCollider>();
    map.rects = {{{0, 0}, {2, 1}}, {{2, 0}, {2, 1}}, {{10, 0}, {1, 1}}};
    auto& crate = box("crate", {1, 1});
    std::vector<Collider*> out;
    physics.overlapBoxAll({1, 0.5f}, {4, 1}, kAll, out);
    EXPECT_EQ(out, (std::vector<Collider*>{&map, &crate}));
    physics.overlapBoxAll({6, 5}, {1, 1}, kAll, out);
    EXPECT_TRUE(out.empty());
}

TEST_F(OverlapTest, CircleCastFindsTheFirstContact) {
    auto& wall = box("wall", {5, 0}, {1, 4});
    auto& ball = circle("ball", {3, 5}, 0.5f);
    // Face at x = 4.5: a circle of radius 0.5 stops with its centre at 4.
    RaycastHit hit = physics.circleCast({0, 0}, 0.5f, {1, 0}, 10, kAll);
    ASSERT_EQ(hit.collider, &wall);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-5f);
    // Grazing the wall's top corner (4.5, 2) from above-left.
    RaycastHit corner = physics.circleCast({0, 2.3f}, 0.5f, {1, 0}, 10, kAll);
    ASSERT_EQ(corner.collider, &wall);
    EXPECT_NEAR(corner.distance, 4.5f - 0.4f, 1e-4f);
    EXPECT_NEAR(corner.point.x, 4.5f, 1e-5f);
    // Circle against circle: centres 1 apart at contact.
    RaycastHit balls = physics.circleCast({0, 5}, 0.5f, {1, 0}, 10, kAll);
    ASSERT_EQ(balls.collider, &ball);
    EXPECT_NEAR(balls.distance, 2.0f, 1e-5f);
    // Too short, and a miss.
    EXPECT_FALSE(physics.circleCast({0, 0}, 0.5f, {1, 0}, 3.9f, kAll));
    EXPECT_FALSE(physics.circleCast({0, -5}, 0.5f, {1, 0}, 10, kAll));
    // Zero length (how the game's attacks use it) and a start inside: distance 0.
    EXPECT_EQ(physics.circleCast({4.2f, 0}, 0.5f, {0, 0}, 0, kAll).collider, &wall);
    EXPECT_FALSE(physics.circleCast({3.9f, 0}, 0.5f, {0, 0}, 0, kAll));
    RaycastHit start = physics.circleCast({4.2f, 0}, 0.5f, {1, 0}, 3, kAll);
    EXPECT_EQ(start.collider, &wall);
    EXPECT_EQ(start.distance, 0);
}
