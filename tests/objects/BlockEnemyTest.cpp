#include <gtest/gtest.h>

#include "enemies/EnemyWorld.h"
#include "objects/Block.h"

using namespace cloudhop;
using cloudhop::test::EnemyWorld;

// A walker standing on a brick when the hero bumps it from below is knocked out, however much
// health it has; one walking beside the brick is not.
TEST(BlockEnemyTest, ABumpKnocksOutTheWalkerStandingOnTheBlock) {
    EnemyWorld e;
    e.ground(-5, 40, 0);
    e.w.addTemplate("Brick", R"({"name": "Brick", "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [0.9, 0.2], "offset": [0, -0.1]},
        {"type": "Block", "maxHit": 2, "spawnPoint": "./SpawnPoint"}],
      "children": [
        {"name": "Solid", "position": [0, 0.5], "components": [{"type": "BoxCollider", "size": [1, 1]}]},
        {"name": "SpawnPoint", "position": [0, 1.4]}]})");
    SceneObject& brick = e.w.spawn("Brick", {3, 2.5f, 0});
    EnemyAI& onTop = e.enemy({3, 3.9f}, R"("health": 50, "moveSpeed": 0)");
    EnemyAI& beside = e.enemy({6, 0.4f}, R"("health": 50, "moveSpeed": 0)");
    e.frames(2);
    ASSERT_FALSE(onTop.isDead());

    e.w.player().transform().setPosition({3, 2.0f, 0});  // its head just inside the trigger volume
    e.frames(2);
    EXPECT_EQ(brick.get<Block>()->hitsLeft(), 1);
    EXPECT_TRUE(onTop.isDead());
    EXPECT_FALSE(beside.isDead());
}
