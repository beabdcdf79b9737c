// Play input that does not come from the built-in keys: a game controller, and keys moved in the
// player's settings. Both must drive the hero and replay from a recording.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/SdlInputPump.h"
#include "engine/input/SdlVirtualGamepad.h"
#include "engine/platform/MemoryPrefStore.h"
#include "engine/runner/Engine.h"
#include "engine/runner/StateDump.h"
#include "flow/GameManager.h"
#include "movement/Controller2D.h"
#include "movement/Player.h"
#include "scenarios/ScenarioRun.h"

using namespace cloudhop;
using cloudhop::test::ScenarioRun;

namespace {

const std::filesystem::path kSource = CLOUDHOP_SOURCE_DIR;

// Play and replay both start from this engine. Preferences live in memory and saved settings are
// not loaded, so nothing stored by an earlier game can make the two differ.
std::unique_ptr<Engine> movementLab() {
    EngineOptions o;
    o.assetsRoot = (kSource / "assets").string();
    o.prefs = std::make_unique<MemoryPrefStore>();
    o.loadSettings = false;
    auto engine = std::make_unique<Engine>(std::move(o));
    engine->loop().setRendering(true);
    engine->start("movement-lab");
    return engine;
}

uint64_t hashOf(Engine& e) { return StateDump::hash(e.world(), "movement-lab", &e.prefs()); }

/// A game played with a virtual controller; every frame is recorded as the runners record it.
class PadRun {
public:
    PadRun() : engine(movementLab()), pump(engine->input(), nullptr) {
        std::string error;
        pad = SdlVirtualGamepad::attach(error);
        // Without a pad, player stays null, and grounded() and at() dereference it. A test has to
        // check pad before it calls either.
        if (!pad) { return; }
        step();  // the pad arrives
        player = engine->world().findObjectOfType<Player>();
    }
    void step() {
        pump.pump();
        // Read before the step, this is the number of the frame about to run. The replay passes
        // the same frameCount + 1 to feed() before its own step, so recorded input lands on the
        // frame that used it.
        const uint64_t frame = engine->world().time().frameCount + 1;
        engine->step();
        recorder.recordFrame(frame, engine->input());
        ++frames;
    }
    /// Steps until `done` holds; false when it never did within `limit` frames.
    bool until(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) { return true; }
            step();
        }
        // The loop tests before each step, so the result of its last step is still unchecked here.
        // With a limit of 600, done is called up to 601 times.
        return done();
    }
    bool grounded() const { return player->controller->collisions.below; }
    Vec3 at() const { return player->transform().position(); }

    // Must stay declared above pump, whose initialiser dereferences it: members are initialised in
    // declaration order.
    std::unique_ptr<Engine> engine;
    SdlInputPump pump;
    std::unique_ptr<SdlVirtualGamepad> pad;
    InputRecorder recorder;
    Player* player = nullptr;
    // Counts the constructor's step too, because the replay has to run exactly as many steps as
    // were recorded.
    int frames = 0;
};

}  // namespace

TEST(PlayInput, AGamepadRunsJumpsCutsTheJumpAndDropsThroughAPlankAndTheRecordingReplaysIt) {
    Log::instance().setEcho(false);
    PadRun run;
    if (!run.pad) { GTEST_SKIP() << "SDL cannot make a virtual game controller here"; }
    ASSERT_NE(run.player, nullptr);
    using B = SdlGamepadMapper::Button;
    using A = SdlGamepadMapper::Axis;
    ASSERT_TRUE(run.until([] { return GameManager::Instance && GameManager::Instance->State == GameState::Playing; }));
    const float startX = run.at().x;

    // Run right with the stick to just under the planks at x 36..41, three units up.
    run.pad->setAxis(A::LeftX, 0.9f);
    // Letting go of the stick at 37.5 leaves 3.5 units to slide in before the planks end at 41.
    ASSERT_TRUE(run.until([&] { return run.at().x >= 37.5f; }));
    EXPECT_GT(run.at().x, startX + 20);
    run.pad->setAxis(A::LeftX, 0);
    ASSERT_TRUE(run.until([&] { return std::fabs(run.player->velocity.x) < 0.01f && run.grounded(); }));
    const float groundY = run.at().y;

    // A tap of A: letting go right after take-off cuts the rise to the short jump's speed.
    run.pad->setButton(B::A, true);
    run.step();
    run.step();
    // The rise must still be faster than minJumpVelocity here, or letting go would have nothing to
    // cut and the next check would prove nothing.
    EXPECT_GT(run.player->velocity.y, run.player->minJumpVelocity);
    run.pad->setButton(B::A, false);
    run.step();
    EXPECT_LE(run.player->velocity.y, run.player->minJumpVelocity);
    float top = groundY;
    // The condition also updates top, so every frame of the flight is sampled, the landing one
    // included.
    ASSERT_TRUE(run.until([&] {
        top = std::max(top, run.at().y);
        return run.grounded();
    }));
    EXPECT_LT(top - groundY, 1.5f) << "a cut jump stays low";
    EXPECT_NEAR(run.at().y, groundY, 0.05f) << "it did not reach the planks";

    // Held: the full jump goes up through the planks and lands on them.
    run.pad->setButton(B::A, true);
    for (int i = 0; i < 25; ++i) { run.step(); }
    run.pad->setButton(B::A, false);
    // The velocity test keeps a contact made while the hero is still rising from counting as the
    // landing.
    ASSERT_TRUE(run.until([&] { return run.player->velocity.y <= 0 && run.grounded(); }));
    EXPECT_NEAR(run.at().y, groundY + 3, 0.05f) << "standing on the planks";

    // The d-pad's down drops back through them.
    run.pad->setButton(B::DpadDown, true);
    for (int i = 0; i < 10; ++i) { run.step(); }
    run.pad->setButton(B::DpadDown, false);
    // This wait may begin with the hero still standing on the planks at groundY + 3. The limit of
    // groundY + 1 lets only a landing on the ground end it.
    ASSERT_TRUE(run.until([&] { return run.player->velocity.y <= 0 && run.grounded() && run.at().y < groundY + 1; }));
    EXPECT_NEAR(run.at().y, groundY, 0.05f);
    for (int i = 0; i < 10; ++i) { run.step(); }

    const uint64_t played = hashOf(*run.engine);
    const std::string recording = run.recorder.text();
    const int frames = run.frames;
    EXPECT_NE(recording.find(" pad down Jump"), std::string::npos);
    run.pad.reset();
    run.engine.reset();

    // No pump is attached to this engine, so the script is what supplies its input.
    auto replay = movementLab();
    InputScript script = InputScript::parse(recording, "recording");
    for (int i = 0; i < frames; ++i) {
        script.feed(replay->input(), replay->world().time().frameCount + 1);
        replay->step();
    }
    EXPECT_EQ(hashOf(*replay), played) << recording;
}

TEST(PlayInput, AKeyMovedInTheSettingsMovesThePlayerAndTheOldKeyNoLongerDoesAndItReplays) {
    ScenarioRun run("rebound");
    // run() hands this data folder to the game, so the file must exist before the first run. The
    // old-key run below checks that the list replaces the built-in keys instead of adding to them.
    std::ofstream(run.dir() / "data" / "settings.json") << R"({"keys": {"MoveRight": ["L"]}})";
    const auto still = run.dir() / "still.txt";
    const auto byNewKey = run.dir() / "new-key.txt";
    const auto byOldKey = run.dir() / "old-key.txt";
    std::ofstream(still) << "# nothing\n";
    std::ofstream(byNewKey) << "130 down L\n200 up L\n";
    std::ofstream(byOldKey) << "130 down Right\n130 down D\n200 up Right\n200 up D\n";
    // Looks at the latest dump on each call, so a position has to be taken before the next run
    // replaces it.
    auto playerX = [&] { return run.object("Player")->find("position")->asArray()[0].asNumber(); };

    ASSERT_EQ(run.run("movement-lab", still, 240), 0) << run.output();
    const double startX = playerX();
    ASSERT_EQ(run.run("movement-lab", byOldKey, 240), 0) << run.output();
    EXPECT_NEAR(playerX(), startX, 1e-4) << "Right and D are no longer bound";

    const auto recording = run.dir() / "recorded.txt";
    ASSERT_EQ(run.run("movement-lab", byNewKey, 240, "--record \"" + recording.string() + "\""), 0) << run.output();
    const double movedX = playerX();
    EXPECT_GT(movedX, startX + 3);
    // Held as a separate Value because the next run() overwrites the state that find() points
    // into.
    const Value played = *run.state().find("objects");

    ASSERT_EQ(run.run("movement-lab", recording, 240), 0) << run.output();
    EXPECT_EQ(*run.state().find("objects"), played) << "the recording replays to the same state";
    EXPECT_EQ(playerX(), movedX);
}
