// What ray-cast movement costs per body: one frame of Controller2D::Move for every walking body on a
// 2000-tile level. The cost per body must not grow with the number of bodies.
//
// BM_RayQueriesOnly casts the same eleven rays per body without moving anything: it shows how much
// of a move is the physics queries themselves.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "movement/Controller2D.h"

namespace {

using namespace cloudhop;

constexpr int kGround = 0;
constexpr int kBodies = 8;
constexpr int kFloorTiles = 1900;
constexpr int kPillars = 10;  // of 10 tiles each: 2000 tiles in all
constexpr float kGravity = -37.5f;
constexpr Vec2 kBodySize{0.8f, 0.8f};

/// A level of unit tiles, one collider each: a long floor with pillars that walkers turn back at.
void buildLevel(World& world) {
    auto tile = [&](float x, float y) {
        SceneObject& o = world.create("tile");
        o.setLayer(kGround);
        o.transform().setPosition(Vec3{x + 0.5f, y + 0.5f, 0});
        o.add<BoxCollider>().setSize({1, 1});
    };
    for (int i = 0; i < kFloorTiles; ++i) { tile(static_cast<float>(i), -1); }
    for (int p = 0; p < kPillars; ++p) {
        const float x = 95.f + 190.f * static_cast<float>(p);
        for (int h = 0; h < 10; ++h) { tile(x, static_cast<float>(h)); }
    }
}

/// The level with `n` bodies spread evenly along its floor.
struct Scene {
    World world;
    Physics physics{world};
    std::vector<Controller2D*> bodies;

    explicit Scene(int n) {
        Log::instance().setEcho(false);
        world.services().physics = &physics;
        buildLevel(world);
        bodies.reserve(static_cast<size_t>(n));
        const float span = static_cast<float>(kFloorTiles) - 2;
        for (int i = 0; i < n; ++i) {
            SceneObject& o = world.create("walker");
            o.setLayer(kBodies);
            const float x = 1 + span * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
            o.transform().setPosition(Vec3{x, kBodySize.y / 2 + 0.05f, 0});
            o.add<BoxCollider>().setSize(kBodySize);
            auto& c = o.add<Controller2D>();
            c.collisionMask = LayerMask::of(kGround);
            bodies.push_back(&c);
        }
        world.runStarts();
        physics.fixedStep(world, Time::kPhysicsStep);
    }
    ~Scene() { world.clearScene(); }
};

void perBody(benchmark::State& state, int n) {
    state.counters["bodies"] = static_cast<double>(n);
    state.counters["per_body"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Controller2DMove(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene(n);
    std::vector<Vec3> velocity(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) { velocity[static_cast<size_t>(i)] = {i % 2 ? 2.f : -2.f, 0, 0}; }

    const float dt = Time::kFrameSeconds;
    for (auto _ : state) {
        // Physics steps between frames as in the frame loop; only the moves are timed.
        state.PauseTiming();
        scene.physics.fixedStep(scene.world, Time::kPhysicsStep);
        state.ResumeTiming();
        for (size_t i = 0; i < scene.bodies.size(); ++i) {
            Controller2D& c = *scene.bodies[i];
            Vec3& v = velocity[i];
            v.y += kGravity * dt;
            c.Move(v * dt, Vec2{0, 0});
            if (c.collisions.below || c.collisions.above) { v.y = 0; }
            if (c.collisions.left || c.collisions.right) { v.x = -v.x; }
        }
    }
    perBody(state, n);
}
BENCHMARK(BM_Controller2DMove)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RayQueriesOnly(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene(n);
    const LayerMask mask = LayerMask::of(kGround);
    const float skin = RaycastController::skinWidth;
    const Vec2 half = kBodySize * 0.5f - Vec2{skin, skin};
    int hits = 0;
    for (auto _ : state) {
        for (const Controller2D* c : scene.bodies) {
            const Vec2 p = c->transform().position().xy();
            for (int r = 0; r < 4; ++r) {
                const float t = static_cast<float>(r) / 3;
                hits += static_cast<bool>(
                    scene.physics.raycast(p + Vec2{half.x, -half.y + 2 * half.y * t}, {1, 0}, 0.075f, mask));
                hits += static_cast<bool>(
                    scene.physics.raycast(p + Vec2{-half.x + 2 * half.x * t, -half.y}, {0, -1}, 0.05f, mask));
            }
            hits += static_cast<bool>(scene.physics.raycast(p - half, {0, -1}, 1e5f, mask));
            hits += static_cast<bool>(scene.physics.raycast(p + Vec2{half.x, -half.y}, {0, -1}, 0.35f, mask));
        }
    }
    benchmark::DoNotOptimize(hits);
    perBody(state, n);
}
BENCHMARK(BM_RayQueriesOnly)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
