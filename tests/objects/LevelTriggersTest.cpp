/*
 * Calls the enter handlers of a finish flag and a camera-limit reset, first with a crate's
 * collider and then with the player's, to show that only the player sets them off. The handlers
 * are called directly, so the two colliders serve just to say who entered. SetUp runs the level
 * until play is under way before a trigger is tried.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "objects/GameFinishFlag.h"
#include "objects/ResetBoundCamera.h"
#include "support/FlowTestWorld.h"

using namespace cloudhop;
using cloudhop::test::FlowTestWorld;

namespace {

class LevelTriggersTest : public ::testing::Test {
protected:
    FlowTestWorld t;
    FlowTestWorld::Level level;
    BoxCollider* playerBox = nullptr;
    BoxCollider* crateBox = nullptr;

    void SetUp() override {
        level = t.build({});
        playerBox = &level.player->gameObject().add<BoxCollider>();
        crateBox = &t.world.create("Crate").add<BoxCollider>();
        // The flag test relies on the state having reached Playing by the end of this run.
        t.runSeconds(2.1);
    }
};

}  // namespace

TEST_F(LevelTriggersTest, TheFinishFlagWinsOnlyForThePlayer) {
    auto& flag = t.world.create("Flag").add<GameFinishFlag>();
    flag.onTriggerEnter(*crateBox);
    EXPECT_EQ(level.gm->State, GameState::Playing);
    flag.onTriggerEnter(*playerBox);
    EXPECT_EQ(level.gm->State, GameState::Finish);
    EXPECT_TRUE(flag.gameObject().activeSelf());  // it stays where it is
}

TEST_F(LevelTriggersTest, ABoundResetMovesTheCamerasLowerLeftLimitOnce) {
    level.camera->_min = {0, -5};
    level.camera->_max = {200, 30};
    SceneObject& o = t.world.create("Reset");
    // The z of 7 has no place in the 2D limit: only (40, 2) is copied to _min.
    o.transform().setPosition({40, 2, 7});
    auto& reset = o.add<ResetBoundCamera>();

    reset.onTriggerEnter(*crateBox);
    EXPECT_EQ(level.camera->_min, Vec2(0, -5));
    EXPECT_TRUE(o.activeSelf());

    reset.onTriggerEnter(*playerBox);
    EXPECT_EQ(level.camera->_min, Vec2(40, 2));
    EXPECT_EQ(level.camera->_max, Vec2(200, 30));
    EXPECT_FALSE(o.activeSelf());

    // A checkpoint respawn does not bring it back.
    level.lm->KillPlayer();
    // Blocks past the checkpoint are restored by this same call; a used reset stays inactive and
    // the moved limit is kept.
    level.gm->GotoCheckPoint();
    EXPECT_FALSE(o.activeSelf());
    EXPECT_EQ(level.camera->_min, Vec2(40, 2));
}
