// Level load and start-up: a 2000 × 50 tile map read from disk and built into a scene (tile layers,
// merged collision, objects from templates), and the engine's start-up with every shipped asset.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/AssetCache.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/World.h"
#include "engine/runner/Engine.h"

namespace fs = std::filesystem;
using namespace cloudhop;

namespace {

/// Writes assets for a long level: ground with holes, platforms and 200 crates.
fs::path makeLongLevel() {
    fs::path root = fs::temp_directory_path() / "cloudhop-bench-long-level";
    // The map is the last file written, so finding it means the others were written before it. The
    // folder is then reused as it stands: after changing anything generated below, delete it or
    // the old level is loaded.
    if (fs::exists(root / "levels" / "long.tmx")) { return root; }
    fs::create_directories(root / "levels");
    fs::create_directories(root / "templates");
    // Placed beside the map, which names its tileset by the bare file name.
    fs::copy_file(fs::path(CLOUDHOP_SOURCE_DIR) / "assets/tiles/tiles.tsx", root / "levels/tiles.tsx",
                  fs::copy_options::overwrite_existing);
    std::ofstream(root / "project.json")
        << R"({"layers": {"0": "Default", "8": "Ground"}, "scenes": [{"name": "long", "file": "levels/long.tmx"}]})";
    std::ofstream(root / "templates/Crate.json")
        << R"({"name": "Crate", "components": [{"type": "BoxCollider", "size": [0.9, 0.9]}, {"type": "Rigidbody"}]})";
    const int w = 2000, h = 50;
    std::ostringstream csv;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int gid = 0;
            // Leaves a gap of four columns in every 97, at x 0 to 3, 97 to 100 and so on; row 44
            // gets a different tile from the rows below it.
            if (y >= 44 && (x % 97) > 3) { gid = y == 44 ? 3 : 1; }
            if (y == 30 && (x % 23) < 5) { gid = 28; }
            // Each cell but the very last is followed by a comma, the ends of rows included.
            csv << gid << (x + 1 < w || y + 1 < h ? "," : "");
        }
        csv << "\n";
    }
    std::ostringstream objects;
    for (int i = 0; i < 200; ++i) {
        // One crate every ten tiles of 32 pixels, in the middle of its column; the last, at 199 *
        // 320 + 16 = 63696, is still inside the map's 64000. Row 40 is four above the ground.
        objects << "<object id=\"" << i + 1 << "\" type=\"Crate\" x=\"" << i * 320 + 16 << "\" y=\"" << 40 * 32
                << "\"><point/></object>\n";
    }
    // The sizes in this text repeat w and h by hand and must be changed together with them.
    std::ofstream(root / "levels/long.tmx") << R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="2000" height="50" tilewidth="32" tileheight="32" infinite="0">
 <tileset firstgid="1" source="tiles.tsx"/>
 <layer id="1" name="Ground" width="2000" height="50"><data encoding="csv">)"
                                            << csv.str() << R"(</data></layer>
 <objectgroup id="2" name="Objects">)" << objects.str()
                                            << R"(</objectgroup>
</map>)";
    return root;
}

void BM_LoadLongLevel(benchmark::State& state) {
    fs::path root = makeLongLevel();
    AssetCache assets(root.string());
    // Assets are read once, outside the timing; each pass then builds the scene into a new World,
    // whose destruction is timed too.
    assets.loadAll();
    SceneManager scenes(assets);
    for (auto _ : state) {
        World world;
        scenes.loadScene("long");
        scenes.applyPendingLoad(world);
        benchmark::DoNotOptimize(world.objects().size());
    }
    state.SetLabel("2000x50 tiles, 200 objects");
}
BENCHMARK(BM_LoadLongLevel)->Unit(benchmark::kMillisecond);

// Here the engine is created, started and destroyed within each pass, so reading the assets is
// part of the figure.
void BM_StartUpShippedGame(benchmark::State& state) {
    for (auto _ : state) {
        EngineOptions o;
        o.assetsRoot = (fs::path(CLOUDHOP_SOURCE_DIR) / "assets").string();
        Engine engine(std::move(o));
        engine.start("sandbox");
        benchmark::DoNotOptimize(engine.world().objects().size());
    }
    state.SetLabel("every shipped asset, then the sandbox level");
}
BENCHMARK(BM_StartUpShippedGame)->Unit(benchmark::kMillisecond);

}  // namespace
