// A whole frame of a full level: 200 walking enemies, 2,000 pickups (trigger boxes) and 50 moving
// platforms over a merged tile ground. Update, physics and trigger events are all timed; nothing
// is drawn.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TilemapCollider.h"
#include "movement/Controller2D.h"
#include "movement/PlatformController.h"

namespace {

using namespace cloudhop;

constexpr int kGround = 8, kEnemy = 10, kPlatform = 11, kItem = 13;
constexpr int kWidth = 1000, kHeight = 30;
constexpr int kEnemies = 200, kPickups = 2000, kPlatforms = 50;

// A small generator with a fixed seed, so each run builds the same level and timings can be
// compared. Positions depend on the order of the draws: one more draw while placing enemies shifts
// everything placed after it.
struct Lcg {
    uint32_t s = 4242;
    uint32_t next() { return s = s * 1664525u + 1013904223u; }
    // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and always
    // below 1.
    float unit() { return static_cast<float>(next() >> 8) / static_cast<float>(1u << 24); }
};

/// An enemy's own logic: gravity, walking, turning at walls.
struct Walker : Component {
    // Has to be set before the first update, which uses it without a test.
    Controller2D* controller = nullptr;
    Vec3 velocity{2, 0, 0};
    void update() override {
        const float dt = world().time().deltaTime;
        velocity.y -= 37.5f * dt;
        // The collision flags read below are those of this move, so gravity must be added before
        // it and the reactions come after. Clearing y on contact stops fall speed from building up
        // while standing; a side hit turns 2 into -2.
        controller->Move(velocity * dt, Vec2{0, 0});
        if (controller->collisions.below || controller->collisions.above) { velocity.y = 0; }
        if (controller->collisions.left || controller->collisions.right) { velocity.x = -velocity.x; }
    }
};

// Counts a touch on entering and again for every stay event, so an enemy resting in a pickup keeps
// adding. All pickups share the one counter in Level.
struct PickupCounter : Component {
    int64_t* touches = nullptr;
    void onTriggerEnter(Collider&) override { ++*touches; }
    void onTriggerStay(Collider&) override { ++*touches; }
};

/// Floor two tiles deep with a wall every 100 tiles; rows grow downward from y = 0 as in a tile map.
std::vector<uint8_t> cells() {
    std::vector<uint8_t> c(static_cast<size_t>(kWidth * kHeight), 0);
    // Cells are stored row by row: x 5 in row 28 is index 28005.
    auto set = [&](int x, int y) { c[static_cast<size_t>(y * kWidth + x)] = 1; };
    for (int x = 0; x < kWidth; ++x) {
        for (int y = kHeight - 2; y < kHeight; ++y) { set(x, y); }
        // Column 999 is no multiple of 100, so it is named apart; without it the right end would
        // have no wall to turn walkers back.
        if (x % 100 == 0 || x == kWidth - 1) {
            for (int y = kHeight - 8; y < kHeight - 2; ++y) { set(x, y); }
        }
    }
    return c;
}

// physics and loop are built from world, so world must stay declared first; it is then also
// destroyed last.
struct Level {
    World world;
    Physics physics{world};
    FrameLoop loop{world};
    int64_t touches = 0;

    Level() {
        Log::instance().setEcho(false);
        loop.addSystem(physics);
        Lcg rng;
        SceneObject& ground = world.create("Ground");
        ground.setLayer(kGround);
        auto& map = ground.add<TilemapCollider>();
        map.addSolidCells(cells(), kWidth, kHeight);
        // Row 28 is the first floor row and rows grow downward, so the floor's top lies at y =
        // -28.
        const float floorTop = -(kHeight - 2);
        for (int i = 0; i < kEnemies; ++i) {
            SceneObject& o = world.create("Enemy");
            o.setLayer(kEnemy);
            // The 0.45 leaves a box 0.8 high, centred here, 0.05 clear of the floor; the random
            // part lets some drop from higher up.
            o.transform().setPosition({2 + rng.unit() * (kWidth - 4), floorTop + 0.45f + rng.unit() * 3});
            o.add<BoxCollider>().setSize({0.8f, 0.8f});
            o.add<Rigidbody>().setBodyType(BodyType::Kinematic);
            auto& c = o.add<Controller2D>();
            c.collisionMask = LayerMask::of(kGround) | LayerMask::of(kPlatform);
            o.add<Walker>().controller = &c;
        }
        for (int i = 0; i < kPickups; ++i) {
            SceneObject& o = world.create("Coin");
            o.setLayer(kItem);
            o.transform().setPosition({1 + rng.unit() * (kWidth - 2), floorTop + 0.5f + rng.unit() * 4});
            auto& box = o.add<BoxCollider>();
            box.setSize({0.5f, 0.5f});
            box.isTrigger = true;
            o.add<PickupCounter>().touches = &touches;
        }
        for (int i = 0; i < kPlatforms; ++i) {
            SceneObject& o = world.create("Platform");
            o.setLayer(kPlatform);
            // The last platform starts at 5 + 49 * 19.5 = 960.5 and its path reaches 6 further,
            // still inside the 1000 tiles.
            o.transform().setPosition({5 + static_cast<float>(i) * 19.5f, floorTop + 5});
            auto& box = o.add<BoxCollider>();
            box.setSize({3, 0.5f});
            auto& p = o.add<PlatformController>();
            p.collisionMask = LayerMask::of(kGround);
            p.passengerMask = LayerMask::of(kEnemy);
            p.localWaypoints = {{0, 0, 0}, {6, 0, 0}};
            p.speed = 2;
        }
        // Runs the loop before timing starts, which keeps first-time work out of the figures.
        loop.run(10);
    }
    // Clears the scene while physics, loop and the touch counter are still alive, as members are
    // destroyed only after this body.
    ~Level() { world.clearScene(); }
};

void BM_LevelFrame(benchmark::State& state) {
    Level level;
    // Drops the touches counted while the constructor ran the loop, so the average covers timed
    // frames only.
    level.touches = 0;
    for (auto _ : state) { level.loop.step(); }
    state.counters["enemies"] = kEnemies;
    state.counters["pickups"] = kPickups;
    state.counters["platforms"] = kPlatforms;
    state.counters["touchesPerFrame"] = static_cast<double>(level.touches) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
