/*
 * Tests damage zones, kill volumes and a ray sensor against a player with 100 health. Apart from
 * the first test, which lets physics produce the overlaps, zones and volumes get their trigger
 * callbacks called directly with a collider, so that positions and velocities are exact and one
 * call stands for one contact. A zone ignores contacts until its wait since lastDamageTime is
 * over, which is why a second direct call needs that time reset. The sensor is read after a frame
 * has run, because its state is refreshed by the loop.
 */
#include <gtest/gtest.h>

#include "combat/GiveDamageToPlayer.h"
#include "combat/KillPlayerOnTouch.h"
#include "combat/RayCastCheckCollision.h"
#include "support/CombatWorld.h"

using namespace cloudhop;
using cloudhop::test::CombatWorld;
using cloudhop::test::DamageReceiver;
using cloudhop::test::FlowTestWorld;

namespace {

// Enough health to survive the longest test, which takes at most 18 hits of 1 damage.
FlowTestWorld::Options sturdyPlayer() {
    FlowTestWorld::Options o;
    o.configure = [](FlowTestWorld::Level& l) { l.player->maxHealth = 100; };
    return o;
}

class HazardZonesTest : public ::testing::Test {
protected:
    CombatWorld w{sturdyPlayer()};

    /// A damage zone: a trigger box centred at `at`.
    GiveDamageToPlayer& zone(Vec2 at, Vec2 size = {2, 2}) {
        // With 1 damage per hit, the health lost equals the number of hits. The wait between hits
        // stays at its default of 0.2 seconds.
        SceneObject& o = w.t.world.create("Spikes");
        o.transform().setPosition(at);
        auto& box = o.add<BoxCollider>();
        box.setSize(size);
        box.isTrigger = true;
        auto& z = o.add<GiveDamageToPlayer>();
        z.DamageToPlayer = 1;
        return z;
    }
    Collider& playerBox() const { return *w.player().get<Collider>(); }
    Vec2 playerAt() const { return w.player().transform().position().xy(); }
};

}  // namespace

TEST_F(HazardZonesTest, AZoneHurtsAPlayerStandingInItOncePerRateAndEachZoneKeepsItsOwnWait) {
    zone(playerAt());
    // One second holds five waits of 0.2, so five hits, or six when the contact at the very start
    // is counted as well.
    w.t.runSeconds(1);  // 50 physics steps of overlap
    const int oneZone = 100 - w.player().Health();
    EXPECT_GE(oneZone, 5);
    EXPECT_LE(oneZone, 6);

    zone(playerAt());  // a second zone over the first
    w.t.runSeconds(1);
    const int twoZones = 100 - w.player().Health() - oneZone;
    // Each zone alone gives 5 or 6 hits. The first one may be in the middle of a wait when this
    // second begins, hence one fewer at the low end: 9 to 12 in all. A wait shared by both zones
    // would give about half of that.
    EXPECT_GE(twoZones, 2 * 5 - 1);
    EXPECT_LE(twoZones, 2 * 6);
}

TEST_F(HazardZonesTest, APlayerNotInPlayPassesUnharmedAndStartsNoWait) {
    // Far from the player, so the direct call below is the only contact.
    GiveDamageToPlayer& z = zone({50, 50});
    w.level.lm->KillPlayer();
    // Cleared after the kill, so that any velocity found later must come from the zone.
    w.player().velocity = {};
    z.onTriggerStay(playerBox());
    // The time still holds its starting value, so a player who comes back into play is not
    // protected by a contact that did no harm.
    EXPECT_EQ(z.lastDamageTime, GiveDamageToPlayer::kNoContactYet);
    EXPECT_EQ(w.player().velocity, Vec3{});
}

// One contact with a zone that can be jumped on: how high the player is, what the zone can do or
// suffer, and what should follow.
struct HeadCase {
    const char* name;
    float playerDy;  ///< player y minus zone y
    bool zoneCanBeHurt;
    int damageToPlayer;
    bool bounces;
    bool hurtsPlayer;
};

class HeadBounceTest : public HazardZonesTest, public ::testing::WithParamInterface<HeadCase> {};

TEST_P(HeadBounceTest, OnlyAStrictlyHigherPlayerBouncesOffAndHurtsTheZonesObject) {
    const HeadCase c = GetParam();
    const Vec2 p = playerAt();
    // A playerDy of 0.01 puts the zone 0.01 below the player. The zone is also 0.3 to the right,
    // so a knock-back must go left.
    GiveDamageToPlayer& z = zone({p.x + 0.3f, p.y - c.playerDy});
    z.canBeKillOnHead = true;
    z.damageOnHead = 4;
    z.pushPlayer = {1, 12};
    z.DamageToPlayer = c.damageToPlayer;
    // Without a receiver there is nothing to hurt, but the bounce must still happen.
    DamageReceiver* monster = c.zoneCanBeHurt ? &CombatWorld::attachReceiver(z.gameObject()) : nullptr;
    w.player().velocity = {2, -3, 0};

    z.onTriggerStay(playerBox());

    EXPECT_EQ(z.lastDamageTime, w.now());  // the wait starts whatever happened
    EXPECT_EQ(100 - w.player().Health(), c.hurtsPlayer ? c.damageToPlayer : 0);
    if (c.bounces) {
        // pushPlayer replaces the velocity instead of adding to it: (2, -3) becomes (1, 12), not
        // (3, 9).
        EXPECT_EQ(w.player().velocity, Vec3(1, 12, 0));
    } else if (c.hurtsPlayer) {
        // The player is on the left and falling, so the throw goes left and up, with the speeds 2
        // and 3 raised to 10 and 5.
        EXPECT_EQ(w.player().velocity, Vec3(-10, 5, 0));  // knocked back instead
    } else {
        EXPECT_EQ(w.player().velocity, Vec3(2, -3, 0));
    }
    if (monster) {
        ASSERT_EQ(monster->hits.size(), c.bounces ? 1u : 0u);
        if (c.bounces) {
            EXPECT_EQ(monster->hits[0].damage, 4);
            EXPECT_EQ(monster->hits[0].force, Vec2(0, 0));
            EXPECT_EQ(monster->hits[0].instigator, &z.gameObject());
        }
    }
}

// Level means the same height, which does not count as above. A zone with 0 damage still bounces a
// player from above, but from level height it leaves both health and velocity alone.
INSTANTIATE_TEST_SUITE_P(Heads, HeadBounceTest,
                         ::testing::Values(HeadCase{"Above", 0.01f, true, 1, true, false},
                                           HeadCase{"Level", 0, true, 1, false, true},
                                           HeadCase{"Below", -0.5f, true, 1, false, true},
                                           HeadCase{"AboveACreatureless", 0.5f, false, 1, true, false},
                                           HeadCase{"AboveAHarmless", 0.5f, true, 0, true, false},
                                           HeadCase{"LevelWithAHarmless", 0, true, 0, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One contact from the side: the offset from the zone, the velocity before and the velocity
// expected after.
struct PushCase {
    const char* name;
    float dx;  ///< player x minus zone x
    Vec2 velocity;
    Vec2 expected;
};

class KnockBackTest : public HazardZonesTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(KnockBackTest, ThePlayerIsThrownAwayFromTheZoneAndAgainstItsVerticalMotion) {
    const PushCase c = GetParam();
    const Vec2 p = playerAt();
    GiveDamageToPlayer& z = zone({p.x - c.dx, p.y});
    w.player().velocity = {c.velocity.x, c.velocity.y, 0};
    z.onTriggerStay(playerBox());
    EXPECT_EQ(w.player().velocity, Vec3(c.expected.x, c.expected.y, 0));
    EXPECT_EQ(w.player().Health(), 99);
}

// Horizontal speed is kept within 10 to 15 (20 gives 15, 12 stays, 0.5 gives 10) and vertical
// speed within 5 to 15 (20 gives 15, 7 stays, 3 gives 5). The player goes up if falling and down
// otherwise, so standing still gives -5. With no horizontal offset the throw goes right.
INSTANTIATE_TEST_SUITE_P(Pushes, KnockBackTest,
                         ::testing::Values(PushCase{"StandingLevelWithIt", 0, {0, 0}, {10, -5}},
                                           PushCase{"FallingFastOnTheLeft", -1, {20, -20}, {-15, 15}},
                                           PushCase{"RisingOnTheRight", 1, {-12, 3}, {12, -5}},
                                           PushCase{"FallingSlowlyOnTheRight", 0.5f, {-0.5f, -7}, {10, 7}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HazardZonesTest, AOneShotZoneIsSpentByItsFirstHurtNotByAHeadBounce) {
    w.addTemplate("Puff", R"({"name": "Puff"})");
    const Vec2 p = playerAt();
    GiveDamageToPlayer& z = zone({p.x, p.y - 0.5f});
    z.isDestroyWhenHitPlayer = true;
    z.canBeKillOnHead = true;
    z.DestroyFx = w.assets.findTemplate("Puff");
    z.onTriggerStay(playerBox());  // bounce
    EXPECT_FALSE(z.gameObject().isPendingDestroy());

    z.canBeKillOnHead = false;
    // No time has passed since the bounce, which started the wait; without this reset the second
    // contact would be ignored.
    z.lastDamageTime = -1;
    z.onTriggerStay(playerBox());
    EXPECT_TRUE(z.gameObject().isPendingDestroy());
    // The effect is there as soon as the zone is marked for destruction, without a frame in
    // between.
    ASSERT_EQ(w.named("Puff").size(), 1u);
    EXPECT_EQ(w.named("Puff")[0]->transform().position(), z.transform().position());
}

// The two switches of a kill volume and what should become of the player, an enemy and a plain
// rock.
struct KillCase {
    const char* name;
    bool killEnemies, killAnything;
    bool playerKilled, playerDeactivated, enemyDeactivated, rockDeactivated;
};

class KillVolumeTest : public HazardZonesTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillVolumeTest, EachSwitchDecidesWhatAKillVolumeTakes) {
    const KillCase c = GetParam();
    // Needs no collider, since the callbacks are called by hand.
    auto& pit = w.t.world.create("Pit").add<KillPlayerOnTouch>();
    pit.killEnemies = c.killEnemies;
    pit.killAnything = c.killAnything;
    DamageReceiver& enemy = w.receiver("Enemy", {40, 0});
    BoxCollider& rock = w.box("Rock", {45, 0});

    pit.onTriggerEnter(playerBox());
    pit.onTriggerEnter(*enemy.get<Collider>());
    pit.onTriggerEnter(rock);

    // Killed and deactivated are separate outcomes: a killed player sets the game state to Dead
    // while the object stays active.
    EXPECT_EQ(w.level.gm->State == GameState::Dead, c.playerKilled);
    EXPECT_EQ(!w.player().gameObject().activeSelf(), c.playerDeactivated);
    EXPECT_EQ(!enemy.gameObject().activeSelf(), c.enemyDeactivated);
    EXPECT_EQ(!rock.gameObject().activeSelf(), c.rockDeactivated);
    EXPECT_TRUE(enemy.hits.empty());  // taken out, not hurt
}

// killAnything takes precedence for the player: with it on, the player is switched off like any
// other object and the game state does not become Dead. The enemy goes with either switch, the
// rock only with killAnything.
INSTANTIATE_TEST_SUITE_P(Switches, KillVolumeTest,
                         ::testing::Values(KillCase{"PlayerOnly", false, false, true, false, false, false},
                                           KillCase{"Enemies", true, false, true, false, true, false},
                                           KillCase{"Anything", false, true, false, true, true, true},
                                           KillCase{"Both", true, true, false, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HazardZonesTest, ADeadPlayerFallingIntoAPitIsNotKilledTwice) {
    auto& pit = w.t.world.create("Pit").add<KillPlayerOnTouch>();
    w.level.lm->KillPlayer();
    // Read after the first death, so a life spent by that one doesn't count as a second kill.
    const int lives = w.level.gm->SavedLives();
    pit.onTriggerEnter(playerBox());
    EXPECT_EQ(w.level.gm->SavedLives(), lives);
}

TEST_F(HazardZonesTest, ASensorFlagsWhatItsFourRaysMeetFromItsPointOrItsOwnPosition) {
    // Ground below (y = -0.5 .. 0.5), a wall on the left, nothing on the right.
    w.box("Ground", {100, 0}, 0, {20, 1});
    // Its right face is at x = 99 and it spans y from 1.7 to 2.7, so a ray going left from (99.5,
    // 2) meets it after 0.5.
    BoxCollider& wall = w.box("Wall", {98.5f, 2.2f}, 0, {1, 1});
    SceneObject& o = w.t.world.create("Sensor");
    o.transform().setPosition({99.5f, 2});
    auto& sensor = o.add<RayCastCheckCollision>();
    sensor.CollisionMask = LayerMask::of(0);
    w.t.loop.run(1);
    // No point was set, so after a frame the sensor has taken its own object.
    EXPECT_EQ(sensor.RaycastPoint.get(), &o);
    // In this order: left, right, then the left and right foot.
    EXPECT_EQ(sensor.State, (RayCheckState{true, false, true, true}));

    // Over the ground's right end: one foot ray misses; and the wall goes away.
    o.transform().setPosition({109.9f, 2});
    wall.gameObject().setActive(false);
    w.t.loop.run(1);
    // The ground ends at x = 110, just 0.1 beyond the sensor, so the right foot ray comes down
    // past the edge.
    EXPECT_EQ(sensor.State, (RayCheckState{false, false, true, false}));

    // A reference point elsewhere: the rays leave from there.
    SceneObject& point = w.t.world.create("Eye");
    point.transform().setPosition({100, 1.9f});  // foot rays start 1.3 above the ground
    sensor.RaycastPoint = &point;
    // Shorter than the 1.3 down to the ground, so both foot rays stop above it; the 1.35 set
    // afterwards reaches it.
    sensor.rayLengthBottom = 1.25f;
    w.t.loop.run(1);
    EXPECT_EQ(sensor.State, (RayCheckState{false, false, false, false}));
    sensor.rayLengthBottom = 1.35f;
    w.t.loop.run(1);
    // Both feet find ground although the sensor itself still stands at the edge, where the right
    // one missed, so the rays do start from the point.
    EXPECT_EQ(sensor.State, (RayCheckState{false, false, true, true}));
}
