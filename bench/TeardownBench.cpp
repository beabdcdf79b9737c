// Load and teardown of huge legal levels: checkerboards of solid tiles, where no two tiles merge, so
// the one tile collider carries a fixture per solid tile. Each iteration builds the level through the
// engine, runs a few frames (the fixtures are made) and ends the engine (everything torn down); the
// per-tile figure should stay flat from one size to the next.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/runner/Engine.h"

namespace fs = std::filesystem;
using namespace cloudhop;

namespace {

fs::path makeCheckerboard(int side) {
    const fs::path root = fs::temp_directory_path() / ("cloudhop-bench-checkerboard-" + std::to_string(side));
    if (fs::exists(root / "levels/board.tmx")) { return root; }
    fs::create_directories(root / "levels");
    fs::copy_file(fs::path(CLOUDHOP_SOURCE_DIR) / "assets/tiles/tiles.tsx", root / "levels/tiles.tsx",
                  fs::copy_options::overwrite_existing);
    std::ofstream(root / "project.json")
        << R"({"layers": {"0": "Default", "8": "Ground"}, "scenes": [{"name": "board", "file": "levels/board.tmx"}]})";
    std::ofstream out(root / "levels/board.tmx");
    out << R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width=")"
        << side << "\" height=\"" << side << R"(" tilewidth="32" tileheight="32" infinite="0">
 <properties><property name="levelTemplate" value=""/></properties>
 <tileset firstgid="1" source="tiles.tsx"/>
 <layer id="1" name="Ground" width=")"
        << side << "\" height=\"" << side << R"("><data encoding="csv">)";
    std::string row;
    for (int y = 0; y < side; ++y) {
        row.clear();
        for (int x = 0; x < side; ++x) {
            row += (x + y) % 2 == 0 ? "1" : "0";
            if (x + 1 < side || y + 1 < side) { row += ','; }
        }
        out << row << '\n';
    }
    out << "</data></layer>\n</map>\n";
    return root;
}

void BM_CheckerboardLoadAndTeardown(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const fs::path root = makeCheckerboard(side);
    using Clock = std::chrono::steady_clock;
    double loadSeconds = 0, teardownSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        EngineOptions o;
        o.assetsRoot = root.string();
        o.loadSettings = false;
        auto engine = std::make_unique<Engine>(std::move(o));
        engine->start("board");
        for (int i = 0; i < 3; ++i) { engine->step(); }  // past the first fixed physics step: fixtures made
        benchmark::DoNotOptimize(engine->world().objects().size());
        const auto t1 = Clock::now();
        engine.reset();
        const auto t2 = Clock::now();
        loadSeconds += std::chrono::duration<double>(t1 - t0).count();
        teardownSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double tiles = static_cast<double>(side) * side / 2;
    const double n = static_cast<double>(state.iterations());
    state.counters["solid_tiles"] = tiles;
    state.counters["load_ns_per_tile"] = loadSeconds / n / tiles * 1e9;
    state.counters["teardown_ns_per_tile"] = teardownSeconds / n / tiles * 1e9;
}
BENCHMARK(BM_CheckerboardLoadAndTeardown)
    ->Arg(256)
    ->Arg(512)
    ->Arg(1024)
    ->Arg(2048)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
