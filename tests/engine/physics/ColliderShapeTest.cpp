#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PhysicsFixture.h"

using namespace cloudhop;

namespace {

class ColliderShapeTest : public PhysicsFixture {};

void expectBounds(const Bounds& b, Vec2 lo, Vec2 hi) {
    EXPECT_NEAR(b.min().x, lo.x, 1e-5f);
    EXPECT_NEAR(b.min().y, lo.y, 1e-5f);
    EXPECT_NEAR(b.max().x, hi.x, 1e-5f);
    EXPECT_NEAR(b.max().y, hi.y, 1e-5f);
}

}  // namespace

TEST_F(ColliderShapeTest, BoundsFollowOffsetScaleAndRotation) {
    auto& b = box("box", {10, 5}, {2, 1});
    b.offset = {1, 0};
    expectBounds(b.bounds(), {10, 4.5f}, {12, 5.5f});
    b.transform().setLocalScale({-2, 1, 1});  // mirrored and doubled
    expectBounds(b.bounds(), {6, 4.5f}, {10, 5.5f});
    b.transform().setLocalScale({1, 1, 1});
    b.transform().setRotation(90);
    expectBounds(b.bounds(), {9.5f, 5}, {10.5f, 7});

    auto& c = circle("circle", {0, 0}, 0.5f);
    c.offset = {0, 1};
    c.transform().setLocalScale({3, 2, 1});
    expectBounds(c.bounds(), {-1.5f, 0.5f}, {1.5f, 3.5f});

    auto& p = object("poly", {1, 1}).add<PolygonCollider>();
    p.points = {{0, 0}, {2, 0}, {0, 3}};
    expectBounds(p.bounds(), {1, 1}, {3, 4});

    auto& map = object("map", {0, -10}).add<TilemapCollider>();
    map.rects = {{{0, 0}, {2, 2}}, {{10, 1}, {2, 2}}};
    map.polygons = {{{0, 5}, {1, 5}, {0, 6}}};
    expectBounds(map.bounds(), {-1, -11}, {11, -4});
}

TEST_F(ColliderShapeTest, OverlapPointIsExactAndAgreesWithQueries) {
    auto& b = box("box", {0, 0}, {2, 1});
    b.transform().setRotation(30);
    auto& slope = object("slope", {5, 0}).add<PolygonCollider>();
    slope.points = {{0, 0}, {2, 0}, {2, 2}};
    auto& ring = circle("ring", {-5, 0}, 1);
    struct Case {
        Collider* c;
        Vec2 p;
        bool inside;
    };
    const Case cases[] = {
        {&b, {0.8f, 0.4f}, true},  // inside the turned box, outside its unturned outline
        {&b, {0.9f, -0.3f}, false},  {&slope, {6.5f, 1.4f}, true},
        {&slope, {6, 1.1f}, false},  // above the slope line y = x - 5
        {&slope, {7, 0}, true},      // a corner
        {&ring, {-5, 0.999f}, true}, {&ring, {-4.2f, 0.7f}, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(k.c->overlapPoint(k.p), k.inside) << k.c->gameObject().name() << " at " << k.p.x << ", " << k.p.y;
        // A zero-length ray is the physics world's own point test.
        EXPECT_EQ(physics.raycast(k.p, {1, 0}, 0, kAll).collider == k.c, k.inside) << k.c->gameObject().name();
    }
}

TEST_F(ColliderShapeTest, ConcaveAndLongOutlinesAreSplitIntoValidPieces) {
    // A "U": solid on both arms, open in the notch.
    auto& u = object("u", {0, 0}).add<PolygonCollider>();
    u.points = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    EXPECT_NEAR(physics.raycast({1.5f, 5}, {0, -1}, 10, kAll).distance, 4.0f, 1e-5f);  // notch floor at y = 1
    EXPECT_NEAR(physics.raycast({0.5f, 5}, {0, -1}, 10, kAll).distance, 2.0f, 1e-5f);  // arm top at y = 3
    // Mirrored, the winding flips; the shape must still be solid.
    u.transform().setLocalScale({-1, 1, 1});
    EXPECT_NEAR(physics.raycast({-1.5f, 5}, {0, -1}, 10, kAll).distance, 4.0f, 1e-5f);
    EXPECT_EQ(physics.raycast({-2.5f, 2}, {1, 0}, 0, kAll).collider, &u);

    // A twelve-sided disc: more points than Box2D takes in one shape.
    auto& disc = object("disc", {20, 0}).add<PolygonCollider>();
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 30 * kDeg2Rad;
        disc.points.push_back({2 * std::cos(a), 2 * std::sin(a)});
    }
    EXPECT_NEAR(physics.raycast({15, 0}, {1, 0}, 10, kAll).distance, 3.0f, 1e-4f);
    EXPECT_EQ(physics.raycast({20, 1.5f}, {1, 0}, 0, kAll).collider, &disc);
    EXPECT_TRUE(Log::instance().tail().empty());
}

TEST_F(ColliderShapeTest, UnusableOutlinesAreReportedOnceAndLeftOut) {
    auto& flat = object("Level/Ramp", {0, 0}).add<PolygonCollider>();
    flat.points = {{0, 0}, {1, 1}, {2, 2}};  // all on one line
    auto& map = object("Tiles", {0, 0}).add<TilemapCollider>();
    map.rects = {{{5, 0}, {1, 1}}};
    map.polygons = {{{0, 0}, {1, 0}}};
    EXPECT_EQ(physics.raycast({5, 5}, {0, -1}, 10, kAll).collider, &map);  // the good rect still works
    EXPECT_FALSE(physics.raycast({1, 5}, {0, -1}, 10, kAll));
    flat.transform().setLocalScale({2, 2, 1});  // rebuilt, not reported again
    physics.sync();
    EXPECT_EQ(Log::instance().count(
                  "PolygonCollider on 'Level/Ramp': points: needs at least 3 distinct points not on one line; that "
                  "part has no collision"),
              1u);
    EXPECT_EQ(Log::instance().count(
                  "TilemapCollider on 'Tiles': polygon 0: needs at least 3 distinct points not on one line; that "
                  "part has no collision"),
              1u);
    // A flattened object just has no collision, without a complaint.
    auto& squashed = box("squashed", {0, -5});
    squashed.transform().setLocalScale({1, 0, 1});
    physics.sync();
    EXPECT_FALSE(physics.raycast({0, -3}, {0, -1}, 10, kAll));
    EXPECT_EQ(Log::instance().tail().size(), 2u);
}

// Ground drawn as a line: solid from above and below for rays, sweeps, overlaps and falling bodies,
// a quarter unit deep so that a ray starting just under the surface counts as inside, with its
// joints and ends exact, and a line that never leaves its first point reported once.
TEST_F(ColliderShapeTest, ALineOfGroundIsSolidFromBothSides) {
    auto& line = object("Ridge", {10, 0}).add<EdgeCollider>();
    line.points = {{0, 0}, {2, 1}, {2, 1}, {4, 1}, {6, -1}};  // up, a repeated point, flat, down
    const float depth = EdgeCollider::kDepth;
    expectBounds(line.bounds(), {10, -1 - depth / std::sqrt(2.0f)}, {16, 1});

    const RaycastHit top = physics.raycast({13, 5}, {0, -1}, 10, kAll);
    ASSERT_TRUE(top);
    EXPECT_EQ(top.collider, &line);
    EXPECT_NEAR(top.distance, 4, 1e-5f);
    EXPECT_NEAR(top.normal.y, 1, 1e-5f);
    const RaycastHit under = physics.raycast({13, -5}, {0, 1}, 10, kAll);
    ASSERT_TRUE(under) << "a line overhead stops a jump";
    EXPECT_NEAR(under.distance, 6 - depth, 1e-5f);
    EXPECT_NEAR(under.normal.y, -1, 1e-5f);
    const RaycastHit slope = physics.raycast({11, 5}, {0, -1}, 10, kAll);
    ASSERT_TRUE(slope);
    EXPECT_NEAR(slope.point.y, 0.5f, 1e-5f);
    EXPECT_NEAR(slope.normal.x, -1 / std::sqrt(5.0f), 1e-5f);
    EXPECT_FALSE(physics.raycast({9, 5}, {0, -1}, 10, kAll)) << "nothing beyond the ends";
    const RaycastHit justUnder = physics.raycast({13, 0.9f}, {0, -1}, 10, kAll);
    EXPECT_TRUE(justUnder && justUnder.distance == 0) << "a ray from just under the surface starts inside";

    // A ball swept down meets the slope where it is a radius away, and the end of the line at its
    // corner.
    const RaycastHit ball = physics.circleCast({11, 5}, 0.5f, {0, -1}, 10, kAll);
    ASSERT_TRUE(ball);
    EXPECT_NEAR(ball.distance, 4.5f - 0.5f * std::sqrt(5.0f) / 2, 1e-4f);
    const RaycastHit cap = physics.circleCast({9.7f, 5}, 0.5f, {0, -1}, 10, kAll);
    ASSERT_TRUE(cap);
    EXPECT_NEAR(cap.point.x, 10, 1e-4f);
    EXPECT_NEAR(cap.distance, 5 - 0.4f, 1e-4f);

    std::vector<Collider*> found;
    physics.overlapCircleAll({13, 1.4f}, 0.5f, kAll, found);
    EXPECT_EQ(found, std::vector<Collider*>{&line});
    physics.overlapCircleAll({13, 1.6f}, 0.5f, kAll, found);
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(line.overlapPoint({15, 0}));
    EXPECT_TRUE(line.overlapPoint({13, 1 - depth + 0.01f}));
    EXPECT_FALSE(line.overlapPoint({13, 1 - depth - 0.01f}));
    EXPECT_FALSE(line.overlapPoint({15, 0.1f}));

    // A falling crate comes to rest on the flat part.
    auto& crate = box("crate", {13, 4});
    body(crate.gameObject());
    steps(150);
    EXPECT_NEAR(crate.transform().position().y, 1.5f, 0.03f);

    // Drawn without length: reported once and left out; a template's empty line is silent.
    auto& dot = object("Dot", {0, 0}).add<EdgeCollider>();
    dot.points = {{1, 1}, {1, 1.001f}};
    object("Empty", {0, 0}).add<EdgeCollider>();
    object("EmptyOutline", {0, 0}).add<PolygonCollider>();
    physics.sync();
    EXPECT_FALSE(physics.raycast({1, 5}, {0, -1}, 10, kAll));
    ASSERT_EQ(Log::instance().tail().size(), 1u);
    EXPECT_EQ(Log::instance().tail().back(),
              "EdgeCollider on 'Dot': points: the line has no length; that part has no collision");
}

TEST_F(ColliderShapeTest, ComponentsAreDescribedForContent) {
    auto& reg = ComponentRegistry::instance();
    const TypeInfo* box = reg.find("BoxCollider");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isA("Collider"));
    EXPECT_NE(box->field("isTrigger"), nullptr);
    EXPECT_NE(box->field("offset"), nullptr);
    EXPECT_NE(box->field("size"), nullptr);
    for (const char* t :
         {"CircleCollider", "PolygonCollider", "EdgeCollider", "TilemapCollider", "Rigidbody", "SpringJoint"}) {
        EXPECT_NE(reg.find(t), nullptr) << t;
    }
    ASSERT_NE(reg.find("Collider"), nullptr);
    EXPECT_FALSE(reg.find("Collider")->create);  // abstract

    const FieldInfo* type = reg.find("Rigidbody")->field("bodyType");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->kind, FieldKind::Enum);
    ASSERT_EQ(type->enumEntries.size(), 3u);
    EXPECT_STREQ(type->enumEntries[1].name, "Kinematic");

    // Content sets fields by name, with the enum by its name.
    SceneObject& o = object("crate", {0, 0});
    auto& rb = o.add<Rigidbody>();
    FieldContext ctx;
    setField(rb, "bodyType", Value("Kinematic"), ctx);
    EXPECT_TRUE(rb.isKinematic());
    const FieldInfo* connected = reg.find("SpringJoint")->field("connectedBody");
    ASSERT_NE(connected, nullptr);
    EXPECT_EQ(connected->refType, "Rigidbody");
}
