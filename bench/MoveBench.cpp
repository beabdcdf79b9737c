// What ray-cast movement costs per body: one frame of Controller2D::Move for every walking body on a
// 2000-tile level. The cost per body must not grow with the number of bodies. BM_WalkersWholeFrame
// times the physics step between those frames too: the whole frame of a crowd of walkers.
//
// BM_RayQueriesOnly casts the same ten rays per body without moving anything: it shows how much
// of a move is the physics queries themselves. BM_BareBox2DRays moves the same bodies and casts the
// same rays through a plain Box2D world holding every collider: the library's own floor, to compare
// ours with.
#include <benchmark/benchmark.h>
// The one bench that reaches past the engine: it measures the library the engine is built on.
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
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

/// Frames of walking: the physics step (timed only with `stepTimed`), then every body's move.
void walk(benchmark::State& state, bool stepTimed) {
    const int n = static_cast<int>(state.range(0));
    Scene scene(n);
    std::vector<Vec3> velocity(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) { velocity[static_cast<size_t>(i)] = {i % 2 ? 2.f : -2.f, 0, 0}; }

    const float dt = Time::kFrameSeconds;
    for (auto _ : state) {
        // Physics steps between frames as in the frame loop.
        if (!stepTimed) { state.PauseTiming(); }
        scene.physics.fixedStep(scene.world, Time::kPhysicsStep);
        if (!stepTimed) { state.ResumeTiming(); }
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

/// The moves alone.
void BM_Controller2DMove(benchmark::State& state) { walk(state, false); }
BENCHMARK(BM_Controller2DMove)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

/// The whole frame: the moves and the physics step after them.
void BM_WalkersWholeFrame(benchmark::State& state) { walk(state, true); }
BENCHMARK(BM_WalkersWholeFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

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

/// Nearest hit on one layer, as a ray cast through Box2D's own world query returns it.
struct BareNearest final : b2RayCastCallback {
    uintptr_t layer = 0;
    bool hit = false;
    float fraction = 1;
    float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float frac) override {
        if (f->GetUserData().pointer != layer) { return -1.0f; }
        hit = true;
        fraction = frac;
        return frac;
    }
};

void BM_BareBox2DRays(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    b2World world(b2Vec2(0, kGravity));
    auto box = [&](b2Vec2 at, b2Vec2 half, uintptr_t layer) {
        b2BodyDef def;
        def.position = at;
        b2Body* b = world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(half.x, half.y);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.userData.pointer = layer;
        b->CreateFixture(&fd);
        return b;
    };
    for (int i = 0; i < kFloorTiles; ++i) { box(b2Vec2(static_cast<float>(i) + 0.5f, -0.5f), {0.5f, 0.5f}, kGround); }
    for (int p = 0; p < kPillars; ++p) {
        for (int h = 0; h < 10; ++h) {
            box(b2Vec2(95.5f + 190.f * static_cast<float>(p), static_cast<float>(h) + 0.5f), {0.5f, 0.5f}, kGround);
        }
    }
    std::vector<b2Body*> bodies;
    std::vector<float> vx;
    const float span = static_cast<float>(kFloorTiles) - 2;
    for (int i = 0; i < n; ++i) {
        const float x = 1 + span * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        bodies.push_back(box(b2Vec2(x, kBodySize.y / 2 + 0.05f), {kBodySize.x / 2, kBodySize.y / 2}, kBodies));
        vx.push_back(i % 2 ? 2.f : -2.f);
    }
    world.Step(Time::kPhysicsStep, 8, 3);

    const float skin = RaycastController::skinWidth;
    const Vec2 half = kBodySize * 0.5f - Vec2{skin, skin};
    const float dt = Time::kFrameSeconds;
    auto cast = [&](Vec2 from, Vec2 dir, float length) {
        BareNearest ray;
        ray.layer = kGround;
        world.RayCast(&ray, b2Vec2(from.x, from.y), b2Vec2(from.x + dir.x * length, from.y + dir.y * length));
        return ray.hit;
    };
    int hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.Step(Time::kPhysicsStep, 8, 3);
        state.ResumeTiming();
        for (size_t i = 0; i < bodies.size(); ++i) {
            const b2Vec2 at = bodies[i]->GetPosition();
            const Vec2 p{at.x, at.y};
            const float dir = vx[i] > 0 ? 1.f : -1.f;
            hits += cast(p - half, {0, -1}, 1e5f);
            bool wall = false;
            for (int r = 0; r < 4; ++r) {
                const float t = static_cast<float>(r) / 3;
                wall |= cast(p + Vec2{dir * half.x, -half.y + 2 * half.y * t}, {dir, 0}, std::fabs(vx[i] * dt) + skin);
                hits += cast(p + Vec2{-half.x + 2 * half.x * t, -half.y}, {0, -1}, skin + 0.01f);
            }
            hits += cast(p + Vec2{dir * half.x, -half.y}, {0, -1}, 0.35f);
            if (wall) { vx[i] = -vx[i]; }
            bodies[i]->SetTransform(b2Vec2(at.x + vx[i] * dt, at.y), 0);
        }
    }
    benchmark::DoNotOptimize(hits);
    perBody(state, n);
}
BENCHMARK(BM_BareBox2DRays)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
