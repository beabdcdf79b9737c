/*
 * Tests punches and shots in two settings: attack components on bare objects, and the same
 * components driven by a player's methods and keys. An accepted attack starts its cooldown at once
 * but takes effect after a delay, so the tests alternate between calling an attack, advancing the
 * simulated time and looking at recorded hits, bullets in the world or sounds played. Shots also
 * draw on the bullet count in the game manager, which each shooting test sets first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "combat/MeleeAttack.h"
#include "combat/RangeAttack.h"
#include "combat/SimpleProjectile.h"
#include "support/CombatWorld.h"

using namespace cloudhop;
using cloudhop::test::CombatWorld;
using cloudhop::test::DamageReceiver;
using cloudhop::test::FlowTestWorld;
using cloudhop::test::kEnemyLayer;

namespace {

// The tests depend on these numbers: at speed 10 and a lifetime of 1 second a bullet covers about
// 10 units, and it deals 2 damage.
constexpr const char* kBullet = R"({"name": "Bullet", "layer": "Projectile", "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [0.3, 0.2]},
    {"type": "Rigidbody", "bodyType": "Kinematic", "gravityScale": 0},
    {"type": "SimpleProjectile", "Speed": 10, "LayerCollision": "Default|Enemies", "Damage": 2, "timeToLive": 1,
     "soundHitEnemy": "hit", "soundHitNothing": "miss"}]})";

class AttacksTest : public ::testing::Test {
protected:
    CombatWorld w;

    // Leaves attackRate and attackAfterTime at their defaults of 0.2 and 0.15 seconds. The damage
    // of 3 and push of (4, 5) are the values a hit receiver should report.
    MeleeAttack& punch(Vec2 at, float radius) {
        SceneObject& o = w.t.world.create("Puncher");
        o.transform().setPosition(at);
        MeleeAttack& m = o.add<MeleeAttack>();
        m.CollisionMask = LayerMask::of(kEnemyLayer);
        m.damageToGive = 3;
        m.pushObject = {4, 5};
        m.areaSize = radius;
        return m;
    }

    // The template must be added before findTemplate can look it up. The scale is a parameter
    // because its x sign decides which way the shots fly.
    RangeAttack& gun(Vec3 scale = {1, 1, 1}) {
        w.addTemplate("Bullet", kBullet);
        SceneObject& o = w.t.world.create("Gunner");
        o.transform().setPosition({0, 5});
        o.transform().setLocalScale(scale);
        RangeAttack& g = o.add<RangeAttack>();
        g.Projectile = w.assets.findTemplate("Bullet");
        g.fireRate = 0.3f;
        g.fireDelay = 0.1f;
        return g;
    }
};

}  // namespace

TEST_F(AttacksTest, APunchIsRefusedExactlyAtTheNextAllowedTimeAndHitsAfterItsWindUp) {
    MeleeAttack& m = punch({0, 5}, 1);
    // Longer than the 0.2 second cooldown, so the next punch comes due while the first is still
    // winding up.
    m.attackAfterTime = 0.25f;
    DamageReceiver& enemy = w.receiver("Enemy", {0.5f, 5});

    ASSERT_TRUE(m.Attack());
    EXPECT_FLOAT_EQ(m.nextAttackTime, w.now() + 0.2f);
    EXPECT_FALSE(m.Attack());  // same moment: still cooling down

    w.t.runSeconds(0.2);
    EXPECT_TRUE(enemy.hits.empty());  // still winding up
    // Set by hand because stepping need not land exactly on the allowed time. Equality must still
    // refuse, and the next check shows that a refusal leaves the time alone.
    m.nextAttackTime = w.now();
    EXPECT_FALSE(m.Attack());  // exactly at the allowed time
    EXPECT_EQ(m.nextAttackTime, w.now());
    // 0.2 + 0.1 = 0.3 seconds since the punch, past the wind-up of 0.25.
    w.t.runSeconds(0.1);
    ASSERT_EQ(enemy.hits.size(), 1u);
    EXPECT_EQ(enemy.hits[0].damage, 3);
    EXPECT_EQ(enemy.hits[0].force, Vec2(4, 5));
    EXPECT_EQ(enemy.hits[0].instigator, &m.gameObject());
    EXPECT_TRUE(m.Attack());  // later than the allowed time
}

TEST_F(AttacksTest, APunchHurtsTheFirstReceiverOrAllOfThemAndSkipsWhatCannotBeHurt) {
    for (bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multiDamage" : "single");
        // The two passes stand at x = 100 and x = 200, so with a radius of 2 the objects left by
        // the first can't be hit in the second.
        MeleeAttack& m = punch({100.f * (multi ? 2 : 1), 5}, 2);
        m.multiDamage = multi;
        const Vec2 c = m.transform().position().xy();
        w.box("Rock", c + Vec2{-1, 0}, kEnemyLayer);  // found first, cannot be hurt
        DamageReceiver& first = w.receiver("First", c);
        DamageReceiver& second = w.receiver("Second", c + Vec2{1, 0});
        // A second collider of the first receiver, found after the second receiver: hurt once all the same.
        first.gameObject().add<BoxCollider>().setOffset({0.5f, 0});
        DamageReceiver& outside = w.receiver("Outside", c + Vec2{4, 0});
        DamageReceiver& otherLayer = w.receiver("Friend", c, /*layer=*/0);

        ASSERT_TRUE(m.Attack());
        // Long enough for the default wind-up of 0.15 seconds.
        w.t.runSeconds(0.2);
        EXPECT_EQ(first.hits.size(), 1u);
        // In single mode the rock must not use up the one hit: the first receiver still takes it
        // and the second gets none.
        EXPECT_EQ(second.hits.size(), multi ? 1u : 0u);
        EXPECT_TRUE(outside.hits.empty());
        EXPECT_TRUE(otherLayer.hits.empty());
    }
}

TEST_F(AttacksTest, AShotSpendsABulletAtOnceAndOnlyWhenAccepted) {
    RangeAttack& g = gun();
    w.level.gm->Bullet = 0;
    EXPECT_FALSE(g.Fire());
    EXPECT_EQ(g.nextFireTime, 0);  // no cooldown started by a refused shot

    w.level.gm->Bullet = 2;
    ASSERT_TRUE(g.Fire());
    EXPECT_EQ(w.level.gm->Bullet, 1);  // spent before the projectile exists
    EXPECT_TRUE(w.named("Bullet").empty());
    EXPECT_FALSE(g.Fire());  // cooling down: the bullet stays
    EXPECT_EQ(w.level.gm->Bullet, 1);

    // Just past the fireDelay of 0.1, when the projectile appears.
    w.t.runSeconds(0.12);
    ASSERT_EQ(w.named("Bullet").size(), 1u);
    auto* shot = w.named("Bullet")[0]->get<SimpleProjectile>();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->Owner(), &g.gameObject());
    EXPECT_EQ(shot->InitialVelocity(), Vec2(0, 0));

    // 0.12 + 0.2 = 0.32 seconds since the first shot, past the fireRate of 0.3.
    w.t.runSeconds(0.2);
    EXPECT_TRUE(g.Fire());
    EXPECT_EQ(w.level.gm->Bullet, 0);
    // Outlasts the cooldown, so the refusal that follows comes from the empty count.
    w.t.runSeconds(0.4);
    EXPECT_FALSE(g.Fire());  // empty
}

// One combination of the attacker's x scale and the inverse switch, with the x direction the shot
// should take.
struct FacingCase {
    float scaleX;
    bool inverse;
    float expectedX;
};

class ShotDirectionTest : public AttacksTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(ShotDirectionTest, ShotsFlyTheWayTheAttackerFacesAndAFlatAttackerFacesLeft) {
    const FacingCase c = GetParam();
    RangeAttack& g = gun({c.scaleX, 1, 1});
    g.inverseDirection = c.inverse;
    w.level.gm->Bullet = 1;
    ASSERT_TRUE(g.Fire());
    w.t.runSeconds(0.12);
    ASSERT_EQ(w.named("Bullet").size(), 1u);
    SceneObject& bullet = *w.named("Bullet")[0];
    EXPECT_EQ(bullet.get<SimpleProjectile>()->Direction(), Vec2(c.expectedX, 0));
    // The cosine avoids depending on how a half turn is written: 180 and -180 degrees both give
    // -1.
    EXPECT_NEAR(std::cos(bullet.transform().rotation() * kDeg2Rad), c.expectedX, 1e-5);  // x axis along it
    const float x0 = bullet.transform().position().x;
    w.t.loop.run(6);
    // Six frames make 0.1 seconds, so at speed 10 the bullet moves one unit.
    EXPECT_NEAR(bullet.transform().position().x - x0, c.expectedX * 10 * 0.1f, 1e-3);
}

// A scale of 0 counts as facing left, and the inverse switch flips that too: the direction is -1
// without it and 1 with it.
INSTANTIATE_TEST_SUITE_P(Facing, ShotDirectionTest,
                         ::testing::Values(FacingCase{1, false, 1}, FacingCase{-1, false, -1}, FacingCase{0, false, -1},
                                           FacingCase{1, true, -1}, FacingCase{-1, true, 1}, FacingCase{0, true, 1}));

TEST_F(AttacksTest, AShotHurtsTheFirstEnemyItFliesIntoAndEnds) {
    RangeAttack& g = gun();
    w.level.gm->Bullet = 1;
    DamageReceiver& enemy = w.receiver("Enemy", {3, 5});
    ASSERT_TRUE(g.Fire());
    // The bullet leaves after 0.1 seconds and needs at most 0.3 more to cover 3 units. Its
    // lifetime of 1 second has not run out, so it is gone because of the hit.
    w.t.runSeconds(0.6);
    ASSERT_EQ(enemy.hits.size(), 1u);
    EXPECT_EQ(enemy.hits[0].damage, 2);
    EXPECT_EQ(enemy.hits[0].force, Vec2(0, 0));
    EXPECT_TRUE(w.named("Bullet").empty());
    EXPECT_EQ(w.t.played("hit").size(), 1u);
}

namespace {
// Adds both attack components and switches both attacks on while the level is being configured,
// before the test gets hold of the player.
FlowTestWorld::Options armedPlayer() {
    FlowTestWorld::Options options;
    options.configure = [](FlowTestWorld::Level& l) {
        SceneObject& p = l.player->gameObject();
        p.add<MeleeAttack>();
        p.add<RangeAttack>();
        l.player->allowMeleeAttack = true;
        l.player->allowRangeAttack = true;
    };
    return options;
}
}  // namespace

TEST(PlayerAttacksTest, ThePlayersAttacksStartOnlyWhenTheAttackComponentsAcceptThem) {
    CombatWorld w(armedPlayer());
    Player& player = w.player();
    w.addTemplate("Bullet", kBullet);
    // This player's gun was added without a projectile, so it needs one before the first shot.
    player.get<RangeAttack>()->Projectile = w.assets.findTemplate("Bullet");
    player.rangeAttackSound = w.assets.findSound("spawn");
    player.meleeAttackSound = w.assets.findSound("boom");

    w.level.gm->Bullet = 1;
    player.RangeAttack();
    EXPECT_EQ(w.level.gm->Bullet, 0);
    EXPECT_EQ(w.t.played("spawn").size(), 1u);
    w.t.runSeconds(0.5);
    ASSERT_EQ(w.named("Bullet").size(), 1u);
    EXPECT_EQ(w.named("Bullet")[0]->get<SimpleProjectile>()->Owner(), &player.gameObject());
    // Half a second has passed, and the sound count staying at 1 shows that the sound depends on
    // the shot being accepted.
    player.RangeAttack();  // no bullets left: no shot, no sound
    EXPECT_EQ(w.t.played("spawn").size(), 1u);

    player.MeleeAttack();
    player.MeleeAttack();  // cooling down
    EXPECT_EQ(w.t.played("boom").size(), 1u);

    player.allowMeleeAttack = false;
    // Lets the cooldown of the last punch run out, so the switch alone can explain the missing
    // sound.
    w.t.runSeconds(0.5);
    player.MeleeAttack();
    EXPECT_EQ(w.t.played("boom").size(), 1u);
}

TEST(PlayerAttacksTest, TheShootAndPunchKeysFireThePlayersAttacks) {
    CombatWorld w(armedPlayer());
    w.addTemplate("Bullet", kBullet);
    Player& player = w.player();
    player.get<RangeAttack>()->Projectile = w.assets.findTemplate("Bullet");
    w.level.gm->Bullet = 3;

    w.input.queueKey(Key::F, true);
    w.t.loop.run(1);
    EXPECT_EQ(w.level.gm->Bullet, 2);
    // The gun's fireRate is at its default of 0, so a cooldown is not what holds back a second
    // shot here; the key has to be pressed anew.
    w.t.loop.run(30);  // held: no second shot
    EXPECT_EQ(w.level.gm->Bullet, 2);
    w.input.queueKey(Key::F, false);
    w.input.queueKey(Key::X, true);
    w.t.loop.run(1);
    // Nothing has punched before, so a time above 0 shows that the key press was accepted.
    EXPECT_GT(player.get<MeleeAttack>()->nextAttackTime, 0);
    EXPECT_EQ(w.level.gm->Bullet, 2);
}
