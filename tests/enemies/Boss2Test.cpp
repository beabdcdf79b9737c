// The thrower: nothing until its loop is started by name, then an attack on its rhythm whose
// animation throws a stone at the hand, and no more attacks once play has stopped.
#include <gtest/gtest.h>

#include "enemies/BossWorld.h"
#include "flow/GameManager.h"

using namespace cloudhop;
using cloudhop::test::BossWorld;

TEST(Boss2Test, ItThrowsOnItsRhythmOnlyOnceStartedByNameAndStopsForGoodWhenPlayStops) {
    BossWorld b;
    BOSS_2& boss = b.boss2({10, 1}, R"("MinAttackTime": 1, "MaxAttackTime": 1)");
    b.w.t.runSeconds(5);
    EXPECT_TRUE(b.w.named("Pebble").empty()) << "it stands until its loop is started";

    EXPECT_EQ(b.w.t.world.sendMessage(boss.gameObject(), "StartAttacking"), 1);
    b.w.t.runSeconds(0.5);
    const auto first = b.w.named("Pebble");
    ASSERT_EQ(first.size(), 1u) << "the attack animation's event threw it";
    EXPECT_EQ(first[0]->transform().position(), (Vec3{9, 3, 0}));
    EXPECT_EQ(first[0]->transform().rotation(), 0);
    b.w.t.runSeconds(3);  // attacks at 0, 1, 2 and 3 s
    EXPECT_EQ(b.w.named("Pebble").size(), 4u);

    GameManager::Instance->State = GameState::Dead;
    b.w.t.runSeconds(1);
    GameManager::Instance->State = GameState::Playing;
    b.w.t.runSeconds(3);
    EXPECT_EQ(b.w.named("Pebble").size(), 4u) << "a wait that ended out of play ended the loop";
}
