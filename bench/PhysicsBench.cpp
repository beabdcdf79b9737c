// Physics costs that bound a frame: the ray-cast mover's short rays on a long level, trigger
// events as the number of colliders grows, and making and removing physics objects.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TileMerger.h"
#include "engine/physics/TilemapCollider.h"

using namespace cloudhop;

namespace {

// Small deterministic generator: the same level and rays every run.
struct Lcg {
    uint32_t s = 12345;
    uint32_t next() { return s = s * 1664525u + 1013904223u; }
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint32_t>(hi - lo)); }
    float unit() { return static_cast<float>(next() >> 8) / static_cast<float>(1u << 24); }
};

constexpr int kLevelWidth = 2000, kLevelHeight = 50;

/// Ground three tiles deep with holes, and platforms above it; tile rows grow downward from y = 0.
std::vector<uint8_t> levelCells(Lcg& rng) {
    std::vector<uint8_t> cells(static_cast<size_t>(kLevelWidth * kLevelHeight), 0);
    auto set = [&](int x, int y) { cells[static_cast<size_t>(y * kLevelWidth + x)] = 1; };
    for (int x = 0; x < kLevelWidth; ++x) {
        const bool hole = x % 37 >= 33;
        for (int y = kLevelHeight - 3; y < kLevelHeight && !hole; ++y) { set(x, y); }
    }
    for (int i = 0; i < 400; ++i) {
        const int x = rng.range(0, kLevelWidth - 10), y = rng.range(10, kLevelHeight - 6), len = rng.range(3, 9);
        for (int k = 0; k < len; ++k) { set(x + k, y); }
    }
    return cells;
}

struct Ray {
    Vec2 origin, dir;
    float length;
};

/// A level as the ray benchmarks see it: the merged tile ground plus things on other layers.
struct Level {
    World world;
    Physics physics{world};
    std::vector<TileRect> merged;
    Lcg rng;
    Level() {
        Log::instance().setEcho(false);
        merged = TileMerger::merge(levelCells(rng), kLevelWidth, kLevelHeight);
        auto& map = world.create("Ground").add<TilemapCollider>();
        for (const TileRect& r : merged) {
            map.rects.push_back(
                {{r.x + r.w * 0.5f, -(r.y + r.h * 0.5f)}, {static_cast<float>(r.w), static_cast<float>(r.h)}});
        }
        // Bodies and pickups scattered along the level, on other layers, as a real level has them.
        for (int i = 0; i < 400; ++i) {
            SceneObject& o = world.create("thing");
            o.setLayer(i % 2 ? 9 : 10);
            o.transform().setPosition({rng.unit() * kLevelWidth, -kLevelHeight + 3.5f + rng.unit() * 30});
            o.add<BoxCollider>().isTrigger = i % 2 == 0;
        }
        physics.sync();
    }
};

void BM_RaycastOnLevel(benchmark::State& state) {
    Level level;
    // The mover's rays: from just inside a body's box, 0.1 to 1 long, along the axes.
    std::vector<Ray> rays;
    const Vec2 dirs[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int i = 0; i < 4096; ++i) {
        const float x = level.rng.unit() * kLevelWidth;
        const float y = -kLevelHeight + 3 + 0.015f + level.rng.unit() * 30;
        rays.push_back({{x, y}, dirs[i % 4], 0.1f + 0.9f * level.rng.unit()});
    }
    const LayerMask ground = LayerMask::of(0);
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ & 4095];
        const RaycastHit hit = level.physics.raycast(r.origin, r.dir, r.length, ground);
        hits += hit.collider != nullptr;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["rects"] = static_cast<double>(level.merged.size());
    state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(i);
    state.SetItemsProcessed(static_cast<int64_t>(i));
}
BENCHMARK(BM_RaycastOnLevel);

/// The mover's slope probe: straight down with no length limit, from anywhere above the ground.
void BM_RaycastDownUnlimited(benchmark::State& state) {
    Level level;
    std::vector<Vec2> origins;
    for (int i = 0; i < 4096; ++i) {
        origins.push_back({level.rng.unit() * kLevelWidth, -kLevelHeight + 3.5f + level.rng.unit() * 40});
    }
    const LayerMask ground = LayerMask::of(0);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(level.physics.raycast(origins[i++ & 4095], {0, -1}, 1e5f, ground));
    }
    state.SetItemsProcessed(static_cast<int64_t>(i));
}
BENCHMARK(BM_RaycastDownUnlimited);

struct TriggerCallCounter : Component {
    int64_t* calls = nullptr;
    void onTriggerEnter(Collider&) override { ++*calls; }
    void onTriggerStay(Collider&) override { ++*calls; }
};

constexpr int kWarmUpSteps = 60;

void BM_TriggerStep(benchmark::State& state) {
    Log::instance().setEcho(false);
    World world;
    Physics physics(world);
    physics.gravity = {0, 0};
    int64_t calls = 0;
    // Half triggers on a grid 3 apart, half kinematic boxes each overlapping one trigger: the pairs
    // grow with the colliders, as in a level full of pickups.
    const int n = static_cast<int>(state.range(0));
    const int side = 1 + static_cast<int>(std::sqrt(static_cast<double>(n / 2)));
    for (int i = 0; i < n / 2; ++i) {
        const Vec2 at{static_cast<float>(i % side) * 3, static_cast<float>(i / side) * 3};
        SceneObject& zone = world.create("zone");
        zone.transform().setPosition(at);
        zone.add<BoxCollider>().isTrigger = true;
        zone.add<TriggerCallCounter>().calls = &calls;
        SceneObject& body = world.create("body");
        body.transform().setPosition(at + Vec2{0.5f, 0.2f});
        body.add<BoxCollider>();
        body.add<Rigidbody>().setBodyType(BodyType::Kinematic);
    }
    // Still kinematic bodies fall asleep after half a second; timing from the first step would mix
    // that warm-up in, a larger share the fewer steps a large world gets.
    for (int i = 0; i < kWarmUpSteps; ++i) { physics.fixedStep(world, Time::kPhysicsStep); }
    calls = 0;
    for (auto _ : state) { physics.fixedStep(world, Time::kPhysicsStep); }
    state.counters["colliders"] = n;
    state.counters["per_collider"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["callsPerStep"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
    state.SetComplexityN(n);
}
BENCHMARK(BM_TriggerStep)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

void BM_InstantiateAndDestroy(benchmark::State& state) {
    Log::instance().setEcho(false);
    World world;
    Physics physics(world);
    constexpr int kBatch = 100;
    std::vector<SceneObject*> made;
    made.reserve(kBatch);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            SceneObject& o = world.create("debris");
            o.transform().setPosition({static_cast<float>(i), 0});
            o.add<BoxCollider>();
            o.add<Rigidbody>();
            made.push_back(&o);
        }
        physics.sync();  // their fixtures are built, as the next query or step would
        for (SceneObject* o : made) { world.destroy(*o); }
        made.clear();
        world.endOfFrame();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_InstantiateAndDestroy)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

/// What the query index takes for a level 28 tiles tall and `width` long, built as a level loads:
/// a ground with steps and platforms, a coin every few tiles and camera bounds over the whole; then
/// one step. A level ten times as long should cost about ten times the tiles it holds, no more.
void BM_QueryIndexMemory(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    constexpr int kHeight = 28;
    size_t bytes = 0;
    for (auto _ : state) {
        Log::instance().setEcho(false);
        World world;
        Physics physics(world);
        world.services().physics = &physics;
        std::vector<uint8_t> cells(static_cast<size_t>(width) * kHeight, 0);
        auto set = [&](int x, int y) {
            cells[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = 1;
        };
        for (int x = 0; x < width; ++x) {
            const int top = x % 40 < 30 ? kHeight - 3 : kHeight - 5;
            for (int y = top; y < kHeight; ++y) { set(x, y); }
            if (x % 25 >= 10 && x % 25 < 14) { set(x, kHeight - 9); }
        }
        SceneObject& ground = world.create("Ground");
        ground.add<TilemapCollider>().addSolidCells(cells, width, kHeight);
        SceneObject& bounds = world.create("CameraBounds");
        bounds.transform().setPosition(Vec3{static_cast<float>(width) / 2, -kHeight / 2.0f, 0});
        auto& zone = bounds.add<BoxCollider>();
        zone.setSize({static_cast<float>(width), kHeight - 2.0f});
        zone.isTrigger = true;
        for (int x = 2; x < width; x += 4) {
            SceneObject& coin = world.create("Coin");
            coin.transform().setPosition(Vec3{static_cast<float>(x) + 0.5f, -(kHeight - 7.0f), 0});
            auto& box = coin.add<BoxCollider>();
            box.setSize({0.5f, 0.5f});
            box.isTrigger = true;
        }
        physics.fixedStep(world, Time::kPhysicsStep);
        bytes = physics.queryIndexBytes();
        world.clearScene();
    }
    state.counters["index_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_QueryIndexMemory)->Arg(190)->Arg(1900)->Unit(benchmark::kMillisecond);

}  // namespace
