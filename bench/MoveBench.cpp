// What ray-cast movement costs per body: one frame of Controller2D::Move for every walking body on a
// 2000-tile level. The cost per body must not grow with the number of bodies.
#include <benchmark/benchmark.h>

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

/// A level of unit tiles: a long floor with pillars that walking bodies turn back at.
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

struct Walker {
    Controller2D* controller;
    Vec3 velocity;
};

void BM_Controller2DMove(benchmark::State& state) {
    Log::instance().setEcho(false);
    World world;
    Physics physics(world);
    world.services().physics = &physics;
    buildLevel(world);

    const int n = static_cast<int>(state.range(0));
    std::vector<Walker> walkers;
    walkers.reserve(static_cast<size_t>(n));
    const float span = static_cast<float>(kFloorTiles) - 2;
    for (int i = 0; i < n; ++i) {
        SceneObject& o = world.create("walker");
        o.setLayer(kBodies);
        const float x = 1 + span * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        o.transform().setPosition(Vec3{x, 0.45f, 0});
        o.add<BoxCollider>().setSize({0.8f, 0.8f});
        auto& c = o.add<Controller2D>();
        c.collisionMask = LayerMask::of(kGround);
        walkers.push_back({&c, Vec3{i % 2 ? 2.f : -2.f, 0, 0}});
    }
    world.runStarts();

    const float dt = Time::kFrameSeconds;
    for (auto _ : state) {
        for (Walker& w : walkers) {
            w.velocity.y += kGravity * dt;
            w.controller->Move(w.velocity * dt, Vec2{0, 0});
            const CollisionInfo& c = w.controller->collisions;
            if (c.below || c.above) { w.velocity.y = 0; }
            if (c.left || c.right) { w.velocity.x = -w.velocity.x; }
        }
    }
    state.counters["bodies"] = static_cast<double>(n);
    state.counters["per_body"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                                               benchmark::Counter::kInvert);
    world.clearScene();
}
BENCHMARK(BM_Controller2DMove)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
