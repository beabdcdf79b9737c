// A level crowded with things to touch: 2,000 coins and 200 spike zones along a straight run, and
// the hero running through them at full speed. One iteration is one physics step with its trigger
// delivery (coins collected, zones hurting and knocking back the hero) — the per-frame cost of a
// level's pickups and hazards.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/runner/Engine.h"
#include "objects/Coin.h"

namespace fs = std::filesystem;
using namespace cloudhop;

namespace {

constexpr int kCoins = 2000, kZones = 200;
constexpr float kRunStart = 4, kRunLength = 1000;  // world units; coins 0.5 apart, a zone every 5
constexpr float kFloorY = -24, kRunSpeed = 6;

/// The shipped templates on a generated map: the player, two checkpoints, the coins and the zones.
fs::path makeLevel() {
    const fs::path src = CLOUDHOP_SOURCE_DIR;
    const fs::path file = fs::temp_directory_path() / "cloudhop-bench-pickups.tmx";
    std::ostringstream objects;
    int id = 1;
    auto point = [&](const char* type, float x, float y, const std::string& props = "") {
        objects << "<object id=\"" << id++ << "\" type=\"" << type << "\" x=\"" << x * 32 << "\" y=\"" << -y * 32
                << "\">" << props << "<point/></object>\n";
    };
    point("CheckPoint", 2, kFloorY);
    // Health enough for every zone on the run: the hero never dies, so every zone keeps hurting.
    point("Player", 2, kFloorY, R"(<properties><property name="maxHealth" type="int" value="1000000"/></properties>)");
    for (int i = 0; i < kCoins; ++i) { point("Coin", kRunStart + 0.5f * static_cast<float>(i), kFloorY + 0.6f); }
    for (int i = 0; i < kZones; ++i) {
        objects << "<object id=\"" << id++ << "\" type=\"GiveDamageToPlayer\" x=\""
                << (kRunStart + 5 * static_cast<float>(i) + 2) * 32 << "\" y=\"" << -(kFloorY + 0.5f) * 32
                << "\" width=\"32\" height=\"16\"/>\n";
    }
    std::ofstream(file) << R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="1100" height="32" tilewidth="32" tileheight="32" infinite="0">
 <tileset firstgid="1" source=")"
                        << (src / "assets/tiles/tiles.tsx").string() << R"("/>
 <objectgroup id="1" name="Objects">
)" << objects.str() << R"( </objectgroup>
</map>
)";
    return file;
}

void BM_RunThroughCoinsAndZones(benchmark::State& state) {
    Log::instance().setEcho(false);
    EngineOptions o;
    o.assetsRoot = (fs::path(CLOUDHOP_SOURCE_DIR) / "assets").string();
    Engine engine(std::move(o));
    engine.start(makeLevel().string());
    for (int f = 0; f < 150; ++f) { engine.step(); }  // past the start panel: the game is being played
    World& world = engine.world();
    SceneObject* hero = nullptr;
    std::vector<SceneObject*> coins;
    for (SceneObject* obj : world.objects()) {
        if (obj->name() == "Player") { hero = obj; }
        if (obj->get<Coin>()) { coins.push_back(obj); }
    }
    if (!hero || coins.size() != static_cast<size_t>(kCoins)) {
        state.SkipWithError("the generated level did not build as expected");
        return;
    }
    const float stepLength = kRunSpeed * Time::kPhysicsStep;
    float x = kRunStart - 1;
    int laps = 0;
    for (auto _ : state) {
        x += stepLength;
        if (x > kRunStart + kRunLength) {
            // A new lap: every coin back, the hero back at the start (not timed).
            state.PauseTiming();
            for (SceneObject* c : coins) { c->setActive(true); }
            x = kRunStart - 1;
            ++laps;
            state.ResumeTiming();
        }
        hero->transform().setPosition({x, kFloorY, 0});
        engine.physics().fixedStep(world, Time::kPhysicsStep);
    }
    int taken = 0;
    for (SceneObject* c : coins) { taken += c->activeSelf() ? 0 : 1; }
    state.counters["coins"] = kCoins;
    state.counters["zones"] = kZones;
    state.counters["laps"] = laps;
    state.counters["takenThisLap"] = taken;
}
BENCHMARK(BM_RunThroughCoinsAndZones)->Unit(benchmark::kMicrosecond);

}  // namespace
