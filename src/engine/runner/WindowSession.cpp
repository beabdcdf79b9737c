#include "engine/runner/WindowSession.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <utility>

#include "engine/assets/AssetCache.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/SdlInputPump.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SdlWindow.h"
#include "engine/runner/Engine.h"
#include "engine/runner/HeadlessRunner.h"
#include "engine/runner/LevelReloader.h"
#include "engine/runner/LevelWatcher.h"
#include "engine/runner/RunJournal.h"
#include "engine/runner/WindowFocusPause.h"
#include "engine/runner/WindowFrameClock.h"

namespace cloudhop {

namespace {

const char* kFont = "fonts/pixel.json";

// Taken while the program's statics are set up, before main: as near to the process's start as
// the program itself can see.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();

double secondsBetween(Uint64 a, Uint64 b) {
    return static_cast<double>(b - a) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

struct WindowSession::State {
    WindowRunOptions o;
    WindowRunResult result;
    InputScript script;
    std::unique_ptr<SdlWindow> window;
    SdlRenderBackend* draw = nullptr;  // owned by the engine
    std::unique_ptr<Engine> engine;
    std::unique_ptr<SdlInputPump> pump;
    std::unique_ptr<WindowFocusPause> focus;
    std::unique_ptr<LevelReloader> reloader;
    std::optional<LevelWatcher> watcher;
    std::string watchedScene;
    bool reloadAsked = false;
    InputRecorder recorder;
    WindowFrameClock clock;
    Uint64 first = 0, last = 0;
    double frameTime = -1, lastFrameTime = -1;  // the browser's animation frames (seconds), when told
    bool quit = false;
    bool shotTaken = false;
    bool shotAsked = false;  // a screenshot waits for a drawn frame
    bool refused = false;    // content refused during play: no outputs, as for a refusal at start
    bool over = false;
    bool finished = false;

    void watchRunningScene() {
        std::string path, shown;
        watchedScene = engine->scenes().activeSceneName();
        if (watcher && engine->scenes().activeSceneFile(path, shown)) { watcher->watch(engine->assets(), path); }
    }
    bool framesDone() const { return o.frames >= 0 && static_cast<int64_t>(result.frames) >= o.frames; }
};

WindowSession::WindowSession(std::unique_ptr<State> state) : s_(std::move(state)) {}
WindowSession::~WindowSession() = default;

const WindowRunResult& WindowSession::result() const { return s_->result; }

std::unique_ptr<WindowSession> WindowSession::open(const WindowRunOptions& o, WindowRunResult& result) {
    auto s = std::make_unique<State>();
    s->o = o;
    try {
        if (!o.inputFile.empty()) { s->script = InputScript::load(o.inputFile); }

        // A played game keeps its progress: without a folder named, the player's own is used.
        std::string folderError;
        std::optional<DataFolder> folder = DataFolder::resolve(o.dataDir, folderError);
        if (!folder) { logLine("Progress and settings are kept for this run only: " + folderError); }
        if (folder) {
            const std::string logFile = (folder->root() / "cloudhop.log").string();
            if (!Log::instance().openFile(logFile)) { logLine("Cannot write the log file " + logFile); }
        }

        // Hidden until the settings (read with the engine) say how big it should be.
        SdlWindow::Options wo;
        wo.hidden = true;
        wo.software = o.software;
        std::string error;
        s->window = SdlWindow::open(wo, error);
        if (!s->window) {
            logLine("No window: " + error);
            result.code = 5;
            return nullptr;
        }
        s->result.renderer = s->window->rendererName();

        auto backend = std::make_unique<SdlRenderBackend>(s->window->renderer(), s->window->logicalSize(),
                                                          (std::filesystem::path(o.assetsRoot) / kFont).string());
        s->draw = backend.get();
        EngineOptions eo;
        eo.assetsRoot = o.assetsRoot;
        eo.dataDir = folder ? folder->root().string() : std::string();
        eo.seed = o.seed;
        eo.storeScreenshots = o.storeScreenshots;
        // Play keeps its runs; a scripted or recorded run is a replay already.
        eo.journal = o.inputFile.empty() && o.recordFile.empty();
        eo.renderBackend = std::move(backend);
        eo.audioBackend = std::make_unique<SdlAudioBackend>();
        s->engine = std::make_unique<Engine>(std::move(eo));
        Engine& engine = *s->engine;
        s->draw->setAdaptiveLogicalSize(engine.assets().referenceResolution());
#ifndef __EMSCRIPTEN__
        // In a browser the page gives the canvas its size and the fullscreen request is the player's.
        const Settings& settings = engine.settings();
        s->window->resize(o.width > 0 ? o.width : settings.window.width,
                          o.height > 0 ? o.height : settings.window.height);
        if (o.fullscreen || settings.window.fullscreen) { s->window->setFullscreen(true); }
#endif
        s->window->show();
        engine.audio().setMuted(o.mute);
        engine.loop().setRendering(true);
        s->pump = std::make_unique<SdlInputPump>(engine.input(), s->window->window());
        // A scripted or recorded run must match its headless replay: no pause it could not know of.
        s->focus = std::make_unique<WindowFocusPause>(engine.world(), engine.audio(), engine.input(),
                                                      o.inputFile.empty() && o.recordFile.empty());
        engine.start(o.scene);
        s->reloader = std::make_unique<LevelReloader>(engine);
        if (o.watch) { s->watcher.emplace(); }
        s->watchRunningScene();
        s->last = s->first = SDL_GetPerformanceCounter();
        s->clock.dueNow();
    } catch (const ContentError& e) {
        logLine(std::string("Content refused: ") + e.what());
        result.code = 3;
        return nullptr;
    }
    result = s->result;
    return std::unique_ptr<WindowSession>(new WindowSession(std::move(s)));
}

void WindowSession::setFrameTime(double seconds) { s_->frameTime = seconds; }

WindowSession::Pass WindowSession::pass() {
    State& s = *s_;
    if (s.over || s.quit || s.framesDone()) {
        s.over = true;
        return Pass::Over;
    }
    try {
        Engine& engine = *s.engine;
        s.draw->updateLetterbox();
        s.pump->setLetterbox(s.draw->letterbox());
        const SdlInputPump::WindowEvents ev = s.pump->pump();
        if (ev.quit || engine.world().platform().quitRequested()) {
            engine.journal().save();
            s.quit = s.over = true;
            return Pass::Over;
        }
        if (ev.toggleFullscreen) { s.window->toggleFullscreen(); }
        if (ev.focusLost) {
            s.focus->lost();
            engine.journal().save();  // a phone may end a game it no longer shows
        }
        if (ev.focusGained) { s.focus->gained(); }
#ifdef __EMSCRIPTEN__
        // A phone held upright sees the page's "Turn your phone" card over the game: the game is
        // away as when the window loses the focus, until the card goes.
        s.focus->covered(EM_ASM_INT({ return Module.cloudhopCovered && Module.cloudhopCovered() ? 1 : 0; }) != 0);
        if (s.focus->away()) { engine.journal().save(); }  // nothing new to keep: no write
#endif

        const Uint64 now = SDL_GetPerformanceCounter();
        double elapsed = secondsBetween(s.last, now);
        if (s.frameTime >= 0 && s.lastFrameTime >= 0) { elapsed = s.frameTime - s.lastFrameTime; }
        s.lastFrameTime = s.frameTime;
        const int batch = s.o.unthrottled ? 1 : s.clock.advance(elapsed);
        s.last = now;
        if (batch == 0) { return Pass::Idle; }
        World& world = engine.world();
        for (int i = 0; i < batch; ++i) {
            if (s.framesDone()) { break; }
            const uint64_t frame = world.time().frameCount + 1;
            const bool shot = s.o.screenshotFrame >= 0 && frame == static_cast<uint64_t>(s.o.screenshotFrame);
            const bool lastOfBatch =
                i == batch - 1 || (s.o.frames >= 0 && static_cast<int64_t>(s.result.frames) + 1 >= s.o.frames);
            // A frame that is not drawn (a scene's first, before its start code) hands the
            // screenshot on to the next one.
            // Nothing is drawn that nobody can see: under the page's card the frames only step.
            s.draw->setDrawing(!s.focus->isCovered() && (lastOfBatch || shot || s.shotAsked));
            if (shot) {
                engine.render().requestScreenshot(s.o.screenshotFile);
                s.shotAsked = true;
            }
            s.script.feed(engine.input(), frame);
            engine.step();
            ++s.result.frames;
            s.reloadAsked = s.reloadAsked || engine.input().getKeyDown(Key::F5);
            if (!s.o.recordFile.empty()) { s.recorder.recordFrame(frame, engine.input()); }
            if (s.shotAsked && !engine.render().screenshotsPending()) {
                s.shotAsked = false;
                s.shotTaken = true;
                if (s.draw->screenshotsWritten() == 0) { s.result.code = 4; }  // the backend said why
            }
        }
        // Between frames, as a scene load at start-up: the next frame plays the reloaded level.
        if (engine.scenes().activeSceneName() != s.watchedScene) { s.watchRunningScene(); }
        if (std::exchange(s.reloadAsked, false) ||
            (s.watcher && s.watcher->poll(secondsBetween(s.first, SDL_GetPerformanceCounter())))) {
            s.reloader->reload();
            s.watchRunningScene();
        }
        if (s.focus->isCovered()) { return Pass::Unseen; }
        s.draw->present();
        if (++s.result.drawn == 1) {
            s.result.firstFrameSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - kProcessStart).count();
            logInfo("window: first frame shown " + std::to_string(std::lround(s.result.firstFrameSeconds * 1000)) +
                    " ms after start");
        }
        return Pass::Ran;
    } catch (const ContentError& e) {
        logLine(std::string("Content refused: ") + e.what());
        s.result.code = 3;
        s.refused = s.over = true;
        return Pass::Over;
    }
}

double WindowSession::untilNextFrame() const { return s_->clock.untilNextFrame(); }

WindowRunResult WindowSession::finish() {
    State& s = *s_;
    if (s.finished || s.refused) {
        s.finished = true;
        return s.result;
    }
    s.finished = true;
    s.engine->journal().save();
    s.result.seconds = secondsBetween(s.first, SDL_GetPerformanceCounter());
    if (s.o.screenshotFrame >= 0 && !s.shotTaken && !s.quit) {
        logLine("The run ended before frame " + std::to_string(s.o.screenshotFrame) + "; no screenshot was written");
        s.result.code = 4;
    }
    // A store screenshot run that lost a picture has not done its job (each loss is in the log).
    if (s.o.storeScreenshots && s.draw->screenshotsFailed() > 0 && s.result.code == 0) {
        logLine("--store-screenshots: " + std::to_string(s.draw->screenshotsFailed()) + " screenshot(s) not written");
        s.result.code = 4;
    }
    if (int rc =
            HeadlessRunner::writeOutputs(*s.engine, s.recorder, s.o.recordFile, s.o.dumpStateFile, s.o.stateHash)) {
        s.result.code = rc;
    }
    return s.result;
}

}  // namespace cloudhop
