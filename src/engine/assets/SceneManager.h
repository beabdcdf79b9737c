#pragma once
// The scene list and scene loading: a load asked for during a frame happens at that frame's end
// (step 8), or one frame later when the frame must be seen first (a loading overlay); every object
// not kept alive goes, the new scene's objects are made in one batch.
#include <functional>
#include <string>

#include "engine/assets/TiledLoader.h"
#include "engine/core/EngineSystem.h"

namespace cloudhop {

class AssetCache;
class World;

class SceneManager : public EngineSystem {
public:
    explicit SceneManager(AssetCache& assets);

    void loadScene(const std::string& name);
    void loadScene(int buildIndex);
    /// Loads a map file that is not in the scene list (headless runs with --level PATH.tmx).
    void loadSceneFile(const std::string& path);
    /// Loads the scene that is running again (also one opened from a file).
    void reloadActiveScene();
    /// The same, reading its files through `reader` (the bytes a trial build already read).
    void reloadActiveScene(TiledFileReader reader);
    const std::string& activeSceneName() const { return active_; }
    /// The file of the running scene and how messages name it; false when none runs.
    bool activeSceneFile(std::string& path, std::string& shown) const;
    /// Builds a scene file (a Tiled map or a UI scene) into `world`; throws ContentError. Loads
    /// use it, and so does a trial build that checks a file before the running scene gives way.
    static void buildSceneFile(World& world, const AssetCache& assets, const std::string& path,
                               const std::string& shown, const TiledFileReader& reader = TiledLoader::diskReader());
    int activeSceneIndex() const { return activeIndex_; }
    bool loadPending() const { return !pending_.empty(); }
    /// A load asked for in this frame waits for the end of the next one, so that what this frame
    /// shows (a loading overlay put up with the request) is drawn before the scene goes.
    void drawThisFrameBeforeLoading() { holdFrame_ = true; }
    /// Performs a pending load now (used at start-up and by endFrame); throws ContentError.
    void applyPendingLoad(World& world);
    void endFrame(World& world) override;

    /// Called after a scene's objects exist, before their awake (the runner adds the shared level
    /// template and the like here).
    std::function<void(World&, const std::string& sceneName)> onSceneBuilt;
    /// Called when a load happened at a frame's end, after the new scene woke and before that
    /// frame is drawn (none of its objects has run its start code yet).
    std::function<void()> onLoadedAtFrameEnd;
    /// Called as a load begins, before the old scene goes: the world as the new scene will find it.
    std::function<void()> onBeforeLoad;

private:
    AssetCache& assets_;
    std::string pending_;  ///< scene name or file path
    bool pendingIsFile_ = false;
    TiledFileReader pendingReader_;  ///< how the pending load reads its files (none: from disk)
    bool holdFrame_ = false;
    std::string active_;
    std::string activeFile_;  ///< set when the running scene came from a file path
    int activeIndex_ = -1;
};

}  // namespace cloudhop
