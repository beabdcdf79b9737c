#include "engine/runner/LevelReloader.h"

#include "engine/assets/AssetCache.h"
#include "engine/assets/FileSnapshot.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/runner/Engine.h"
#include "engine/runner/ReloadNotice.h"

namespace cloudhop {

bool LevelReloader::reload() {
    std::string path, shown;
    if (!engine_.scenes().activeSceneFile(path, shown)) {
        return refuse("No scene is running, so none can be reloaded");
    }
    AssetCache& assets = engine_.assets();
    try {
        assets.reloadTemplates();
    } catch (const ContentError& e) { return refuse(std::string("Reload refused: ") + e.what()); }
    const FileSnapshot read(files_);
    try {
        // The trial's batch is never closed: none of its components wakes, so none touches a
        // service or a single instance, and its end runs no hook.
        World trial;
        trial.services().assets = &assets;
        trial.beginBatch();
        SceneManager::buildSceneFile(trial, assets, path, shown, read.reader());
    } catch (const ContentError& e) {
        assets.restoreTemplates();
        return refuse(std::string("Reload refused: ") + e.what());
    }
    // Between frames, as at start-up: the scene the trial accepted replaces the running one at once,
    // from the same bytes, so a file saved again meanwhile cannot undo the trial's verdict.
    engine_.scenes().reloadActiveScene(read.reader());
    engine_.scenes().applyPendingLoad(engine_.world());
    refusal_.clear();
    logInfo("Reloaded " + shown);
    return true;
}

bool LevelReloader::refuse(const std::string& reason) {
    refusal_ = reason;
    logLine(reason);
    World& world = engine_.world();
    SceneObject* shown = world.find(kNoticeName);
    if (!shown) { shown = &world.create(kNoticeName); }
    ReloadNotice* notice = shown->get<ReloadNotice>();
    if (!notice) { notice = &shown->add<ReloadNotice>(); }
    notice->text = reason;
    return false;
}

}  // namespace cloudhop
