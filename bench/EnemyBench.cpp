// What a walking enemy costs per frame: the whole update and end-of-frame step of N MonsterSimpleAI
// walkers (state checks, turning at walls and ledges, gravity and the Controller2D move with its rays)
// on a 2,000-tile level of floor, walls every 100 tiles and raised ledges. The cost per enemy must
// not grow with the number of enemies. Physics steps run between frames, untimed, except in
// BM_WalkingEnemiesWholeFrame, which times the step too: the whole frame of such a crowd.
//
// Run: build/release/cloudhop_bench --benchmark_filter=WalkingEnemies (pinned to one core with
// taskset); per_enemy is the figure to read.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "enemies/MonsterSimpleAI.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TilemapCollider.h"
#include "movement/Controller2D.h"

namespace {

using namespace cloudhop;

constexpr int kGround = 8, kEnemy = 10;
constexpr int kWidth = 2000, kHeight = 20;

/// Floor two tiles deep, a wall every 100 tiles and a ledge four tiles wide, two up, every 25.
std::vector<uint8_t> cells() {
    std::vector<uint8_t> c(static_cast<size_t>(kWidth * kHeight), 0);
    auto set = [&](int x, int y) { c[static_cast<size_t>(y * kWidth + x)] = 1; };
    for (int x = 0; x < kWidth; ++x) {
        for (int y = kHeight - 2; y < kHeight; ++y) { set(x, y); }
        if (x % 100 == 0 || x == kWidth - 1) {
            for (int y = kHeight - 8; y < kHeight - 2; ++y) { set(x, y); }
        }
        if (x % 25 >= 10 && x % 25 < 14) { set(x, kHeight - 5); }
    }
    return c;
}

struct Level {
    World world;
    Physics physics{world};
    std::vector<MonsterSimpleAI*> enemies;

    explicit Level(int n) {
        Log::instance().setEcho(false);
        world.services().physics = &physics;
        SceneObject& ground = world.create("Ground");
        ground.setLayer(kGround);
        auto& map = ground.add<TilemapCollider>();
        map.addSolidCells(cells(), kWidth, kHeight);
        const float floorTop = -(kHeight - 2);
        uint32_t seed = 4242;
        auto unit = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < n; ++i) {
            SceneObject& o = world.create("Walker");
            o.setLayer(kEnemy);
            // Half on the floor, half dropped onto the ledges' height so that some walk ledges.
            const float x = 2 + (kWidth - 4) * (static_cast<float>(i) + unit()) / static_cast<float>(n);
            o.transform().setPosition({x, floorTop + 0.45f + (i % 2 ? 3.f : 0.f)});
            auto& box = o.add<BoxCollider>();
            box.setSize({0.8f, 0.8f});
            box.isTrigger = true;
            o.add<Rigidbody>().setBodyType(BodyType::Kinematic);
            o.add<Controller2D>().collisionMask = LayerMask::of(kGround);
            auto& m = o.add<MonsterSimpleAI>();
            m.moveSpeed = 2;
            enemies.push_back(&m);
        }
        world.runStarts();
        for (int f = 0; f < 30; ++f) { frame(); }
    }
    ~Level() { world.clearScene(); }

    void frame() {
        Time& t = world.time();
        t.deltaTime = Time::kFrameSeconds;
        t.time += Time::kFrameSeconds;
        ++t.frameCount;
        world.runUpdates();
        world.runLateUpdates();
    }
};

void counters(benchmark::State& state, const Level& level, int n) {
    int walking = 0;
    for (const MonsterSimpleAI* m : level.enemies) { walking += m->isPlaying(); }
    state.counters["enemies"] = static_cast<double>(n);
    state.counters["walking"] = static_cast<double>(walking);
    state.counters["per_enemy"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_WalkingEnemiesFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Level level(n);
    for (auto _ : state) {
        state.PauseTiming();
        level.physics.fixedStep(level.world, Time::kPhysicsStep);
        state.ResumeTiming();
        level.frame();
    }
    counters(state, level, n);
}
BENCHMARK(BM_WalkingEnemiesFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

/// The same frames with the physics step timed too: what the whole frame of a crowd costs.
void BM_WalkingEnemiesWholeFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Level level(n);
    for (auto _ : state) {
        level.physics.fixedStep(level.world, Time::kPhysicsStep);
        level.frame();
    }
    counters(state, level, n);
}
BENCHMARK(BM_WalkingEnemiesWholeFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
