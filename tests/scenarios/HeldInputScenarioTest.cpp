// A control held when play stops never acts once play goes on: a finger or a scripted hold on the
// touch Right button, the Right key and a game controller's MoveRight, each held while the hero runs
// in world1-1 and still held across a death, a continue, a pause, the level-finished panel, a lost
// window focus and a scene change. Once play goes on nothing is held and the hero stands still, both
// while the control is still down and after it is let go.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/PlayActions.h"
#include "engine/platform/MemoryPrefStore.h"
#include "engine/runner/Engine.h"
#include "engine/runner/WindowFocusPause.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSystem.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "movement/Player.h"

using namespace cloudhop;

namespace {

// The ways to hold Right. A new value needs a case in controlName, hold and letGo, and a place in
// the instantiation list at the end.
enum class Control { Finger, ScriptedHold, Key, Pad };
// Death and Continue both kill the hero and press Continue; they differ in whether the control is
// let go while he is dead or only after play went on.
enum class Interruption { Death, Continue, Pause, FinishPanel, FocusLoss, SceneChange };

// The text becomes part of a test name, so it may hold only letters, digits and underscores.
const char* controlName(Control c) {
    switch (c) {
    case Control::Finger:
        return "Finger";
    case Control::ScriptedHold:
        return "ScriptedHold";
    case Control::Key:
        return "Key";
    case Control::Pad:
        return "Pad";
    }
    return "?";
}

const char* interruptionName(Interruption i) {
    switch (i) {
    case Interruption::Death:
        return "Death";
    case Interruption::Continue:
        return "Continue";
    case Interruption::Pause:
        return "Pause";
    case Interruption::FinishPanel:
        return "FinishPanel";
    case Interruption::FocusLoss:
        return "FocusLoss";
    case Interruption::SceneChange:
        return "SceneChange";
    }
    return "?";
}

// Ties the finger's Up to its earlier Down; both must carry the same id.
constexpr int64_t kFinger = 7;
const char* const kRightButton = "Level/Canvas/GUI/Controls/Right";

// Runs the engine inside the test process and advances it frame by frame. Input is only queued by
// hold and letGo, so a step has to follow before it can show any effect.
class LevelRun {
public:
    LevelRun() {
        Log::instance().setEcho(false);
        // The log is shared by every case in the process. Clearing it keeps an earlier case's
        // lines out of the check on the tail at the end of the test.
        Log::instance().clear();
        EngineOptions o;
        o.assetsRoot = std::string(CLOUDHOP_SOURCE_DIR) + "/assets";
        // Preferences live in memory, so progress stored by one case does not reach the next.
        o.prefs = std::make_unique<MemoryPrefStore>();
        o.loadSettings = false;
        engine = std::make_unique<Engine>(std::move(o));
        engine->start("world1-1");
        focus = std::make_unique<WindowFocusPause>(engine->world(), engine->audio(), engine->input(), true);
    }

    Input& input() { return engine->input(); }
    // Looked up on each call because a scene change replaces the hero, and a kept pointer would
    // outlive him. x() needs a hero to be present.
    Player* player() const { return engine->world().findObjectOfType<Player>(); }
    float x() const { return player()->transform().position().x; }
    bool playing() const { return GameManager::Instance && GameManager::Instance->State == GameState::Playing; }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) { engine->step(); }
    }
    // Tests the condition before each step, so one that already holds costs no frame. The last
    // call to done() also counts a condition met by the final step. It may be called several times
    // and should only read state.
    bool until(const std::function<bool()>& done, int limit = 900) {
        for (int i = 0; i < limit && !done(); ++i) { step(); }
        return done();
    }
    // A missing object or one without a button gives false, which lets until() wait for a panel
    // that is not there yet.
    bool buttonTakesInput(const char* name) const {
        SceneObject* o = engine->world().find(name);
        UiButton* b = o ? o->get<UiButton>() : nullptr;
        return b && b->takesInput();
    }
    // Waits first, since a panel may offer its button only some frames after it opens. A failed
    // ASSERT leaves only this function, not the test that called it.
    void click(const char* button) {
        ASSERT_TRUE(until([&] { return buttonTakesInput(button); })) << button << " never took input";
        input().queueButton({button, ButtonEvent::Kind::Click});
        step();
    }

    void hold(Control c) {
        switch (c) {
        case Control::Finger: {
            const auto rect = engine->ui().rectOf(*engine->world().find(kRightButton));
            ASSERT_TRUE(rect.has_value());
            // Presses the middle of the button: a rect at x 100 with width 40 gives 120. The point
            // is kept for letGo, which then needs no button to lift the finger, even if its panel
            // or scene has gone.
            fingerAt_ = {rect->x + rect->w / 2, rect->y + rect->h / 2};
            input().queuePointer(kFinger, fingerAt_, PointerPhase::Down, InputDevice::Touch);
            break;
        }
        case Control::ScriptedHold:
            input().queueButton({kRightButton, ButtonEvent::Kind::Down});
            break;
        case Control::Key:
            input().queueKey(Key::Right, true);
            break;
        case Control::Pad:
            // Queues the action itself, not a key or a touch on the button.
            input().queueAction(PlayActions::MoveRight, true, InputDevice::Gamepad);
            break;
        }
    }
    void letGo(Control c) {
        switch (c) {
        case Control::Finger:
            input().queuePointer(kFinger, fingerAt_, PointerPhase::Up, InputDevice::Touch);
            break;
        case Control::ScriptedHold:
            input().queueButton({kRightButton, ButtonEvent::Kind::Up});
            break;
        case Control::Key:
            input().queueKey(Key::Right, false);
            break;
        case Control::Pad:
            input().queueAction(PlayActions::MoveRight, false, InputDevice::Gamepad);
            break;
        }
    }

    std::unique_ptr<Engine> engine;
    // Declared after the engine so that it is destroyed first, as it is built on the engine's
    // world, audio and input.
    std::unique_ptr<WindowFocusPause> focus;

private:
    Vec2 fingerAt_;
};

using Case = std::tuple<Control, Interruption>;

class HeldInput : public ::testing::TestWithParam<Case> {};

TEST_P(HeldInput, NothingHeldBeforeTheInterruptionActsAfterIt) {
    const auto [control, interruption] = GetParam();
    LevelRun run;
    ASSERT_TRUE(run.until([&] { return run.playing(); }));
    run.step(10);

    // The hero runs on the held control.
    run.hold(control);
    run.step(20);
    // Without this and the distance check below, a control that never worked would pass the rest
    // of the test.
    ASSERT_EQ(run.player()->input.x, 1.0f) << "the control drives the hero";
    const float ranFrom = run.x();
    run.step(10);
    ASSERT_GT(run.x(), ranFrom);

    // Each interruption, and back to play; the control is let go while dead (the first case) or
    // only once play went on, still held through the interruption.
    bool letGo = false;
    switch (interruption) {
    case Interruption::Death:
        LevelManager::Instance->KillPlayer();
        // Thirty frames pass with the control still held by the dead hero, then it is released
        // before Continue is pressed.
        run.step(30);
        run.letGo(control);
        letGo = true;
        run.click("Continue");
        break;
    case Interruption::Continue:
        LevelManager::Instance->KillPlayer();
        run.click("Continue");
        break;
    case Interruption::Pause:
        run.click("PauseButton");
        run.step(20);
        run.click("Resume");
        break;
    case Interruption::FinishPanel:
        // This case does not return to play: it waits for the panel's button and leaves the level
        // in Finish, which the wait after the switch accepts too.
        GameManager::Instance->GameFinish();
        ASSERT_TRUE(run.until([&] { return run.buttonTakesInput("FinishHome"); }));
        break;
    case Interruption::FocusLoss:
        // The focus handlers are called directly, with twenty frames between them, so no real
        // window is needed.
        run.focus->lost();
        run.step(20);
        run.focus->gained();
        break;
    case Interruption::SceneChange:
        run.engine->scenes().reloadActiveScene();
        break;
    }
    ASSERT_TRUE(run.until([&] { return run.playing() || GameManager::Instance->State == GameState::Finish; }));
    run.step(40);  // a run cut short slows to a stop first
    // The resting place is measured once the hero has had time to stop. He must still be there
    // after 20 frames with the control down, or already released in the Death case, and 60 more
    // after that.
    const float at = run.x();
    run.step(20);
    if (!letGo) { run.letGo(control); }
    run.step(60);

    using A = PlayActions;
    // All four actions are checked, not only the MoveRight that was held, so a hold that came back
    // as another action fails too.
    for (std::string_view action : {A::MoveLeft, A::MoveRight, A::Down, A::Jump}) {
        EXPECT_FALSE(run.input().action(action)) << action << " is still held";
    }
    EXPECT_EQ(run.player()->input, Vec2(0, 0));
    EXPECT_NEAR(run.x(), at, 1e-4f) << "the hero moved on a control held before the interruption";
    // A let-go whose button or target went away with its panel or scene is no error.
    for (const std::string& line : Log::instance().tail()) {
        EXPECT_EQ(line.find("UI binding"), std::string::npos) << line;
    }
}

// Four controls by six interruptions give 24 cases.
INSTANTIATE_TEST_SUITE_P(EveryControlAndInterruption, HeldInput,
                         ::testing::Combine(::testing::Values(Control::Finger, Control::ScriptedHold, Control::Key,
                                                              Control::Pad),
                                            ::testing::Values(Interruption::Death, Interruption::Continue,
                                                              Interruption::Pause, Interruption::FinishPanel,
                                                              Interruption::FocusLoss, Interruption::SceneChange)),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Names a case after its pair, such as Finger_Death, so a failure
                             // tells which control and interruption it was.
                             return std::string(controlName(std::get<0>(info.param))) + "_" +
                                    interruptionName(std::get<1>(info.param));
                         });

}  // namespace
