// Headless runs that keep nothing of their frames do not draw them. The game must not be able to
// tell: shipped levels played with and without drawing pass through the same states.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/platform/MemoryPrefStore.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/runner/Engine.h"
#include "engine/runner/StateDump.h"

using namespace cloudhop;

namespace {

const std::filesystem::path kSource = CLOUDHOP_SOURCE_DIR;

// One headless game with a fixed seed. Two of these built with the same scene and fed the same
// script differ only in whether they draw, so a difference in their hashes comes from drawing.
struct Play {
    explicit Play(const std::string& scene, bool drawing) : scene(scene) {
        Log::instance().setEcho(false);
        EngineOptions o;
        o.assetsRoot = (kSource / "assets").string();
        // Preferences live in memory and no settings are loaded, so nothing saved by an earlier
        // run can change this one.
        o.prefs = std::make_unique<MemoryPrefStore>();
        o.loadSettings = false;
        o.seed = 5;
        engine = std::make_unique<Engine>(std::move(o));
        // Set before start, so the choice already holds while the scene is being loaded.
        engine->render().setDrawing(drawing);
        engine->start(scene);
    }
    void step(InputScript& script) {
        // Input is fed before the step and under the number of the frame about to run, hence the +
        // 1; feeding it afterwards would deliver it a frame late.
        script.feed(engine->input(), engine->world().time().frameCount + 1);
        engine->step();
    }
    uint64_t hash() { return StateDump::hash(engine->world(), scene, &engine->prefs()); }
    // The cast is unchecked and relies on the headless engine rendering through a
    // NullRenderBackend.
    uint64_t framesDrawn() { return static_cast<NullRenderBackend&>(engine->render().backend()).framesEnded(); }

    std::string scene;
    std::unique_ptr<Engine> engine;
};

TEST(UndrawnFrames, ShippedLevelsPlayToTheSameStatesWithAndWithoutDrawing) {
    struct Case {
        const char* scene;
        const char* input;  // under tests/scenarios/inputs; "" plays without input
        int frames;
    };
    const Case cases[] = {
        {"movement-lab", "movement-lab-win.in", 2400},
        {"movement-lab", "movement-lab-platforms.in", 1500},
        {"combat-lab", "combat-lab-win.in", 2400},
        {"combat-lab", "combat-lab-spikes.in", 1500},
        {"enemy-lab", "enemy-lab-win.in", 2400},
        {"enemy-lab", "enemy-lab-stomp.in", 1500},
        {"MainMenu", "", 600},
        {"sandbox", "", 600},
    };
    // One run after the other: the game's random stream and its single instances are global.
    auto play = [](const Case& c, bool drawing, std::vector<uint64_t>& hashes) {
        InputScript script;
        // An empty name leaves the script as constructed, without events.
        if (*c.input) { script = InputScript::load((kSource / "tests/scenarios/inputs" / c.input).string()); }
        // Local to the lambda, so this engine is gone before the next run builds its own.
        Play run(c.scene, drawing);
        for (int frame = 1; frame <= c.frames; ++frame) {
            run.step(script);
            // A hash each 100 frames: 2400 frames give 24, which narrows a difference down to a
            // stretch of 100 frames.
            if (frame % 100 == 0) { hashes.push_back(run.hash()); }
        }
        return run.framesDrawn();
    };
    for (const Case& c : cases) {
        std::vector<uint64_t> drawnHashes, undrawnHashes;
        // Proves that the two runs really differ in drawing; without these counts, a switch that
        // did nothing would pass the hash comparison.
        EXPECT_EQ(play(c, true, drawnHashes), static_cast<uint64_t>(c.frames)) << c.scene;
        EXPECT_EQ(play(c, false, undrawnHashes), 0u) << c.scene;
        // Must stop here on a mismatch, because the loop indexes both lists by the length of the
        // first.
        ASSERT_EQ(drawnHashes.size(), undrawnHashes.size());
        for (size_t i = 0; i < drawnHashes.size(); ++i) {
            ASSERT_EQ(drawnHashes[i], undrawnHashes[i])
                << c.scene << " " << c.input << ": first differs by frame " << (i + 1) * 100;
        }
    }
}

TEST(UndrawnFrames, AFrameAScreenshotWaitsForIsDrawn) {
    Play run("movement-lab", false);
    InputScript none;
    run.step(none);
    EXPECT_EQ(run.framesDrawn(), 0u);
    run.engine->render().requestScreenshot((std::filesystem::temp_directory_path() / "cloudhop-undrawn.png").string());
    run.step(none);
    // The second step shows that the request is used up: two frames run after it, yet only one is
    // drawn.
    run.step(none);
    EXPECT_EQ(run.framesDrawn(), 1u);
    const auto& shots = static_cast<NullRenderBackend&>(run.engine->render().backend()).screenshotRequests();
    ASSERT_EQ(shots.size(), 1u);
}

}  // namespace
