// The walking boss: idle until its fight starts, walking toward a player level with it, striking a
// player in its zone once per pause, and missing a player who got away during the wind-up.
#include <gtest/gtest.h>

#include <vector>

#include "enemies/BossWorld.h"
#include "engine/anim/Animator.h"

using namespace cloudhop;
using cloudhop::test::BossWorld;

namespace {
bool walking(const BOSS_1& boss) { return boss.get<Animator>()->getBool("walk"); }
}  // namespace

TEST(Boss1Test, BeforePlayItStandsWithThePlayerInSightOrInItsZone) {
    for (float x : {3.f, 8.f}) {  // the zone reaches the player from 3, only the ray from 8
        BossWorld b;
        BOSS_1& boss = b.boss1({x, 1}, R"("givePlayerDamage": 5)");
        b.w.t.runSeconds(2);
        EXPECT_EQ(b.at(boss), (Vec2{x, 1})) << x;
        EXPECT_FALSE(walking(boss)) << x;
        EXPECT_EQ(b.w.player().Health(), 100) << x;
    }
}

TEST(Boss1Test, OnceFightingItWalksTowardAPlayerLevelWithItAndFacesIt) {
    BossWorld b;
    BOSS_1& boss = b.boss1({8, 1}, R"("speed": 2)");
    b.frames(2);
    // Started by message name here, which shows that "Play" can be reached that way; the later
    // tests call the method directly.
    b.w.t.world.sendMessage(boss.gameObject(), "Play");
    b.w.t.runSeconds(1);
    EXPECT_NEAR(b.at(boss).x, 6, 0.05f);
    EXPECT_EQ(boss.transform().localScale().x, 1) << "faces left";
    EXPECT_TRUE(walking(boss));

    // Now on the other side, so the boss has to turn: from 6, half a second at speed 2 brings it
    // to 7.
    b.w.player().transform().setPosition({14, 1, 0});
    b.w.t.runSeconds(0.5);
    EXPECT_NEAR(b.at(boss).x, 7, 0.05f);
    EXPECT_EQ(boss.transform().localScale().x, -1) << "faces right";

    b.w.player().transform().setPosition({14, 4, 0});  // above the rays
    b.w.t.runSeconds(0.5);
    EXPECT_NEAR(b.at(boss).x, 7, 0.05f);
    EXPECT_FALSE(walking(boss));
}

TEST(Boss1Test, AfterAStrikeItStandsStillOneToThreeSecondsThoughThePlayerStays) {
    BossWorld b;
    BOSS_1& boss = b.boss1({3, 1}, R"("givePlayerDamage": 5, "delayHit": 0.1)");
    b.frames(2);
    boss.Play();
    std::vector<float> strikes;
    for (int f = 0; f < 60 * 12; ++f) {
        const bool wasFighting = boss.isFighting;
        const Vec2 was = b.at(boss);
        b.frames(1);
        // isFighting dropping from true to false within a frame marks a strike, and it stays false
        // for the pause.
        if (wasFighting && !boss.isFighting) { strikes.push_back(b.w.now()); }
        if (!wasFighting) {
            EXPECT_EQ(b.at(boss), was) << "standing still at " << b.w.now();
            EXPECT_FALSE(walking(boss));
        }
    }
    // delayHit is 0.1 s, so a strike begun in the last frames has not yet cost any health.
    b.w.t.runSeconds(0.2);  // the last strike lands
    // With pauses of 3 s at most, 12 s has room for strikes near 0, 3, 6 and 9 s.
    ASSERT_GE(strikes.size(), 4u);
    for (size_t i = 1; i < strikes.size(); ++i) {
        const float pause = strikes[i] - strikes[i - 1];
        EXPECT_GE(pause, 1 - 1e-4f) << i;
        // The upper bound allows two and a half frames, since a pause can only end on a frame.
        EXPECT_LE(pause, 3 + 2.5f / 60) << i;
    }
    EXPECT_EQ(b.w.player().Health(), 100 - 5 * static_cast<int>(strikes.size())) << "one hit per strike";
}

TEST(Boss1Test, OnlyAPlayerStillInTheZoneWhenTheWindUpEndsIsHurt) {
    for (bool leaves : {false, true}) {
        BossWorld b;
        BOSS_1& boss = b.boss1({3, 1}, R"("givePlayerDamage": 5, "delayHit": 0.3)");
        b.frames(2);
        boss.Play();
        b.frames(1);
        if (leaves) { b.w.player().transform().setPosition({-10, 1, 0}); }
        // Longer than the 0.3 s wind-up but shorter than the smallest pause of 1 s, so one strike
        // at most can land: 100 becomes 95, or stays 100 if the player left.
        b.w.t.runSeconds(0.5);
        EXPECT_EQ(b.w.player().Health(), leaves ? 100 : 95) << leaves;
    }
}
