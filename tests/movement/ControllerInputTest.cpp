/*
 * Checks that the on-screen buttons reach the player through ControllerInput, and that they do so
 * while the game is being played. A test names the operations for a frame; Touches looks them up
 * by name and calls them at the beginning of that frame, so the player can react within the same
 * step. The game manager supplies just the state and the bullet count. Three frames usually pass
 * first, so that the buttons can find the player and the body can settle on the floor.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Reflection.h"
#include "flow/GameManager.h"
#include "movement/ControllerInput.h"
#include "movement/MovementWorld.h"
#include "movement/NoSingletons.h"
#include "movement/Player.h"

using namespace cloudhop;
using namespace cloudhop::test;

namespace {

class ControllerInputTest : public ::testing::Test {
protected:
    ControllerInputTest() {
        w.world.services().audio = &audio;
        // Both systems are registered here, once all members exist. The loop calls Touches on each
        // frame, and with an empty list it does nothing.
        w.loop.addSystem(audio);
        w.loop.addSystem(touches);
        w.solid({0, -0.5f}, {50, 1});
    }
    /// A game manager that only holds the state and the counters: its object never activates.
    GameManager& gameManager(GameState state, int bullets) {
        SceneObject& o = w.world.create("GameManager");
        o.setActive(false);
        auto& gm = o.add<GameManager>();
        gm.State = state;
        gm.Bullet = bullets;
        // The object stays inactive, so the shared instance is set by hand. It must be in place
        // before the loop runs the components that read it.
        GameManager::Instance = &gm;
        return gm;
    }
    Player& player() {
        SceneObject& o = w.world.create("player");
        o.setLayer(kBodyLayer);
        o.transform().setPosition(Vec3{0, 0.5f, 0});
        o.add<BoxCollider>().setSize({1, 1});
        o.add<Controller2D>().collisionMask = LayerMask::of(kGroundLayer);
        return o.add<Player>();
    }
    ControllerInput& buttons() { return w.world.create("Controls").add<ControllerInput>(); }
    /// One frame in which the UI calls `ops` on the buttons' target, as it does for touches.
    void frame(ControllerInput& ci, std::initializer_list<const char*> ops) {
        touches.target = &ci;
        // Keeps the pointers, not copies of the text, so the names must outlive the step. The
        // string literals used by the tests do.
        touches.ops.assign(ops.begin(), ops.end());
        w.loop.step();
    }

    /// Calls the button operations where the UI routes touches: after the frame's input began.
    struct Touches : EngineSystem {
        ControllerInput* target = nullptr;
        std::vector<const char*> ops;
        void beginFrame(World&) override {
            // The lookup result is used without a check, so each name must be an operation that
            // ControllerInput registers. They run in the order listed.
            for (const char* op : ops) { target->typeInfo().op(op)->call(*target); }
            // Cleared after use, so an operation fires in one frame and later steps do not repeat
            // it.
            ops.clear();
        }
    };

    NoSingletons noSingletons;
    AudioSystem audio{std::make_unique<NullAudioBackend>()};
    MovementWorld w;
    Touches touches;
};

class NotPlayingTest : public ControllerInputTest, public ::testing::WithParamInterface<GameState> {};

TEST_P(NotPlayingTest, ButtonsDoNothingUnlessTheGameIsBeingPlayed) {
    // Bullets are available, so an empty magazine cannot be the reason that the shot is ignored.
    // The state is the one thing in the way.
    gameManager(GetParam(), 3);
    Player& p = player();
    ControllerInput& ci = buttons();
    w.loop.run(3);
    frame(ci, {"MoveLeft", "MoveRight", "FallDown", "Jump", "MeleeAttack", "RangeAttack"});
    w.loop.run(2);
    EXPECT_EQ(p.input, Vec2(0, 0));
    EXPECT_EQ(p.velocity.y, 0);
    EXPECT_TRUE(p.isFacingRight);
}

INSTANTIATE_TEST_SUITE_P(States, NotPlayingTest,
                         ::testing::Values(GameState::Menu, GameState::Dead, GameState::Finish));

TEST_F(ControllerInputTest, WhilePlayingEachButtonReachesThePlayerInItsFrame) {
    gameManager(GameState::Playing, 3);
    Player& p = player();
    ControllerInput& ci = buttons();
    w.loop.run(3);
    EXPECT_EQ(ci.player.get(), &p);

    frame(ci, {"MoveLeft"});
    EXPECT_EQ(p.input, Vec2(-1, 0));
    EXPECT_FALSE(p.isFacingRight);
    frame(ci, {});
    EXPECT_EQ(p.input, Vec2(-1, 0)) << "a held button keeps moving";
    // Both calls fall in one frame and their order matters: the left button is let go first, then
    // the right one is pressed, which leaves the input at 1.
    frame(ci, {"StopMove", "MoveRight"});
    EXPECT_EQ(p.input, Vec2(1, 0));
    EXPECT_TRUE(p.isFacingRight);
    frame(ci, {"StopMove"});
    EXPECT_EQ(p.input, Vec2(0, 0));
    frame(ci, {"FallDown"});
    EXPECT_EQ(p.input, Vec2(0, -1));
    frame(ci, {"StopMove"});
    EXPECT_EQ(p.input, Vec2(0, 0));

    frame(ci, {"Jump"});
    // The jump sets the velocity and gravity acts on it within the same frame, so one time step of
    // gravity is already included.
    EXPECT_NEAR(p.velocity.y, p.maxJumpVelocity + p.gravity * kDt, 1e-4f);
    frame(ci, {"JumpOff"});
    // One frame after the jump the speed is still above the minimum, so letting go lowers it to
    // that minimum before gravity is added.
    EXPECT_NEAR(p.velocity.y, p.minJumpVelocity + p.gravity * kDt, 1e-4f) << "letting go cuts the jump";
}

TEST_F(ControllerInputTest, AButtonLetGoAfterPlayStoppedDoesNotStayHeld) {
    GameManager& gm = gameManager(GameState::Playing, 3);
    Player& p = player();
    ControllerInput& ci = buttons();
    w.loop.run(3);
    frame(ci, {"MoveRight"});
    gm.State = GameState::Menu;
    // The release must get through although the game is no longer being played. Otherwise the
    // action would stay held and the player would run on by itself when play resumed.
    frame(ci, {"StopMove"});
    EXPECT_EQ(p.input, Vec2(0, 0));
    EXPECT_FALSE(w.input.action("MoveRight"));
}

TEST_F(ControllerInputTest, TheShootButtonShowsOnlyWhileBulletsAreLeft) {
    GameManager& gm = gameManager(GameState::Playing, 1);
    player();
    ControllerInput& ci = buttons();
    SceneObject& shoot = w.world.create("RangeAttackButton");
    ci.rangeAttack = &shoot;
    w.loop.step();
    EXPECT_TRUE(shoot.activeSelf());
    // The button's visibility is refreshed as the loop runs, so each change of the count needs a
    // step before it shows. The count goes back to 1 to prove that the hidden button can return.
    gm.Bullet = 0;
    w.loop.step();
    EXPECT_FALSE(shoot.activeSelf());
    gm.Bullet = 1;
    w.loop.step();
    EXPECT_TRUE(shoot.activeSelf());
}

TEST_F(ControllerInputTest, WithoutAPlayerItSaysSo) {
    gameManager(GameState::Playing, 3);
    ControllerInput& ci = buttons();
    w.loop.step();
    EXPECT_TRUE(Log::instance().contains("There are no Player character on scene"));
    // Play is on, so the state does not hold these calls back. They have to cope with the empty
    // player reference themselves.
    frame(ci, {"Jump", "MoveLeft"});
    EXPECT_FALSE(ci.player);
}

}  // namespace
