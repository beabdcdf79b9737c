// What the three bosses share: hits that cost a fixed share whatever they carry, the death that wins
// the level once, the stomp-or-bump contact of the walker and the flyer, and the gate that shuts
// the player in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/GiveDamageToPlayer.h"
#include "enemies/BossWorld.h"
#include "enemies/CloseGateBoss.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "flow/GameManager.h"
#include "flow/GlobalValue.h"
#include "flow/LevelManager.h"

using namespace cloudhop;
using cloudhop::test::BossWorld;

namespace {

/// Nine hits of any size leave a boss on its last tenth; the tenth kills it and wins the level; a
/// dead boss ignores hits and never wins again. Returns the boss's body after its death.
template <class Boss>
Rigidbody& hitTenTimes(BossWorld& b, Boss& boss) {
    // The bar is read only after the boss and its bar have had frames to start in.
    b.frames(2);
    HealthBarEnemy& bar = BossWorld::bar(boss);
    EXPECT_EQ(bar.maxHealth, 100);
    EXPECT_EQ(bar.currentHealth, 100);
    // Zero, negative and huge damage all cost the same tenth of 100: nine hits take 90 and leave
    // 10.
    for (float damage : {0.f, 1.f, 1000.f, -5.f, 3.f, 3.f, 3.f, 3.f, 3.f}) { boss.TakeDamage(damage, {4, 4}, nullptr); }
    EXPECT_FLOAT_EQ(boss.health, 10);
    EXPECT_FLOAT_EQ(bar.currentHealth, 10);
    EXPECT_FALSE(boss.isDead);
    EXPECT_EQ(GameManager::Instance->State, GameState::Playing);

    boss.TakeDamage(1, {0, 0}, nullptr);
    EXPECT_TRUE(boss.isDead);
    EXPECT_EQ(GameManager::Instance->State, GameState::Finish);
    EXPECT_FALSE(bar.gameObject().activeSelf()) << "the bar goes with the boss";
    EXPECT_FALSE(boss.template get<BoxCollider>()->enabled());
    // One sound after ten hits: it belongs to the death, not to each hit.
    EXPECT_EQ(b.w.t.played("boom").size(), 1u);

    GameManager::Instance->State = GameState::Playing;  // were anything to call for a second win
    boss.TakeDamage(1, {0, 0}, nullptr);
    EXPECT_FLOAT_EQ(boss.health, 0);
    // Without the reset above, Finish would still stand from the first win and a second one would
    // go unseen.
    EXPECT_EQ(GameManager::Instance->State, GameState::Playing) << "a dead boss wins only once";
    EXPECT_EQ(b.w.t.played("boom").size(), 1u);
    return *boss.template get<Rigidbody>();
}

/// Lines telling that a boss won a level not marked as the last of its world.
size_t arenaWarnings() {
    // The log is shared by the whole process, so a caller clears it before the fight, or lines
    // from an earlier boss would be counted too.
    size_t n = 0;
    for (const auto& l : Log::instance().tail()) {
        n += l.find("a boss was beaten but the map property isLastLevelOfWorld is off") != std::string::npos;
    }
    return n;
}

}  // namespace

TEST(BossHitsTest, TheTenthHitKillsWhateverTheWeaponAndTheDeathWinsTheLevelOnce) {
    {
        // The block ends this world before the next is built, so the manager instances used below
        // belong to the boss under test.
        BossWorld b;
        Log::instance().clear();
        EXPECT_TRUE(hitTenTimes(b, b.boss1({30, 1})).isKinematic()) << "BOSS_1 dies where it stands";
        EXPECT_EQ(arenaWarnings(), 1u) << "an arena not marked as its world's last wins into no world";
    }
    {
        BossWorld b;
        // Set once the world has created its LevelManager and before the killing hit, since the
        // win reads it.
        LevelManager::Instance->isLastLevelOfWorld = true;
        Log::instance().clear();
        EXPECT_TRUE(hitTenTimes(b, b.boss2({30, 1})).isKinematic()) << "BOSS_2 dies where it stands";
        EXPECT_EQ(arenaWarnings(), 0u);
        EXPECT_EQ(GlobalValue::worldReached(b.w.t.prefs), GlobalValue::worldPlaying + 1);
    }
    {
        BossWorld b;
        BOSS_3& boss = b.boss3({30, 5});
        Rigidbody& body = hitTenTimes(b, boss);
        EXPECT_FALSE(body.isKinematic());
        // Taken right after the death, before a frame has moved the body. In the 90 frames (1.5 s)
        // that follow, the fall has to outweigh the jump by more than one unit.
        const float y = b.at(boss).y;
        b.frames(90);
        EXPECT_LT(b.at(boss).y, y - 1) << "BOSS_3 jumps and falls";
    }
}

struct TouchCase {
    const char* name;
    Vec2 offset;  ///< player minus boss
    bool canBeKillOnHead;
    float scaleX;
    int damageToPlayer;
    // The player's velocity going into the contact; pushed is the one expected to come out of it.
    Vec3 velocity;
    Vec3 pushed;
    bool bossHit;
};

class BossTouchTest : public ::testing::TestWithParam<TouchCase> {
protected:
    template <class Boss>
    void touch(BossWorld& b, Boss& boss) {
        // The fields are set after the first frames, so nothing done at the start can overwrite
        // them.
        const TouchCase c = GetParam();
        b.frames(2);
        boss.canBeKillOnHead = c.canBeKillOnHead;
        boss.DamageToPlayer = c.damageToPlayer;
        boss.pushPlayer = {2, 10};
        const Vec2 p = b.w.player().transform().position().xy();
        // The boss is brought to the player, not the reverse: with an offset of (0.3, 0.01) it
        // sits 0.3 to the left and 0.01 below.
        boss.transform().setPosition({p.x - c.offset.x, p.y - c.offset.y, 0});
        boss.transform().setLocalScale({c.scaleX, 1, 1});
        // Set last, with no frame before the contact, so neither gravity nor the player's own
        // movement can alter the exact velocities compared below.
        b.w.player().velocity = c.velocity;

        boss.onTriggerStay(b.playerBox());

        EXPECT_EQ(b.w.player().velocity, c.pushed);
        EXPECT_EQ(100 - b.w.player().Health(), c.damageToPlayer == 0 || c.bossHit ? 0 : c.damageToPlayer);
        // A stomp costs the same tenth as any other hit: 100 becomes 90.
        EXPECT_FLOAT_EQ(boss.health, c.bossHit ? 90 : 100);
    }
};

TEST_P(BossTouchTest, AStrictlyHigherPlayerStompsAStompableBossAndAnyoneElseIsBumpedAway) {
    {
        BossWorld b;
        touch(b, b.boss1({40, 1}));
    }
    {
        BossWorld b;
        touch(b, b.boss3({40, 5}));
    }
}

// The stomps throw the player by pushPlayer (2, 10), with x following the boss's facing: -2 at
// scale 1 and 2 at scale -1. A height of 0.01 is enough to stomp, while 0 is a bump. Bumps reverse
// the player's motion away from the boss: (12, -7) turns into (-12, 7), a player at rest still
// gets (10, -5), and (-20, 20) is cut to (15, -15).
INSTANTIATE_TEST_SUITE_P(
    Contacts, BossTouchTest,
    ::testing::Values(TouchCase{"StompedFacingLeft", {0.3f, 0.01f}, true, 1, 1, {3, -4, 0}, {-2, 10, 0}, true},
                      TouchCase{"StompedFacingRight", {0.3f, 0.5f}, true, -1, 1, {3, -4, 0}, {2, 10, 0}, true},
                      TouchCase{"LevelStillToTheRightHarmless", {1, 0}, true, 1, 0, {0, 0, 0}, {10, -5, 0}, false},
                      TouchCase{"AboveAnUnstompableOne", {1, 0.5f}, false, 1, 0, {0, 0, 0}, {10, -5, 0}, false},
                      TouchCase{"FallingInFromTheLeftIsHurt", {-1, 0}, false, 1, 2, {12, -7, 0}, {-12, 7, 0}, false},
                      TouchCase{"FastOnesAreCappedAt15", {1, -0.5f}, true, 1, 1, {-20, 20, 0}, {15, -15, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BossTouchTest, TwoContactsWithinTheRateCountOnceAndAPlayerNotInPlayIsIgnored) {
    for (int kind : {1, 3}) {
        BossWorld b;
        // The casts give both branches one type, as a conditional cannot join references to two
        // unrelated boss classes.
        Component& boss = kind == 1 ? static_cast<Component&>(b.boss1({40, 1}, R"("DamageToPlayer": 5)"))
                                    : static_cast<Component&>(b.boss3({40, 5}, R"("DamageToPlayer": 5)"));
        b.frames(2);
        // Level with the player, who stands at height 1, so the contact is a bump and not a stomp.
        boss.transform().setPosition({b.w.player().transform().position().x + 1, 1, 0});
        boss.onTriggerStay(b.playerBox());
        EXPECT_EQ(b.w.player().Health(), 95) << kind;
        b.frames(6);  // 0.1 s
        boss.onTriggerStay(b.playerBox());
        EXPECT_EQ(b.w.player().Health(), 95) << kind << ": within 0.2 s of the last";
        // Together with the 6 before, 13 frames or about 0.217 s, just past the wait of 0.2 s.
        b.frames(7);
        boss.onTriggerStay(b.playerBox());
        EXPECT_EQ(b.w.player().Health(), 90) << kind;

        // Lets the wait run out first, so that only the player's death can be why the last contact
        // does nothing.
        b.frames(20);
        b.w.level.lm->KillPlayer();
        // Clears whatever motion the death gave, so any velocity found afterwards would come from
        // the contact.
        b.w.player().velocity = {};
        boss.onTriggerStay(b.playerBox());
        EXPECT_EQ(b.w.player().velocity, Vec3{}) << kind << ": a dead player is not pushed";
    }
}

TEST(FirstContactTest, TheFirstContactOfALevelCountsHoweverLongTheWaitBetweenContacts) {
    // The level has run 2 s; a wait of 10 s between contacts must not hold back the very first one.
    for (int kind : {0, 1, 3}) {
        BossWorld b;
        const Vec3 p = b.w.player().transform().position();
        Component* toucher = nullptr;
        if (kind == 0) {
            SceneObject& o = b.w.t.world.create("Spikes");
            auto& box = o.add<BoxCollider>();
            box.setSize({2, 2});
            box.isTrigger = true;
            auto& zone = o.add<GiveDamageToPlayer>();
            zone.DamageToPlayer = 5;
            zone.setRateDamage(10);
            toucher = &zone;
        } else if (kind == 1) {
            toucher = &b.boss1({40, 1}, R"("DamageToPlayer": 5, "rateDamage": 10)");
        } else {
            toucher = &b.boss3({40, 5}, R"("DamageToPlayer": 5, "rateDamage": 10)");
        }
        // If the last contact were taken to be at time 0, the next would be due at 10 s and this
        // one, at about 2 s, would be dropped.
        b.frames(2);
        toucher->transform().setPosition({p.x + 1, p.y, 0});
        toucher->onTriggerStay(b.playerBox());
        EXPECT_EQ(b.w.player().Health(), 95) << kind;
        // No frame lies between the two calls, so no time at all has passed for the second.
        toucher->onTriggerStay(b.playerBox());
        EXPECT_EQ(b.w.player().Health(), 95) << kind << ": the next waits its turn";
    }
}

TEST(CloseGateBossTest, TheGateSlidesATenthAFrameToTheTriggerHoldsWhilePausedAndNeverOpens) {
    BossWorld b;
    SceneObject& gate = b.w.t.world.create("Gate");
    // The gate starts 2.05 above the trigger, which is twenty full steps of 0.1 and one of 0.05,
    // so the last step shows whether it stops on the mark or overshoots.
    gate.transform().setPosition({5, 3.05f, 0.5f});
    gate.add<BoxCollider>().setSize({1, 4});
    SceneObject& trigger = b.w.t.world.create("Shut");
    trigger.transform().setPosition({5, 1, 0});
    auto& box = trigger.add<BoxCollider>();
    box.setSize({1, 4});
    box.isTrigger = true;
    auto& shut = trigger.add<CloseGateBoss>();
    shut.TheGate = &gate;
    b.frames(10);
    EXPECT_EQ(gate.transform().position(), (Vec3{5, 3.05f, 0.5f})) << "open until the player comes";

    b.w.player().transform().setPosition({5, 1, 0});
    // Single frames stop the loop on the very frame the closing starts, so exactly one step has
    // been made: 3.05 becomes 2.95.
    for (int i = 0; i < 3 && !shut.isClosing; ++i) { b.frames(1); }  // the next physics step
    ASSERT_TRUE(shut.isClosing);
    EXPECT_NEAR(gate.transform().position().y, 2.95f, 1e-5f);
    // The gate takes over the trigger's depth with its first step, while its height is still on
    // the way.
    EXPECT_EQ(gate.transform().position().z, 0);
    b.w.t.world.time().timeScale = 0;  // the pause panel
    b.frames(30);
    EXPECT_NEAR(gate.transform().position().y, 2.95f, 1e-5f) << "still while paused";
    b.w.t.world.time().timeScale = 1;
    // 19 steps take 1.9 from 2.95.
    b.frames(19);
    EXPECT_NEAR(gate.transform().position().y, 1.05f, 1e-4f) << "0.1 a frame";
    // Only 0.05 is left, less than a full step, and the gate lands exactly on the trigger's
    // position.
    b.frames(1);
    EXPECT_EQ(gate.transform().position(), (Vec3{5, 1, 0}));

    // Well outside the trigger, whose box spans x from 4.5 to 5.5. The 60 frames that follow would
    // be ample for a gate that opened again.
    b.w.player().transform().setPosition({-5, 1, 0});
    b.frames(60);
    EXPECT_TRUE(shut.isClosing);
    EXPECT_EQ(gate.transform().position(), (Vec3{5, 1, 0}));
}
