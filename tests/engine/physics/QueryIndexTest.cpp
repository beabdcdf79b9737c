// The query index must answer every query exactly as Box2D's own broadphase does: random rays, circle
// casts and overlaps on the shipped levels and on a busy generated level, each asked both ways.
// CLOUDHOP_QUERY_CHECKS raises the number of queries per level (default 60,000).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/platform/MemoryPrefStore.h"
#include "engine/runner/Engine.h"

namespace cloudhop {

namespace {

// A linear congruential generator: the state wraps modulo 2^64 and depends on the seed alone, so a
// failing run can be repeated exactly.
struct Lcg {
    uint64_t s;
    explicit Lcg(uint64_t seed) : s(seed) {}
    uint32_t next() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(s >> 33);
    }
    float unit() { return static_cast<float>(next() >> 8) / static_cast<float>(1u << 24); }
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
    // Gives 0 to n - 1. The remainder needs n above zero, since zero would divide by zero.
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
};

// atoi gives 0 for text that is no number, so an unset, unreadable, zero or negative setting falls
// back to the default.
int queriesPerLevel() {
    const char* v = std::getenv("CLOUDHOP_QUERY_CHECKS");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 60000;
}

/// Asks random queries both ways and counts what differs; the first few differences are described.
class Checker {
public:
    // Holds the physics by reference, so it must not outlive it. The checker has its own
    // generator, so its queries do not disturb the random sequence a test uses to build and change
    // its scene.
    Checker(Physics& physics, Bounds area, uint64_t seed) : physics_(physics), area_(area), rng_(seed) {}

    // Can be called again and again: the generator and the counts carry on, so a later batch asks
    // new questions and adds to the same totals.
    void run(int count) {
        for (int i = 0; i < count; ++i) { one(); }
    }
    int differences() const { return differences_; }
    int hits() const { return hits_; }
    const std::string& report() const { return report_; }

private:
    // Snapping comes before the nudge, or rounding would wipe the nudge out. The two are drawn
    // separately, so a point can get both: 3.3 doubles to 6.6, rounds to 7, halves to 3.5 and is
    // then moved to 3.515.
    Vec2 point() {
        const Vec2 lo = area_.min(), hi = area_.max();
        Vec2 p{rng_.range(lo.x, hi.x), rng_.range(lo.y, hi.y)};
        // A third on the tile lattice and its halves, where edges, corners and ties are.
        if (rng_.below(3) == 0) { p = {std::round(p.x * 2) / 2, std::round(p.y * 2) / 2}; }
        // Some just inside the lattice, as the mover's rays start a skin inside its box.
        if (rng_.below(6) == 0) { p += Vec2{0.015f, 0.015f}; }
        return p;
    }
    // Half the directions run exactly along an axis, parallel to the faces of unrotated boxes. The
    // others come from an angle through cosine and sine, so they have unit length up to rounding.
    Vec2 direction() {
        static constexpr Vec2 kAxes[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        if (rng_.below(2) == 0) { return kAxes[rng_.below(4)]; }
        const float a = rng_.range(0, 6.2831853f);
        return {std::cos(a), std::sin(a)};
    }
    // Mixes very long, short and degenerate lengths. Case 3 gives the degenerate ones: -1 three
    // times in four and 0 otherwise, so both ways of asking must also agree on lengths that reach
    // nowhere.
    float distance() {
        switch (rng_.below(6)) {
        case 0:
            return 1e5f;  // the mover's unlimited probe
        case 1:
            return rng_.range(0, 0.1f);
        case 2:
            return rng_.range(0, 40);
        case 3:
            return rng_.below(4) == 0 ? 0.0f : -1.0f;
        default:
            return rng_.range(0, 2.5f);
        }
    }
    // Picks evenly between the full mask, one layer from 0 to 31, a random mix of bits, and the
    // fixed pair of layers 8 and 11.
    LayerMask mask() {
        switch (rng_.below(4)) {
        case 0:
            return LayerMask::everything();
        case 1:
            return LayerMask::of(rng_.below(32));
        case 2:
            return LayerMask{rng_.next()};
        default:
            return LayerMask::of(8) | LayerMask::of(11);  // ground and platforms
        }
    }

    // The count goes up for each difference, but only the first five add a line. A sixth is still
    // counted, so the report stays short without hiding how many there were.
    void note(const std::string& what) {
        if (++differences_ <= 5) { report_ += what + "\n"; }
    }
    static std::string describe(const RaycastHit& h) {
        if (!h) { return "no hit"; }
        return "hit " + h.collider->gameObject().path() + " at (" + std::to_string(h.point.x) + ", " +
               std::to_string(h.point.y) + ") normal (" + std::to_string(h.normal.x) + ", " +
               std::to_string(h.normal.y) + ") distance " + std::to_string(h.distance);
    }
    // Colliders must be identical, and two misses match without looking at their other fields. The
    // tolerance is absolute: from 128 upward neighbouring floats lie more than 1e-5 apart, so
    // values that large must be equal.
    static bool same(const RaycastHit& a, const RaycastHit& b) {
        constexpr float kTol = 1e-5f;
        if (a.collider != b.collider) { return false; }
        if (!a) { return true; }
        return std::fabs(a.point.x - b.point.x) <= kTol && std::fabs(a.point.y - b.point.y) <= kTol &&
               std::fabs(a.normal.x - b.normal.x) <= kTol && std::fabs(a.normal.y - b.normal.y) <= kTol &&
               std::fabs(a.distance - b.distance) <= kTol;
    }

    // Asks one question twice, first through the index and then with Box2D's broadphase switched
    // on. The inputs are drawn before either call, so both see the same ones. Each case switches
    // the broadphase off again, since the next question expects to start with the index.
    void one() {
        physics_.queriesHitTriggers = rng_.below(3) != 0;
        const Vec2 at = point();
        const LayerMask m = mask();
        const std::string where = "from (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ") mask " +
                                  std::to_string(m.bits) + (physics_.queriesHitTriggers ? " with" : " without") +
                                  " triggers: ";
        switch (rng_.below(5)) {
        case 0:
        case 1: {
            const Vec2 dir = direction();
            const float d = distance();
            const RaycastHit ours = physics_.raycast(at, dir, d, m);
            physics_.useBox2DBroadphase(true);
            const RaycastHit plain = physics_.raycast(at, dir, d, m);
            physics_.useBox2DBroadphase(false);
            // Hits are counted from Box2D's answer, not the index's, so an index that found
            // nothing could not lower the count unnoticed: it would show up as differences.
            hits_ += static_cast<bool>(plain);
            if (!same(ours, plain)) { note("raycast " + where + describe(ours) + " vs " + describe(plain)); }
            break;
        }
        case 2: {
            const Vec2 dir = direction();
            const float d = distance(), r = rng_.range(0.02f, 1.2f);
            const RaycastHit ours = physics_.circleCast(at, r, dir, d, m);
            physics_.useBox2DBroadphase(true);
            const RaycastHit plain = physics_.circleCast(at, r, dir, d, m);
            physics_.useBox2DBroadphase(false);
            hits_ += static_cast<bool>(plain);
            if (!same(ours, plain)) { note("circleCast " + where + describe(ours) + " vs " + describe(plain)); }
            break;
        }
        case 3: {
            // Now and then one over a good part of the level.
            const float r = rng_.below(5) == 0 ? 0.0f : rng_.range(0.01f, rng_.below(8) == 0 ? 12.0f : 3.0f);
            physics_.overlapCircleAll(at, r, m, ours_);
            physics_.useBox2DBroadphase(true);
            physics_.overlapCircleAll(at, r, m, plain_);
            Collider* first = physics_.overlapCircle(at, r, m);
            physics_.useBox2DBroadphase(false);
            hits_ += !plain_.empty();
            // Comparing vectors compares order as well as content. The note gives only the sizes,
            // so two equal numbers mean the same count with other colliders or another order.
            if (ours_ != plain_) {
                note("overlapCircleAll " + where + std::to_string(ours_.size()) + " vs " +
                     std::to_string(plain_.size()));
            }
            // The single-result query is asked here with the index back on and compared by pointer
            // with the answer taken under Box2D's broadphase, so a null from one side alone is a
            // difference too.
            if (physics_.overlapCircle(at, r, m) != first) { note("overlapCircle " + where); }
            break;
        }
        default: {
            const float most = rng_.below(8) == 0 ? 25.0f : 4.0f;
            const Vec2 size{rng_.range(0, most), rng_.range(0, most)};
            physics_.overlapBoxAll(at, size, m, ours_);
            physics_.useBox2DBroadphase(true);
            physics_.overlapBoxAll(at, size, m, plain_);
            physics_.useBox2DBroadphase(false);
            hits_ += !plain_.empty();
            if (ours_ != plain_) {
                note("overlapBoxAll " + where + std::to_string(ours_.size()) + " vs " + std::to_string(plain_.size()));
            }
            break;
        }
        }
    }

    Physics& physics_;
    Bounds area_;
    Lcg rng_;
    int differences_ = 0, hits_ = 0;
    std::string report_;
    std::vector<Collider*> ours_, plain_;
};

/// Everything the colliders of a world cover, grown by a few tiles.
Bounds extentOf(World& world) {
    // The corners start inside out so that the first collider replaces both. The world needs at
    // least one collider, or the area stays inverted.
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (Collider* c : world.findObjectsOfType<Collider>()) {
        const Bounds b = c->bounds();
        lo = {std::min(lo.x, b.min().x), std::min(lo.y, b.min().y)};
        hi = {std::max(hi.x, b.max().x), std::max(hi.y, b.max().y)};
    }
    Bounds area = Bounds::fromMinMax(lo, hi);
    area.expand(6);
    return area;
}

}  // namespace

TEST(QueryIndex, AnswersAsBox2DDoesOnTheShippedLevels) {
    const std::filesystem::path source = CLOUDHOP_SOURCE_DIR;
    // The checks below use EXPECT rather than ASSERT, so a failure does not leave the test early
    // and the echo is switched on again at the end.
    Log::instance().setEcho(false);
    for (const char* level : {"movement-lab", "sandbox", "combat-lab"}) {
        EngineOptions o;
        o.assetsRoot = (source / "assets").string();
        o.prefs = std::make_unique<MemoryPrefStore>();
        o.loadSettings = false;
        Engine engine(std::move(o));
        engine.start(level);
        const Bounds area = extentOf(engine.world());
        // The area is measured once, before the level plays, so it does not follow things that
        // later move out of it.
        Checker check(engine.physics(), area, 99);
        // Between batches the level plays on: platforms travel, bodies fall and settle.
        const int total = queriesPerLevel();
        for (int batch = 0; batch < 20; ++batch) {
            for (int f = 0; f < 15; ++f) { engine.step(); }
            // With the default of 60000 this is 3000 queries in each of 20 batches, spread over
            // 300 frames. A total below 20 divides down to no queries, and the hit check then
            // fails.
            check.run(total / 20);
        }
        EXPECT_EQ(check.differences(), 0) << level << ":\n" << check.report();
        EXPECT_GT(check.hits(), total / 10) << level << ": the queries must meet the level";
    }
    Log::instance().setEcho(true);
}

// Adds nothing to the fixture; it gives these tests their own suite name.
class QueryIndexBusyLevel : public PhysicsFixture {};

TEST_F(QueryIndexBusyLevel, AnswersAsBox2DDoesWhileThingsMoveAppearAndChangeLayer) {
    Lcg rng(7);
    // Ground of merged rectangles and a slope, as a tile layer builds it.
    auto& ground = object("Ground", {0, 0}, 8).add<TilemapCollider>();
    // Twenty rectangles 3 wide, set 3 apart, so neighbours meet edge to edge and queries there run
    // into ties. Every third one gets a narrow upright piece as well.
    for (int x = 0; x < 60; x += 3) {
        ground.rects.push_back({{static_cast<float>(x) + 1.5f, -1}, {3, 2}});
        if (x % 9 == 0) { ground.rects.push_back({{static_cast<float>(x) + 0.5f, 1.5f}, {1, 3}}); }
    }
    ground.polygons.push_back({{30, 0}, {34, 0}, {34, 2}});
    std::vector<SceneObject*> things;
    for (int i = 0; i < 160; ++i) {
        const Vec2 at{rng.range(0, 60), rng.range(0, 12)};
        SceneObject* o = nullptr;
        // Forty of each kind. Boxes and balls are spread over layers 8 to 11, while zones stay on
        // 13 and movers start on 10.
        switch (i % 4) {
        case 0:
            o = &box("box", at, {rng.range(0.2f, 2), rng.range(0.2f, 2)}, rng.below(4) + 8).gameObject();
            break;
        case 1:
            o = &circle("ball", at, rng.range(0.1f, 1), rng.below(4) + 8).gameObject();
            break;
        case 2: {
            auto& b = box("zone", at, {rng.range(0.5f, 3), rng.range(0.5f, 3)}, 13);
            b.isTrigger = true;
            o = &b.gameObject();
            break;
        }
        default: {
            auto& b = box("mover", at, {0.8f, 0.8f}, 10);
            body(b.gameObject(), BodyType::Kinematic);
            o = &b.gameObject();
            break;
        }
        }
        things.push_back(o);
    }
    // One too big for the grid's cells.
    box("water", {30, 5}, {200, 60}, 4).isTrigger = true;
    loop.step();

    Checker check(physics, Bounds::fromMinMax({-4, -6}, {64, 16}), 5);
    const int total = queriesPerLevel();
    for (int round = 0; round < 40; ++round) {
        for (SceneObject* o : things) {
            // Eight times in twelve a thing is left alone, so each round mixes changed and
            // unchanged colliders. Toggling activity brings things back in later rounds as well as
            // removing them.
            switch (rng.below(12)) {
            case 0:
                o->transform().translate(Vec3{rng.range(-1, 1), rng.range(-1, 1), 0});
                break;
            case 1:
                o->setLayer(rng.below(6) + 8);
                break;
            case 2:
                o->setActive(!o->activeSelf());
                break;
            case 3:
                // The size is written straight to the field, without a setter call. Balls have no
                // BoxCollider, so this case leaves them as they are.
                if (auto* b = o->get<BoxCollider>()) { b->size = {rng.range(0.2f, 2), rng.range(0.2f, 2)}; }
                break;
            default:
                break;
            }
        }
        // Moves between a step and the queries reach them too.
        if (round % 2 == 0) { loop.step(); }
        check.run(total / 40);
    }
    EXPECT_EQ(check.differences(), 0) << check.report();
    EXPECT_GT(check.hits(), total / 10);
}

TEST_F(QueryIndexBusyLevel, FixturesTooBigForCellsComeAndGoInAnyOrder) {
    // Each bigger than the cells take: they sit in one list that every query reads.
    std::vector<BoxCollider*> big;
    // The boxes are 300 by 80 with centres from x = 0 to 5, so each of them covers the small query
    // box at (3, 0).
    for (int i = 0; i < 6; ++i) { big.push_back(&box("big", {static_cast<float>(i), 0}, {300, 80}, 8 + i % 2)); }
    std::vector<Collider*> found;
    // The wanted list is in order of creation and the comparison is strict about order. Boxes 1
    // and 5, switched back on last, must therefore return to their old places and not to the end.
    // No step runs in between, so changes must show in the very next query.
    auto expectFound = [&](std::vector<int> active, const char* when) {
        physics.overlapBoxAll({3, 0}, {1, 1}, kAll, found);
        std::vector<Collider*> want;
        for (int i : active) { want.push_back(big[static_cast<size_t>(i)]); }
        EXPECT_EQ(found, want) << when;
    };
    expectFound({0, 1, 2, 3, 4, 5}, "all in");
    big[1]->setEnabled(false);
    big[3]->setEnabled(false);
    expectFound({0, 2, 4, 5}, "two from the middle out");
    big[5]->setEnabled(false);
    big[0]->setEnabled(false);
    expectFound({2, 4}, "the last and the first out");
    big[1]->setEnabled(true);
    big[5]->setEnabled(true);
    expectFound({1, 2, 4, 5}, "two back");
    // Boxes 0 and 3 are already disabled at this point, so deactivating has to cope with colliders
    // that are out as well as those still in.
    for (BoxCollider* b : big) { b->gameObject().setActive(false); }
    expectFound({}, "all out");
}

namespace {

/// Writes every trigger event its object hears.
struct EventLog : Component {
    // Points to one list shared by the whole scene, so its lines keep the order of the calls
    // across objects. It is not owned or checked for null, so it must be set before the first
    // event.
    std::vector<std::string>* log = nullptr;
    void onTriggerEnter(Collider& other) override {
        log->push_back(gameObject().name() + " enters " + other.gameObject().name());
    }
    void onTriggerStay(Collider& other) override {
        log->push_back(gameObject().name() + " stays " + other.gameObject().name());
    }
};

/// Pickups, zones and moving bodies, played for a while with random moves; every event written down.
std::vector<std::string> triggerEvents(bool box2dBroadphase) {
    World world;
    Physics physics(world);
    FrameLoop loop(world);
    loop.addSystem(physics);
    // The choice is made before any object exists and holds for the whole run. With the same seed
    // and scene in both runs, it is the only thing that differs.
    physics.useBox2DBroadphase(box2dBroadphase);
    std::vector<std::string> log;
    Lcg rng(11);
    int made = 0;
    // Names count up in order of creation, so a log line points to one object, and the same object
    // has the same name in both runs.
    auto thing = [&](Vec2 at, int layer) -> SceneObject& {
        SceneObject& o = world.create("o" + std::to_string(made++));
        o.transform().setPosition(at);
        o.setLayer(layer);
        o.add<EventLog>().log = &log;
        return o;
    };
    auto& ground = thing({0, -1}, 8).add<BoxCollider>();
    ground.size = {80, 1};
    // A zone over most of the level, as camera bounds are.
    auto& bounds = thing({20, 3}, 0).add<BoxCollider>();
    bounds.size = {60, 20};
    bounds.isTrigger = true;
    std::vector<SceneObject*> movers;
    for (int i = 0; i < 120; ++i) {
        auto& pickup = thing({rng.range(0, 40), rng.range(0, 6)}, 13).add<BoxCollider>();
        pickup.size = {0.5f, 0.5f};
        pickup.isTrigger = true;
    }
    for (int i = 0; i < 30; ++i) {
        SceneObject& o = thing({rng.range(0, 40), rng.range(0, 6)}, i % 3 == 0 ? 40 : 10);
        // The remainders overlap on purpose of coverage: number 0 is a trigger, dynamic and has a
        // child trigger, while number 1 is a solid kinematic body without a child.
        o.add<BoxCollider>().isTrigger = i % 4 == 0;
        o.add<Rigidbody>().setBodyType(i % 5 == 0 ? BodyType::Dynamic : BodyType::Kinematic);
        if (i % 6 == 0) {
            // A trigger on a child of the moving body.
            SceneObject& child = thing({0, 0}, 13);
            child.transform().setParent(&o.transform(), false);
            child.add<CircleCollider>().isTrigger = true;
        }
        movers.push_back(&o);
    }
    for (int frame = 0; frame < 150; ++frame) {
        // The draws never depend on where physics has put anything, so both runs make the same
        // moves in the same frames even if their events were to differ.
        for (SceneObject* o : movers) {
            switch (rng.below(10)) {
            case 0:
            case 1:
            case 2:
                o->transform().translate(Vec3{rng.range(-0.4f, 0.4f), rng.range(-0.4f, 0.4f), 0});
                break;
            case 3:
                if (rng.below(4) == 0) { o->setActive(!o->activeSelf()); }
                break;
            case 4:
                if (rng.below(4) == 0) { o->setLayer(o->layer() == 10 ? 12 : 10); }
                break;
            default:
                break;
            }
        }
        loop.step();
    }
    // The components hold a pointer to the log, and world is declared before it and so outlives
    // it. Clearing the scene here happens while the log still exists.
    world.clearScene();
    return log;
}

}  // namespace

TEST(QueryIndexTriggers, SendTheSameEventsAsWithBox2DsBroadphase) {
    Log::instance().setEcho(false);
    const std::vector<std::string> ours = triggerEvents(false);
    const std::vector<std::string> plain = triggerEvents(true);
    // Switched back on before the assertions, because a failing ASSERT returns from the test at
    // once.
    Log::instance().setEcho(true);
    ASSERT_GT(plain.size(), 1000u) << "the scene must make plenty of pairs";
    // The shared part is compared before the lengths, so a failure names the first event that
    // differs instead of only reporting two sizes.
    for (size_t i = 0; i < std::min(ours.size(), plain.size()); ++i) { ASSERT_EQ(ours[i], plain[i]) << "event " << i; }
    ASSERT_EQ(ours.size(), plain.size());
}

}  // namespace cloudhop
