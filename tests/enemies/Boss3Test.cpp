// The flyer: wandering between back-up points until its fight starts, then diving at the player
// after each wait, following a player who moves, and retreating after every dive and every hit.
#include <gtest/gtest.h>

#include <algorithm>

#include "enemies/BossWorld.h"

using namespace cloudhop;
using cloudhop::test::BossWorld;

namespace {
bool near(Vec2 a, Vec2 b, float d) { return Vec2::distance(a, b) < d; }
}  // namespace

TEST(Boss3Test, BeforePlayItOnlyWandersBetweenItsPointsFacingTheWayItFlies) {
    BossWorld b;
    BOSS_3& boss = b.boss3({30, 5}, R"("speedFly": 4, "attackMin": 0.1, "attackMax": 0.1)");
    b.frames(2);
    // The two points lie 3 units to each side of the spawn at x = 30. The attack wait is only 0.1
    // s, so ten seconds without a dive shows that the fight has not begun.
    const Vec2 left{27, 5}, right{33, 5};
    float minX = 30, maxX = 30;
    for (int f = 0; f < 60 * 10; ++f) {
        const float was = b.at(boss).x;
        b.frames(1);
        const float x = b.at(boss).x;
        ASSERT_FALSE(boss.isAttacking);
        EXPECT_FLOAT_EQ(b.at(boss).y, 5);
        // A frame without movement says nothing about facing, so it is skipped.
        if (x != was) { EXPECT_EQ(boss.transform().localScale().x, x < was ? 1 : -1); }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
    }
    EXPECT_LT(minX, 27.2f) << "reached the left point";
    EXPECT_GT(maxX, 32.8f) << "reached the right point, which did not fly along";
    EXPECT_GE(minX, left.x);
    EXPECT_LE(maxX, right.x);
}

TEST(Boss3Test, ADiveFollowsAMovingPlayerThenItRetreatsAndWaitsAgain) {
    BossWorld b;
    BOSS_3& boss = b.boss3({30, 5}, R"("speedAttack": 6, "attackMin": 0.5, "attackMax": 0.5)");
    b.frames(2);
    boss.Play();
    // The wait is 0.5 s: at 0.45 the boss must not dive yet, at 0.55 it must.
    b.w.t.runSeconds(0.45);
    EXPECT_FALSE(boss.isAttacking);
    b.w.t.runSeconds(0.1);
    ASSERT_TRUE(boss.isAttacking);
    EXPECT_EQ(b.w.t.played("spawn").size(), 1u);

    b.frames(30);
    b.w.player().transform().setPosition({20, 2, 0});  // dodged
    int frames = 0;
    // The cap of 600 frames keeps a dive that never arrives from hanging the test; the ASSERT
    // after it reports that case.
    while (boss.isAttacking && frames++ < 600) {
        const Vec2 was = b.at(boss);
        b.frames(1);
        // A speed of 6 at 60 frames a second allows 0.1 per frame, so jumping to the player's new
        // place would fail.
        EXPECT_LE(Vec2::distance(was, b.at(boss)), 6.0f / 60 + 1e-4f) << "at most speedAttack";
    }
    ASSERT_FALSE(boss.isAttacking);
    EXPECT_TRUE(near(b.at(boss), {20, 2}, 0.1f)) << b.at(boss).x << "," << b.at(boss).y;
    ASSERT_TRUE(boss.isBackingUp);
    // Copied before the retreat starts, so the arrival is measured against the point chosen at
    // this moment.
    const Vec2 back = boss.backUpPoint->transform().position().xy();

    frames = 0;
    while (boss.isBackingUp && frames++ < 600) { b.frames(1); }
    EXPECT_TRUE(near(b.at(boss), back, 0.1f));
    b.w.t.runSeconds(0.55);
    EXPECT_TRUE(boss.isAttacking) << "its arrival started the next wait";
}

TEST(Boss3Test, AHitWhileWanderingOrDivingSendsItRetreating) {
    for (bool diving : {false, true}) {
        BossWorld b;
        // The slow dive is still under way after 0.3 s, so the hit lands in the middle of it.
        BOSS_3& boss = b.boss3({30, 5}, R"("speedAttack": 1, "attackMin": 0.2, "attackMax": 0.2)");
        b.frames(2);
        if (diving) {
            boss.Play();
            b.w.t.runSeconds(0.3);
            ASSERT_TRUE(boss.isAttacking);
        }
        // Rules out a retreat that had already begun, which would make the checks after the hit
        // pass for nothing.
        ASSERT_FALSE(boss.isBackingUp);
        boss.TakeDamage(1, {}, nullptr);
        EXPECT_FALSE(boss.isAttacking) << diving;
        EXPECT_TRUE(boss.isBackingUp) << diving;
        EXPECT_TRUE(static_cast<bool>(boss.backUpPoint)) << diving;
        EXPECT_FLOAT_EQ(boss.health, 90) << diving;
    }
}
