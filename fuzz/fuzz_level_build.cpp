// The whole level build on arbitrary map text: the shipped templates, tilesets and art, a scene made
// of it and a few frames played with some keys held, so field setting, physics shapes, components'
// first frames and teardown all see the input. Refusals are expected; a crash, a sanitizer report or
// any exception other than a refusal is a bug.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/AssetCache.h"
#include "engine/assets/LevelBuilder.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/runner/Engine.h"

namespace {

namespace fs = std::filesystem;

std::shared_ptr<cloudhop::AssetCache> gAssets;
fs::path gLevels;
bool gVerbose = false;  // CLOUDHOP_FUZZ_VERBOSE=1: say what each input did (corpus triage)

// Tilesets and templates the map names are served from the shipped levels folder only.
std::optional<std::string> shippedFile(const std::string& path) {
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(path, ec);
    if (ec) { return std::nullopt; }
    const std::string s = p.string(), root = gLevels.parent_path().string();
    if (s.compare(0, root.size(), root) != 0 || !fs::is_regular_file(p, ec)) { return std::nullopt; }
    return cloudhop::TiledLoader::diskReader()(s);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cloudhop::Log::instance().setEcho(false);
    gVerbose = std::getenv("CLOUDHOP_FUZZ_VERBOSE") != nullptr;
    const fs::path assets = fs::path(CLOUDHOP_SOURCE_DIR) / "assets";
    gLevels = fs::weakly_canonical(assets / "levels");
    gAssets = std::make_shared<cloudhop::AssetCache>(assets.string());
    gAssets->loadAll();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace cloudhop;
    Log::instance().clear();
    EngineOptions o;
    o.sharedAssets = gAssets;
    o.loadSettings = false;
    o.seed = size;
    Engine engine(std::move(o));
    World& world = engine.world();
    try {
        world.beginBatch();
        struct BatchGuard {
            World& w;
            ~BatchGuard() { w.endBatch(); }
        } guard{world};
        LevelBuilder::buildFromText(world, *gAssets, std::string_view(reinterpret_cast<const char*>(data), size),
                                    (gLevels / "fuzz.tmx").string(), shippedFile);
    } catch (const ContentError&) { return 0; }
    engine.loop().setRendering(true);
    const Key keys[] = {Key::Right, Key::Space, Key::X, Key::Left};
    for (int frame = 0; frame < 24; ++frame) {
        if (frame % 6 == 0) { engine.input().queueKey(keys[(frame / 6) % 4], true); }
        if (frame % 6 == 4) { engine.input().queueKey(keys[(frame / 6) % 4], false); }
        engine.step();
    }
    if (gVerbose) { std::fprintf(stderr, "built %zu objects, played 24 frames\n", world.objects().size()); }
    return 0;
}
