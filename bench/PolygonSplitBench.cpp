// Ground drawn as one long outline: a star of n points read from a Tiled map (its points checked
// for crossings), and made into physics shapes (split into convex pieces); the budget is n = 4096.
#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/TiledLoader.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PolygonCollider.h"

using namespace cloudhop;

namespace {

std::vector<Vec2> star(int points) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points; ++i) {
        const double a = 6.283185307179586 * i / points;
        const float r = i % 2 ? 50.0f : 100.0f;
        pts.push_back({r * float(std::cos(a)), r * float(std::sin(a))});
    }
    return pts;
}

void BM_LoadStarOutline(benchmark::State& state) {
    std::string points;
    for (Vec2 p : star(static_cast<int>(state.range(0)))) {
        points += (points.empty() ? "" : " ") + std::to_string(p.x) + "," + std::to_string(p.y);
    }
    const std::string text =
        "<map version=\"1.8\" orientation=\"orthogonal\" width=\"4\" height=\"4\" tilewidth=\"16\" tileheight=\"16\">"
        "<objectgroup id=\"1\" name=\"Things\"><object id=\"1\" name=\"Ground\" x=\"200\" y=\"200\"><polygon "
        "points=\"" +
        points + "\"/></object></objectgroup></map>";
    const TiledFileReader none = [](const std::string&) { return std::optional<std::string>(); };
    for (auto _ : state) {
        TiledMap map = TiledLoader::loadMapFromString(text, "bench/star.tmx", none);
        benchmark::DoNotOptimize(map.layers.data());
    }
}
BENCHMARK(BM_LoadStarOutline)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_BuildStarCollider(benchmark::State& state) {
    Log::instance().setEcho(false);
    World world;
    Physics physics(world);
    const std::vector<Vec2> outline = star(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SceneObject& o = world.create("Ground");
        o.add<PolygonCollider>().points = outline;
        physics.sync();  // the shapes are built, as the next query or step would
        state.PauseTiming();
        world.destroy(o);
        world.endOfFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildStarCollider)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
