#include "engine/runner/WindowRunner.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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
#include "engine/platform/Settings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SdlWindow.h"
#include "engine/runner/Engine.h"
#include "engine/runner/HeadlessRunner.h"
#include "engine/runner/LevelReloader.h"
#include "engine/runner/LevelWatcher.h"
#include "engine/runner/StateDump.h"
#include "engine/runner/WindowFocusPause.h"
#include "engine/runner/WindowFrameClock.h"

namespace cloudhop {

namespace {

const char* kFont = "fonts/pixel.json";

double secondsBetween(Uint64 a, Uint64 b) {
    return static_cast<double>(b - a) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

WindowRunResult WindowRunner::play(const WindowRunOptions& o) {
    WindowRunResult result;
    try {
        InputScript script;
        if (!o.inputFile.empty()) { script = InputScript::load(o.inputFile); }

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
        std::unique_ptr<SdlWindow> window = SdlWindow::open(wo, error);
        if (!window) {
            logLine("No window: " + error);
            result.code = 5;
            return result;
        }
        result.renderer = window->rendererName();

        auto backend = std::make_unique<SdlRenderBackend>(window->renderer(), window->logicalSize(),
                                                          (std::filesystem::path(o.assetsRoot) / kFont).string());
        SdlRenderBackend& draw = *backend;
        EngineOptions eo;
        eo.assetsRoot = o.assetsRoot;
        eo.dataDir = folder ? folder->root().string() : std::string();
        eo.seed = o.seed;
        eo.storeScreenshots = o.storeScreenshots;
        eo.renderBackend = std::move(backend);
        eo.audioBackend = std::make_unique<SdlAudioBackend>();
        Engine engine(std::move(eo));
        draw.setAdaptiveLogicalSize(engine.assets().referenceResolution());
        const Settings& settings = engine.settings();
        window->resize(o.width > 0 ? o.width : settings.window.width, o.height > 0 ? o.height : settings.window.height);
        if (o.fullscreen || settings.window.fullscreen) { window->setFullscreen(true); }
        window->show();
        engine.audio().setMuted(o.mute);
        engine.loop().setRendering(true);
        SdlInputPump pump(engine.input(), window->window());
        World& world = engine.world();
        // A scripted or recorded run must match its headless replay: no pause it could not know of.
        WindowFocusPause focus(world, engine.audio(), engine.input(), o.inputFile.empty() && o.recordFile.empty());

        engine.start(o.scene);
        LevelReloader reloader(engine);
        std::optional<LevelWatcher> watcher;
        std::string watchedScene;
        auto watchRunningScene = [&] {
            std::string path, shown;
            watchedScene = engine.scenes().activeSceneName();
            if (watcher && engine.scenes().activeSceneFile(path, shown)) { watcher->watch(engine.assets(), path); }
        };
        if (o.watch) { watcher.emplace(); }
        watchRunningScene();
        bool reloadAsked = false;
        InputRecorder recorder;
        WindowFrameClock clock;
        Uint64 last = SDL_GetPerformanceCounter();
        const Uint64 first = last;
        bool quit = false;
        bool shotTaken = false;
        while (!quit && (o.frames < 0 || static_cast<int64_t>(result.frames) < o.frames)) {
            draw.updateLetterbox();
            pump.setLetterbox(draw.letterbox());
            const SdlInputPump::WindowEvents ev = pump.pump();
            if (ev.quit) {
                quit = true;
                break;
            }
            if (ev.toggleFullscreen) { window->toggleFullscreen(); }
            if (ev.focusLost) { focus.lost(); }
            if (ev.focusGained) { focus.gained(); }

            const Uint64 now = SDL_GetPerformanceCounter();
            int batch = o.unthrottled ? 1 : clock.advance(secondsBetween(last, now));
            last = now;
            if (batch == 0) {
                const double wait = clock.untilNextFrame();
                if (wait > 0.002) { SDL_Delay(static_cast<Uint32>((wait - 0.001) * 1000)); }
                continue;
            }
            for (int i = 0; i < batch && !quit; ++i) {
                if (o.frames >= 0 && static_cast<int64_t>(result.frames) >= o.frames) { break; }
                const uint64_t frame = world.time().frameCount + 1;
                const bool shot = o.screenshotFrame >= 0 && frame == static_cast<uint64_t>(o.screenshotFrame);
                const bool lastOfBatch =
                    i == batch - 1 || (o.frames >= 0 && static_cast<int64_t>(result.frames) + 1 >= o.frames);
                draw.setDrawing(lastOfBatch || shot);
                if (shot) { engine.render().requestScreenshot(o.screenshotFile); }
                script.feed(engine.input(), frame);
                engine.step();
                ++result.frames;
                reloadAsked = reloadAsked || engine.input().getKeyDown(Key::F5);
                if (!o.recordFile.empty()) { recorder.recordFrame(frame, engine.input()); }
                if (shot) {
                    shotTaken = true;
                    if (draw.screenshotsWritten() == 0) { result.code = 4; }  // the backend said why
                }
            }
            // Between frames, as a scene load at start-up: the next frame plays the reloaded level.
            if (engine.scenes().activeSceneName() != watchedScene) { watchRunningScene(); }
            if (std::exchange(reloadAsked, false) ||
                (watcher && watcher->poll(secondsBetween(first, SDL_GetPerformanceCounter())))) {
                reloader.reload();
                watchRunningScene();
            }
            draw.present();
            ++result.drawn;
        }
        result.seconds = secondsBetween(first, SDL_GetPerformanceCounter());
        if (o.screenshotFrame >= 0 && !shotTaken && !quit) {
            logLine("The run ended before frame " + std::to_string(o.screenshotFrame) + "; no screenshot was written");
            result.code = 4;
        }
        if (int rc = HeadlessRunner::writeOutputs(engine, recorder, o.recordFile, o.dumpStateFile, o.stateHash)) {
            result.code = rc;
        }
        return result;
    } catch (const ContentError& e) {
        logLine(std::string("Content refused: ") + e.what());
        result.code = 3;
        return result;
    }
}

}  // namespace cloudhop
