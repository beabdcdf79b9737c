#pragma once
// One running game: the world, its frame loop and every engine service, wired together. The
// headless runner, the window front end, tests and benchmarks all start from here.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/World.h"
#include "engine/platform/PrefStore.h"
#include "engine/platform/Settings.h"
#include "engine/render/RenderBackend.h"

namespace cloudhop {

class AssetCache;
class AudioBackend;
class AudioSystem;
class Input;
class OfflineAdService;
class Physics;
class Platform;
class PrefStore;
class RenderBackend;
class RenderSystem;
class RunJournal;
class SceneManager;
class UiSystem;

struct EngineOptions {
    std::string assetsRoot = "assets";
    /// Stored progress: a folder for the SQLite store; empty keeps progress in memory only.
    std::string dataDir;
    uint64_t seed = 0;
    std::unique_ptr<RenderBackend> renderBackend;  ///< null: the recording null backend
    std::unique_ptr<AudioBackend> audioBackend;    ///< null: the recording null backend
    std::unique_ptr<PrefStore> prefs;              ///< overrides dataDir (tests)
    bool loadAssets = true;
    /// Assets already loaded, shared between engines made one after another (fuzzing, soak runs);
    /// when set, assetsRoot and loadAssets are not used.
    std::shared_ptr<AssetCache> sharedAssets;
    /// Read settings.json (shipped defaults, then the player's file in the data folder).
    bool loadSettings = true;
    /// Adds the store screenshot tool (the component "ScreenCaptureWide") to every scene loaded.
    bool storeScreenshots = false;
    /// Keep the run of every level played in the store, so a killed game can resume it.
    bool journal = false;
};

class Engine {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    World& world() { return *world_; }
    FrameLoop& loop() { return *loop_; }
    AssetCache& assets() { return *assets_; }
    SceneManager& scenes() { return *scenes_; }
    Input& input() { return *input_; }
    AudioSystem& audio() { return *audio_; }
    RenderSystem& render() { return *render_; }
    Physics& physics() { return *physics_; }
    UiSystem& ui() { return *ui_; }
    PrefStore& prefs() { return *prefs_; }
    Platform& platform() { return *platform_; }
    Settings& settings() { return settings_; }
    OfflineAdService& ads() { return *ads_; }
    RunJournal& journal() { return *journal_; }

    /// Loads a scene by name (or a .tmx/.json path) at once; throws ContentError on bad content.
    void start(const std::string& sceneOrPath);
    /// One frame; then the journal takes its input, and a resume the menu asked for happens.
    void step();

    /// Rebuilds the saved run: its level, replayed undrawn and silent frame by frame against the
    /// stored progress as it was when the run began, then the store's own values again. Leaves the
    /// world at the run's last kept frame and true; false (one line, the saved run removed, the
    /// stored progress untouched) when there is none or it does not replay to the same progress.
    bool resumeSavedRun();
    /// After a resume: shows the level's pause panel.
    void showResumedPaused();

private:
    std::shared_ptr<AssetCache> assets_;
    std::unique_ptr<World> world_;
    std::unique_ptr<FrameLoop> loop_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<OfflineAdService> ads_;
    Settings settings_;
    std::unique_ptr<RunJournal> journal_;  // after prefs_: it goes first
};

}  // namespace cloudhop
