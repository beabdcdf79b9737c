#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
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
        w.loop.addSystem(audio);
        w.solid({0, -0.5f}, {50, 1});
    }
    /// A game manager that only holds the state and the counters: its object never activates.
    GameManager& gameManager(GameState state, int bullets) {
        SceneObject& o = w.world.create("GameManager");
        o.setActive(false);
        auto& gm = o.add<GameManager>();
        gm.State = state;
        gm.Bullet = bullets;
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
    static void press(ControllerInput& ci, const char* op) { ci.typeInfo().op(op)->call(ci); }

    NoSingletons noSingletons;
    AudioSystem audio{std::make_unique<NullAudioBackend>()};
    MovementWorld w;
};

class NotPlayingTest : public ControllerInputTest, public ::testing::WithParamInterface<GameState> {};

TEST_P(NotPlayingTest, ButtonsDoNothingUnlessTheGameIsBeingPlayed) {
    gameManager(GetParam(), 3);
    Player& p = player();
    ControllerInput& ci = buttons();
    w.loop.run(3);
    for (const char* op : {"MoveLeft", "MoveRight", "FallDown", "Jump", "MeleeAttack", "RangeAttack"}) {
        press(ci, op);
    }
    EXPECT_EQ(p.input, Vec2(0, 0));
    EXPECT_EQ(p.velocity.y, 0);
    EXPECT_TRUE(p.isFacingRight);
}

INSTANTIATE_TEST_SUITE_P(States, NotPlayingTest,
                         ::testing::Values(GameState::Menu, GameState::Dead, GameState::Finish));

TEST_F(ControllerInputTest, WhilePlayingEachButtonReachesThePlayer) {
    gameManager(GameState::Playing, 3);
    Player& p = player();
    ControllerInput& ci = buttons();
    w.loop.run(3);
    EXPECT_EQ(ci.player.get(), &p);

    press(ci, "MoveLeft");
    EXPECT_EQ(p.input, Vec2(-1, 0));
    EXPECT_FALSE(p.isFacingRight);
    press(ci, "MoveRight");
    EXPECT_EQ(p.input, Vec2(1, 0));
    press(ci, "StopMove");
    EXPECT_EQ(p.input, Vec2(0, 0));
    press(ci, "FallDown");
    EXPECT_EQ(p.input, Vec2(0, -1));
    press(ci, "Jump");
    EXPECT_EQ(p.velocity.y, p.maxJumpVelocity);
    press(ci, "JumpOff");
    EXPECT_EQ(p.velocity.y, p.minJumpVelocity);
}

TEST_F(ControllerInputTest, TheShootButtonShowsOnlyWhileBulletsAreLeft) {
    GameManager& gm = gameManager(GameState::Playing, 1);
    player();
    ControllerInput& ci = buttons();
    SceneObject& shoot = w.world.create("RangeAttackButton");
    ci.rangeAttack = &shoot;
    w.loop.step();
    EXPECT_TRUE(shoot.activeSelf());
    gm.Bullet = 0;
    w.loop.step();
    EXPECT_FALSE(shoot.activeSelf());
    gm.Bullet = 1;
    w.loop.step();
    EXPECT_TRUE(shoot.activeSelf());
}

TEST_F(ControllerInputTest, WithoutAPlayerItSaysSoAndIgnoresTheButtons) {
    gameManager(GameState::Playing, 3);
    ControllerInput& ci = buttons();
    w.loop.step();
    EXPECT_TRUE(Log::instance().contains("There are no Player character on scene"));
    press(ci, "Jump");
    press(ci, "MoveLeft");
    EXPECT_FALSE(ci.player);
}

}  // namespace
