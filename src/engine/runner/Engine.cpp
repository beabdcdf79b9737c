/*
 * Builds the services, wires them to one world and one preference store, runs frames and brings
 * back a saved run. `start` loads the first scene and `step` runs a frame, then lets the journal
 * look at it. When the journal hands over a resume request, the recorded input is replayed through
 * the same frame loop with drawing and sound off. The engine owns the services; components reach
 * them through the plain pointers in the world's `Services`.
 */
#include "engine/runner/Engine.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/AssetCache.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/physics/Physics.h"
#include "engine/platform/MemoryPrefStore.h"
#include "engine/platform/OfflineAdService.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SqlitePrefStore.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/runner/RunJournal.h"
#include "engine/ui/UiSystem.h"

namespace cloudhop {

// The order of construction matters: the platform takes the data folder and the renderer, the
// settings need the platform's folder, the ads, volumes and key bindings need the settings, and
// the journal needs the digest of those bindings.
Engine::Engine(EngineOptions o) {
    Random::seed(o.seed);
    if (o.sharedAssets) {
        assets_ = std::move(o.sharedAssets);
    } else {
        assets_ = std::make_shared<AssetCache>(o.assetsRoot);
        if (o.loadAssets) { assets_->loadAll(); }
    }
    world_ = std::make_unique<World>();
    loop_ = std::make_unique<FrameLoop>(*world_);

    std::optional<DataFolder> folder;
    // A store passed in wins over `dataDir`, and the folder then stays unset even if a directory
    // was named.
    if (o.prefs) {
        prefs_ = std::move(o.prefs);
    } else if (!o.dataDir.empty()) {
        std::string error;
        folder = DataFolder::resolve(o.dataDir, error);
        if (folder) {
            prefs_ = SqlitePrefStore::openIn(*folder);
        } else {
            logLine("Progress is kept for this run only: " + error);
        }
    }
    // Covers every way to arrive without a store: no directory given, a folder that did not
    // resolve, or an `openIn` that returned none.
    if (!prefs_) { prefs_ = std::make_unique<MemoryPrefStore>(); }

    input_ = std::make_unique<Input>();
    physics_ = std::make_unique<Physics>(*world_);
    ui_ = std::make_unique<UiSystem>();
    audio_ = std::make_unique<AudioSystem>(o.audioBackend ? std::move(o.audioBackend)
                                                          : std::make_unique<NullAudioBackend>());
    render_ = std::make_unique<RenderSystem>(o.renderBackend ? std::move(o.renderBackend)
                                                             : std::make_unique<NullRenderBackend>());
    scenes_ = std::make_unique<SceneManager>(*assets_);
    // `folder` is moved away here, so code further down asks the platform for it.
    platform_ = std::make_unique<Platform>(std::move(folder), std::make_unique<UrlOpener>(), render_.get());
    render_->drawUi = [this](RenderBackend& b) { ui_->draw(*world_, b); };
    render_->artPixelsPerUnit = assets_->pixelsPerUnit();
    render_->layoutUi = [this](Vec2 screen) { ui_->layoutAtFrameEnd(*world_, screen); };
    // A scene loaded at a frame's end is first drawn after its first update, when its start code
    // has put its panels as they are meant to be seen.
    scenes_->onLoadedAtFrameEnd = [this] { render_->holdNextDraw(); };

    // These pointers own nothing. `settings`, `ads` and `journal` follow below, once their values
    // exist.
    Services& s = world_->services();
    s.physics = physics_.get();
    s.input = input_.get();
    s.audio = audio_.get();
    s.render = render_.get();
    s.ui = ui_.get();
    s.prefs = prefs_.get();
    s.assets = assets_.get();
    s.scenes = scenes_.get();
    s.platform = platform_.get();

    // Without `loadSettings` the defaults in `settings_` drive the ads, volumes and keys below.
    if (o.loadSettings) {
        std::filesystem::path defaults = assets_->pathOf("settings.json");
        const DataFolder* data = platform_->dataFolder();
        settings_ = data ? Settings::load(defaults, *data) : Settings::load(defaults, std::filesystem::path());
    }
    s.settings = &settings_;
    OfflineAdService::Options adOptions;
    adOptions.loadDelaySeconds = settings_.offlineAds.loadDelaySeconds;
    adOptions.fillRate = settings_.offlineAds.fillRate;
    adOptions.seed = o.seed;
    ads_ = std::make_unique<OfflineAdService>(*world_, adOptions);
    s.ads = ads_.get();
    audio_->setMasterVolume(settings_.volumes.master);
    audio_->setBusVolume(AudioSystem::Bus::Music, settings_.volumes.music);
    audio_->setBusVolume(AudioSystem::Bus::Effects, settings_.volumes.sfx);
    // The settings name every binding: a key moved to another action no longer does the old one.
    input_->clearBindings();
    for (const auto& [action, keys] : settings_.keys) {
        for (const auto& name : keys) {
            Key k = keyFromName(name);
            if (k == Key::None) {
                logLine("settings: key '" + name + "' of " + action + " is not a key name");
            } else {
                input_->bindKey(action, k);
            }
        }
    }

    // Hashes the names as the settings spell them, including keys that could not be bound. An
    // action Jump with keys A and B goes in as `Jump=A=B;`, and the separators keep the keys A and
    // B apart from a single key AB.
    uint64_t keysDigest = 0xcbf29ce484222325ull;  // FNV-1a of every binding
    for (const auto& [action, keys] : settings_.keys) {
        for (const std::string* text : {&action}) {
            for (char c : *text) { keysDigest = (keysDigest ^ static_cast<unsigned char>(c)) * 0x100000001b3ull; }
        }
        for (const auto& name : keys) {
            keysDigest = (keysDigest ^ '=') * 0x100000001b3ull;
            for (char c : name) { keysDigest = (keysDigest ^ static_cast<unsigned char>(c)) * 0x100000001b3ull; }
        }
        keysDigest = (keysDigest ^ ';') * 0x100000001b3ull;
    }
    journal_ = std::make_unique<RunJournal>(*world_, *input_, *prefs_, *assets_, *scenes_, keysDigest);
    journal_->setEnabled(o.journal);
    s.journal = journal_.get();
    scenes_->onBeforeLoad = [this] { journal_->noteLoadBegins(); };

    if (o.storeScreenshots) {
        // Looked up by name: the tool is a game component, which the engine never includes.
        scenes_->onSceneBuilt = [](World& world, const std::string&) {
            if (const TypeInfo* tool = ComponentRegistry::instance().find("ScreenCaptureWide")) {
                world.create("ScreenCaptureWide").add(*tool);
            } else {
                logLine("--store-screenshots: this build has no ScreenCaptureWide");
            }
        };
    }

    // Frame order: input, then UI routing of this frame's pointers, physics, ..., scene loads, drawing.
    loop_->addSystem(*input_);
    loop_->addSystem(*ui_);
    loop_->addSystem(*ads_);
    loop_->addSystem(*physics_);
    loop_->addSystem(*audio_);
    loop_->addSystem(*scenes_);
    loop_->addSystem(*render_);
}

Engine::~Engine() {
    // Scene objects go first: their components still talk to the services while they are destroyed.
    world_->clearScene();
    // Walks a copy, because destroying an object can change the world's own list; the check skips
    // those that went down along with an earlier one.
    for (SceneObject* o : std::vector<SceneObject*>(world_->objects())) {
        if (!o->isDestroyed()) { world_->destroyNow(*o); }
    }
    world_->endOfFrame();
}

// The request is taken before the replay starts, so a failed resume is not tried again on the next
// frame. The replay steps `loop_` directly and so never comes back through here.
void Engine::step() {
    loop_->step();
    journal_->afterFrame();
    if (journal_->takeResumeRequest() && resumeSavedRun()) { showResumedPaused(); }
}

// Returns true once the replay has reached the saved frame and ended with the progress now stored;
// the world, clock and random state then stay where it left them. With no saved run nothing is
// touched. On any failure found here the run is discarded and the first scene requested.
bool Engine::resumeSavedRun() {
    std::optional<SavedRun> run = journal_->savedRun();
    if (!run) { return false; }
    InputScript script = InputScript::parse(run->events, RunJournal::kRecord);  // checked by savedRun
    // Remembered so that sound muted before the replay is still muted after it.
    const bool drawing = render_->drawing();
    const bool muted = audio_->muted();
    render_->setDrawing(false);
    audio_->setMuted(true);
    std::string failure;
    std::vector<std::pair<std::string, int32_t>> replayed;
    // Each path below closes this with either `endReplay` or `abortReplay`.
    journal_->beginReplay();
    {
        // A rehearsal: the run's own writes of progress were kept as it was played; the replay
        // makes them again against the values it began with, and none of them counts.
        PrefStore::Batch rehearsal(*prefs_);
        // Abandoned up front, so the writes are dropped however the scope is left, including by an
        // exception.
        rehearsal.abandon();
        for (const auto& [key, value] : prefs_->all()) {
            // Needs `run->values` sorted by key. Keys the run did not begin with are removed: if
            // it began with only `coins`, a later `skin` goes.
            auto at = std::lower_bound(run->values.begin(), run->values.end(), key,
                                       [](const auto& entry, const std::string& k) { return entry.first < k; });
            if (at == run->values.end() || at->first != key) { prefs_->deleteKey(key); }
        }
        for (const auto& [key, value] : run->values) { prefs_->setInt(key, value); }
        // Clock and random state go back before the level loads, so its start code already runs on
        // the run's own values.
        world_->time() = run->start;
        Random::restore(run->random);
        try {
            scenes_->loadScene(run->level);
            scenes_->applyPendingLoad(*world_);
            // Read after the load, as the frames are counted from here; each frame's input is fed
            // before the step that consumes it.
            const uint64_t first = world_->time().frameCount;
            for (uint64_t k = 1; k <= run->through; ++k) {
                script.feed(*input_, k);
                loop_->step();
                // The level must stay active and the counter must rise by one a step: from 100,
                // the third step has to end at 103.
                if (scenes_->activeSceneName() != run->level || world_->time().frameCount != first + k) {
                    failure = "its replay left the level at frame " + std::to_string(k);
                    break;
                }
            }
            // Has to be read inside this scope, before the rehearsal's values are dropped.
            replayed = prefs_->all();
        } catch (const ContentError& e) { failure = std::string("its level no longer loads: ") + e.what(); }
    }
    render_->setDrawing(drawing);
    audio_->setMuted(muted);
    if (failure.empty()) {
        // Outside the scope the store shows the real progress again, which the replay must match
        // exactly.
        const std::vector<std::pair<std::string, int32_t>> stored = prefs_->all();
        if (replayed != stored) {
            // Name the first difference: the progress changed since (a purchase in the menu), or
            // the run played differently.
            auto [a, b] = std::mismatch(replayed.begin(), replayed.end(), stored.begin(), stored.end());
            // Picks the smaller key at the first difference, so an entry missing on one side is
            // the one named. If the replay has coins and lives but the store has coins, hats and
            // lives, the key is hats and the replay's value reads "none". The lists differ, so at
            // most one iterator is at its end.
            const std::string key =
                a != replayed.end() && (b == stored.end() || a->first <= b->first) ? a->first : b->first;
            auto value = [&](const std::vector<std::pair<std::string, int32_t>>& v) {
                for (const auto& [k, x] : v) {
                    if (k == key) { return std::to_string(x); }
                }
                return std::string("none");
            };
            failure = "its replay ends with " + key + " = " + value(replayed) + " but the stored progress holds " +
                      value(stored);
        }
    }
    if (!failure.empty()) {
        // The replay is closed before its run is thrown away. The scene load is only requested
        // here, while `start` and the replay apply theirs at once.
        journal_->abortReplay();
        journal_->discard(failure);
        scenes_->loadScene(0);  // back to the first scene, the main menu
        return false;
    }
    journal_->endReplay(*run);
    logLine("Resumed " + run->title() + " at frame " + std::to_string(run->through));
    return true;
}

// Called only after a successful resume, when drawing and sound are back at their earlier
// settings.
void Engine::showResumedPaused() {
    if (journal_->onResumed) { journal_->onResumed(); }
}

// A slash or a map or JSON ending means a file; anything else is a scene name. So `maps/one.tmx`
// is loaded as a file and `one` is looked up by name.
void Engine::start(const std::string& sceneOrPath) {
    bool isFile =
        sceneOrPath.find('/') != std::string::npos || sceneOrPath.ends_with(".tmx") || sceneOrPath.ends_with(".json");
    if (isFile) {
        scenes_->loadSceneFile(sceneOrPath);
    } else {
        scenes_->loadScene(sceneOrPath);
    }
    // Applies the request now instead of leaving it to the frame loop, so the scene is there
    // before the first `step`.
    scenes_->applyPendingLoad(*world_);
}

}  // namespace cloudhop
