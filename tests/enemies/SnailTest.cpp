// The snail hides in its shell when one hit is left; the boss health bar follows its health.
#include <gtest/gtest.h>

#include "enemies/EnemyWorld.h"
#include "enemies/HealthBarEnemy.h"
#include "enemies/MonsterSnail.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"

using namespace cloudhop;
using cloudhop::test::EnemyWorld;

// The level's fields ask for 50 health in HealthAmount mode, yet one hit of damage 1 kills. The
// last hit kills outright here, with no stay in the shell first.
TEST(SnailTest, OneHitSnailDiesAtOnceAndNeverHides) {
    EnemyWorld e;
    e.ground(-20, 20, 0);
    // A snail counts hits whatever the level says.
    auto& s = e.snail(Vec2{6, 0.4f}, R"("healthType": "HealthAmount", "health": 50)");
    e.frames(2);
    EXPECT_EQ(s.healthType, HealthType::HitToKill);
    s.TakeDamage(1, {0, 0}, &e.w.player().gameObject());
    EXPECT_TRUE(s.isDead());
    EXPECT_FALSE(s.isSocking());
    // Read straight after the hit, with no frame in between, so gravity has not yet changed the
    // hop's velocity.
    EXPECT_EQ(s.velocity, (Vec3{0, 5, 0})) << "the death hop";
}

TEST(SnailTest, TheShellHoldsItStillUntilItComesOutNeedingEveryHitAgain) {
    EnemyWorld e;
    e.ground(-20, 20, 0);
    SceneObject& player = e.w.player().gameObject();
    auto& hidden = e.snail(Vec2{6, 0.4f}, R"("maxHitToKill": 2, "hurtSound": "hit")");
    auto& killed = e.snail(Vec2{-6, 0.4f}, R"("maxHitToKill": 2)");
    e.frames(2);

    hidden.TakeDamage(1, {0, 0}, &player);
    killed.TakeDamage(1, {0, 0}, &player);
    // Only the first snail names a hurt sound, so both plays come from the one hit on it.
    EXPECT_EQ(e.w.t.played("hit").size(), 2u) << "the shell plays the hurt sound again";
    const float x0 = e.x(hidden);
    e.frames(150);  // 2.5 s: the knock-back ended long ago, the shell still holds
    EXPECT_TRUE(hidden.isSocking());
    EXPECT_TRUE(hidden.isPlaying());
    EXPECT_TRUE(hidden.anim->getBool("hit")) << "the shell shows";
    // Exact equality: with a zero push, neither the hit nor walking may move a hidden snail.
    EXPECT_FLOAT_EQ(e.x(hidden), x0);

    killed.TakeDamage(1, {0, 0}, &player);
    EXPECT_TRUE(killed.isDead()) << "a hit in the shell kills";

    // 150 + 35 = 185 frames, about 3.08 s after the hit.
    e.frames(35);  // past 3 s
    EXPECT_FALSE(hidden.isSocking());
    EXPECT_FALSE(hidden.anim->getBool("hit"));
    EXPECT_EQ(hidden.currentHitLeft, 2);
    e.frames(10);
    // More than 0.2 units in 10 frames at most, so it must be walking within a few frames of
    // coming out.
    EXPECT_LT(e.x(hidden), x0 - 0.2f) << "walking again";
    hidden.TakeDamage(1, {0, 0}, &player);
    EXPECT_FALSE(hidden.isDead());
    EXPECT_TRUE(hidden.isSocking()) << "hides again: it needs two hits again";
}

// The bar's x scale is currentHealth / maxHealth, here 2 / 8 = 0.25. With a maximum of 0 there is
// no share to compute, so the last scale stays. Two frames run in that condition but the message
// may be counted only once.
TEST(HealthBarEnemyTest, TheBarShowsTheShareOfHealthLeftAndAZeroMaximumLeavesIt) {
    EnemyWorld e;
    SceneObject& boss = e.w.t.world.create("Boss");
    SceneObject& bar = e.w.t.world.create("Bar", &boss);
    auto& h = boss.add<HealthBarEnemy>();
    h.forceGroundSprite = Ref<SceneObject>(&bar);
    h.maxHealth = 8;
    h.currentHealth = 2;
    e.frames(1);
    EXPECT_FLOAT_EQ(bar.transform().localScale().x, 0.25f);
    h.maxHealth = 0;
    e.frames(2);
    EXPECT_FLOAT_EQ(bar.transform().localScale().x, 0.25f);
    EXPECT_EQ(Log::instance().count("HealthBarEnemy on 'Boss' has a maxHealth of 0"), 1);
}
