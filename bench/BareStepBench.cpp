// The floor under BM_TriggerStep: a bare Box2D world holding the same bodies, stepped with nothing
// of ours around it. Box2D walks every body of its world on every step, awake or not, so this is
// what a step costs per collider before a single trigger event is found or sent.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Time.h"

namespace {

constexpr int kWarmUpSteps = 60;  // still kinematic bodies are asleep after half a second

b2Body* addBox(b2World& world, b2BodyType type, b2Vec2 at, bool sensor) {
    b2BodyDef def;
    def.type = type;
    def.position = at;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.isSensor = sensor;
    body->CreateFixture(&fd);
    return body;
}

/// Arg 0: colliders, laid out as BM_TriggerStep lays them. Arg 1: 1 keeps the still trigger zones
/// in the stepped world, 0 leaves them out (only the kinematic boxes are stepped).
void BM_BareBox2DStep(benchmark::State& state) {
    b2World world(b2Vec2(0, 0));
    const int n = static_cast<int>(state.range(0));
    const bool zones = state.range(1) != 0;
    const int side = 1 + static_cast<int>(std::sqrt(static_cast<double>(n / 2)));
    for (int i = 0; i < n / 2; ++i) {
        const b2Vec2 at(static_cast<float>(i % side) * 3, static_cast<float>(i / side) * 3);
        if (zones) { addBox(world, b2_staticBody, at, true); }
        addBox(world, b2_kinematicBody, at + b2Vec2(0.5f, 0.2f), false);
    }
    for (int i = 0; i < kWarmUpSteps; ++i) { world.Step(cloudhop::Time::kPhysicsStep, 8, 3); }
    for (auto _ : state) { world.Step(cloudhop::Time::kPhysicsStep, 8, 3); }
    state.counters["per_collider"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareBox2DStep)
    ->Args({100, 1})
    ->Args({30000, 1})
    ->Args({100, 0})
    ->Args({30000, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
