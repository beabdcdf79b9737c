/*
 * Keeps one pending scene request and carries it out at a frame's end. The load and reload calls
 * only record a scene name or file path, so a later request replaces one still waiting. endFrame
 * hands the request to applyPendingLoad, which resolves it, clears the world and builds the new
 * scene through buildSceneFile. The running scene is remembered either as an index into the scene
 * list or as a file path, and a reload goes by whichever is set.
 */
#include "engine/assets/SceneManager.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "engine/assets/AssetCache.h"
#include "engine/assets/Instantiator.h"
#include "engine/assets/LevelBuilder.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace cloudhop {

SceneManager::SceneManager(AssetCache& assets) : assets_(assets) {}

void SceneManager::loadScene(const std::string& name) {
    pending_ = name;
    pendingIsFile_ = false;
    pendingReader_ = nullptr;
}

void SceneManager::loadScene(int buildIndex) {
    const auto& scenes = assets_.scenes();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) {
        logLine("Scene index " + std::to_string(buildIndex) + " is not in the scene list");
        return;
    }
    loadScene(scenes[static_cast<size_t>(buildIndex)].name);
}

void SceneManager::loadSceneFile(const std::string& path) {
    pending_ = path;
    pendingIsFile_ = true;
    pendingReader_ = nullptr;
}

// The reader is stored after the plain reload, because loadScene and loadSceneFile both reset
// pendingReader_.
void SceneManager::reloadActiveScene(TiledFileReader reader) {
    reloadActiveScene();
    if (!pending_.empty()) { pendingReader_ = std::move(reader); }
}

void SceneManager::reloadActiveScene() {
    if (activeIndex_ >= 0) {
        loadScene(activeIndex_);
    } else if (!activeFile_.empty()) {
        loadSceneFile(activeFile_);
    } else {
        logLine("No scene is running, so none can be reloaded");
    }
}

void SceneManager::endFrame(World& world) {
    // The hold is used up by this one call, so a held load goes ahead at the next frame's end.
    if (std::exchange(holdFrame_, false)) { return; }
    if (pending_.empty()) { return; }
    applyPendingLoad(world);
    if (onLoadedAtFrameEnd) { onLoadedAtFrameEnd(); }
}

namespace {

// The comparison is case-sensitive, so map.TMX does not match .tmx.
bool endsWith(const std::string& s, const char* suffix) {
    std::string_view suf(suffix);
    return s.size() >= suf.size() && s.compare(s.size() - suf.size(), suf.size(), suf) == 0;
}

void buildUiScene(World& world, const AssetCache& assets, const std::string& path, const std::string& shown,
                  const TiledFileReader& reader) {
    const std::optional<std::string> text = reader(path);
    if (!text) { throw ContentError(shown, "", "", "cannot be read"); }
    Value v;
    std::string err;
    if (!json::parse(*text, v, err)) { throw ContentError(shown, "", "", "not valid JSON: " + err); }
    // A UI scene is a list of root objects (or one root object).
    std::vector<TemplateNode> roots;
    if (v.isArray()) {
        for (const auto& n : v.asArray()) { roots.push_back(TemplateLoader::parseNode(n, shown, "", 0)); }
    } else {
        roots.push_back(TemplateLoader::parseNode(v, shown, "", 0));
    }
    // Every root has been parsed by now, so a malformed node throws before the first object is
    // made. Fields are applied once all roots exist, and checkRequired runs last, when the fields
    // have been filled in.
    Instantiator inst(world, assets);
    for (const auto& r : roots) { inst.buildNode(r, shown, nullptr); }
    inst.applyFields();
    inst.checkRequired();
}

}  // namespace

void SceneManager::buildSceneFile(World& world, const AssetCache& assets, const std::string& path,
                                  const std::string& shown, const TiledFileReader& reader) {
    if (endsWith(path, ".tmx")) {
        LevelBuilder::build(world, assets, path, shown, reader);
    } else if (endsWith(path, ".json")) {
        buildUiScene(world, assets, path, shown, reader);
    } else {
        throw ContentError(shown, "", "", "a scene is a Tiled map (.tmx) or a UI scene (.json)");
    }
}

bool SceneManager::activeSceneFile(std::string& path, std::string& shown) const {
    if (activeIndex_ >= 0) {
        const SceneEntry& e = assets_.scenes()[static_cast<size_t>(activeIndex_)];
        path = assets_.pathOf(e.file);
        shown = "assets/" + e.file;
        return true;
    }
    if (!activeFile_.empty()) {
        path = activeFile_;
        shown = activeFile_;
        return true;
    }
    return false;
}

void SceneManager::applyPendingLoad(World& world) {
    // Taking the request out first means that a load that throws is not tried again at the next
    // frame's end.
    std::string target = std::exchange(pending_, std::string());
    const TiledFileReader reader = std::exchange(pendingReader_, nullptr);
    bool isFile = pendingIsFile_;
    std::string path, shown, name;
    if (isFile) {
        path = target;
        shown = target;
        name = target;
        // A path such as maps/cave.tmx gives the name cave. If the scene list has that name, the
        // load counts as that scene and activeFile_ stays empty.
        size_t slash = name.find_last_of('/');
        if (slash != std::string::npos) { name = name.substr(slash + 1); }
        size_t dot = name.rfind('.');
        if (dot != std::string::npos) { name = name.substr(0, dot); }
        activeIndex_ = assets_.sceneIndex(name);
    } else {
        int idx = assets_.sceneIndex(target);
        // An unknown name throws here, while the old scene is still whole.
        if (idx < 0) { throw ContentError("assets/project.json", "", "scenes", "no scene named '" + target + "'"); }
        const SceneEntry& e = assets_.scenes()[static_cast<size_t>(idx)];
        path = assets_.pathOf(e.file);
        shown = "assets/" + e.file;
        name = e.name;
        activeIndex_ = idx;
    }
    if (onBeforeLoad) { onBeforeLoad(); }
    world.clearScene();
    // Nothing held in the old scene acts in the new one: a key or finger still down counts again
    // once it goes down anew.
    if (Input* input = world.services().input) { input->releaseAll(); }
    world.beginBatch();
    // The destructor closes the batch even when building throws. It runs as this function ends, so
    // whatever onSceneBuilt adds belongs to the same batch.
    struct BatchGuard {
        World& w;
        ~BatchGuard() { w.endBatch(); }
    } guard{world};
    active_ = name;
    activeFile_ = isFile && activeIndex_ < 0 ? path : std::string();
    buildSceneFile(world, assets_, path, shown, reader ? reader : TiledLoader::diskReader());
    if (onSceneBuilt) { onSceneBuilt(world, name); }
}

}  // namespace cloudhop
