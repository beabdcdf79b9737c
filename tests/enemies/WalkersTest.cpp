// Walking enemies: turning, counting hits, the knock-back, paying out, dying, respawning,
// shooting and freezing when the level is won.
#include <gtest/gtest.h>

#include <vector>

#include "enemies/EnemyWorld.h"
#include "enemies/MonsterSimpleAI.h"
#include "engine/physics/BoxCollider.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "movement/Player.h"
#include "objects/Block.h"

using namespace cloudhop;
using cloudhop::test::EnemyWorld;

namespace {

// Gives each test a fresh world. player() is the object passed as the instigator of a hit, and its
// facing decides which way a push goes.
class WalkersTest : public ::testing::Test {
protected:
    EnemyWorld e;
    SceneObject& player() { return e.w.player().gameObject(); }
};

// How many times the walking direction changed over `frames` frames, and the x range it covered.
struct Patrol {
    int turns = 0;
    // The limits start far outside any level, so the first sampled frame replaces them.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f;
};
// Steps the whole world one frame at a time, so other enemies in it move too. The direction is
// read once before the loop, which lets a turn in the very first frame count.
Patrol patrol(EnemyWorld& e, const EnemyAI& m, int frames) {
    Patrol p;
    float dir = m.direction.x;
    for (int i = 0; i < frames; ++i) {
        e.frames(1);
        if (m.direction.x != dir) { ++p.turns; }
        dir = m.direction.x;
        p.minX = std::min(p.minX, e.x(m));
        p.maxX = std::max(p.maxX, e.x(m));
        p.minY = std::min(p.minY, e.y(m));
    }
    return p;
}

}  // namespace

TEST_F(WalkersTest, TurnsBetweenWallsFacingTheWayItWalks) {
    e.ground(2, 12, 0);
    e.wall(3, 0, 3);
    e.wall(9, 0, 3);
    auto& m = e.enemy(Vec2{6, 0.4f});
    const Patrol p = patrol(e, m, 240);
    EXPECT_GE(p.turns, 2);
    // The left wall is centred on 3 and its inner face is at 3.25. With the enemy's half width of
    // 0.4 and a tolerance of 0.05, its centre may not go below 3.6; on the right the same sum
    // gives 8.4.
    EXPECT_GE(p.minX, 3.25f + 0.4f - 0.05f);
    EXPECT_LE(p.maxX, 9 - 0.25f - 0.4f + 0.05f);
    // Enemies face left at a positive horizontal scale.
    EXPECT_EQ(m.transform().localScale().x > 0, m.direction.x < 0);
}

TEST_F(WalkersTest, TurnsAtALedgeUnlessToldToWalkOff) {
    e.ground(10, 14, 0);
    e.ground(30, 34, 0);
    auto& careful = e.enemy(Vec2{12, 0.4f});
    auto& reckless = e.enemy(Vec2{32, 0.4f}, R"("ignoreCheckGroundAhead": true)");
    // Both enemies live in one world, so the reckless one walks during these same 240 frames.
    const Patrol p = patrol(e, careful, 240);
    EXPECT_GE(p.turns, 2);
    EXPECT_NEAR(p.minY, 0.4f, 0.02f) << "it never stepped off";
    // The centre may pass the edge by up to half a body width, so the allowed range is 9.6 to
    // 14.4.
    EXPECT_GE(p.minX, 10 - 0.4f);
    EXPECT_LE(p.maxX, 14 + 0.4f);
    EXPECT_LT(e.y(reckless), -3) << "it walked off the edge and fell";
    // Still the starting direction, so it went over the edge without turning.
    EXPECT_EQ(reckless.direction.x, -1);
}

// In the air there is no ground ahead either, which must not be taken for a ledge. The direction
// is checked on every frame of the fall, since two turns would cancel out in a check made only at
// the end.
TEST_F(WalkersTest, AFallingEnemyDoesNotTurnForWantOfGroundAhead) {
    e.ground(-20, 20, 0);
    auto& m = e.enemy(Vec2{6, 4});
    for (int i = 0; i < 60; ++i) {
        e.frames(1);
        ASSERT_EQ(m.direction.x, -1) << "frame " << i << " at y " << e.y(m);
    }
    EXPECT_NEAR(e.y(m), 0.4f, 0.02f) << "it landed";
}

TEST_F(WalkersTest, HitsAndHealthCountTowardsDeath) {
    e.ground(-20, 20, 0);
    // A hit whose instigator carries a Block kills at once, whatever the hit count or health; the
    // last case uses this.
    SceneObject& brick = e.w.t.world.create("Brick");
    brick.add<Block>();
    struct Case {
        const char* fields;
        std::vector<float> damages;
        std::vector<bool> deadAfter;
        bool fromBlock = false;
    };
    // In hit mode the damage amount is ignored: three hits of 5 use up three hits. In health mode
    // 3 falls to 1, then 0.5, then 0, and reaching 0 is death. A maximum of 0 health dies from any
    // small damage.
    const std::vector<Case> cases = {
        {R"("maxHitToKill": 3)", {5, 5, 5}, {false, false, true}},
        {R"("healthType": "HealthAmount", "health": 0)", {0.1f}, {true}},
        {R"("healthType": "HealthAmount", "health": 3)", {2, 0.5f, 0.5f}, {false, false, true}},
        {R"("maxHitToKill": 5, "healthType": "HealthAmount", "health": 99)", {1}, {true}, true},
    };
    float at = -15;
    for (const Case& c : cases) {
        // Each case gets its own enemy, 6 units from the one before: -9, -3, 3 and 9.
        auto& m = e.enemy(Vec2{at += 6, 0.4f}, c.fields);
        e.frames(2);
        for (size_t i = 0; i < c.damages.size(); ++i) {
            m.TakeDamage(c.damages[i], {0, 0}, c.fromBlock ? &brick : &player());
            EXPECT_EQ(m.isDead(), c.deadAfter[i]) << c.fields << " hit " << i;
            // Half a second, enough for the hold after a hit to end before the next one lands.
            e.frames(30);
        }
    }
}

TEST_F(WalkersTest, AHitSoundsShowsItsEffectTwiceAndADeadEnemyIgnoresHits) {
    e.ground(-20, 20, 0);
    auto& m = e.enemy(Vec2{6, 0.4f}, R"("maxHitToKill": 2, "hurtSound": "hit", "HurtEffect": "@Puff")");
    e.frames(2);
    m.TakeDamage(1, {0, 0}, &player());
    EXPECT_EQ(e.w.t.played("hit").size(), 1u);
    EXPECT_EQ(e.w.named("Puff").size(), 2u) << "one at the instigator, one at the enemy";
    e.frames(30);
    m.TakeDamage(1, {0, 0}, &player());
    ASSERT_TRUE(m.isDead());
    e.frames(5);
    // No frame runs between this copy and the comparison, so only the {9, 9} push of the extra hit
    // could change the velocity.
    const Vec3 v = m.velocity;
    m.TakeDamage(1, {9, 9}, &player());
    EXPECT_EQ(e.w.t.played("hit").size(), 2u);
    EXPECT_EQ(e.w.named("Puff").size(), 4u);
    EXPECT_EQ(m.velocity, v) << "no push";
}

TEST_F(WalkersTest, AStompHoldsItStillAndAPushGoesTheWayThePlayerFaces) {
    e.ground(-20, 20, 0);
    // Three hits to kill, so a single one leaves the enemy alive to show how it recovers.
    auto& stomped = e.enemy(Vec2{6, 0.4f}, R"("maxHitToKill": 3)");
    auto& pushed = e.enemy(Vec2{-6, 0.4f}, R"("maxHitToKill": 3)");
    e.frames(10);

    stomped.TakeDamage(1, {0, 0}, &player());
    const float x0 = e.x(stomped);
    // Still held after 20 frames and walking by 30, so the hold ends somewhere between 0.33 s and
    // 0.5 s.
    e.frames(20);  // 0.33 s
    EXPECT_FALSE(stomped.isPlaying());
    EXPECT_FLOAT_EQ(e.x(stomped), x0);
    e.frames(10);
    EXPECT_TRUE(stomped.isPlaying());
    EXPECT_LT(e.x(stomped), x0 - 0.05f) << "walking again";

    // A negative x scale turns the player to the left, which flips the sign of the push's x: {5,
    // 2} becomes {-5, 2}. The y part is kept.
    player().transform().setLocalScale({-1, 1, 1});
    pushed.TakeDamage(1, {5, 2}, &player());
    EXPECT_EQ(pushed.velocity, (Vec3{-5, 2, 0}));
    const float px = e.x(pushed);
    e.frames(1);
    // One frame at the full push speed moves it 5 / 60, about 0.083 units.
    EXPECT_NEAR(e.x(pushed), px - 5.f / 60, 1e-3f);
}

TEST_F(WalkersTest, ADeathPaysItsPointsWithAYellowText) {
    e.ground(-20, 20, 0);
    auto& paying = e.enemy(Vec2{6, 0.4f}, R"("pointToGivePlayer": 100)");
    auto& free = e.enemy(Vec2{-6, 0.4f});
    e.frames(2);
    const int before = e.w.level.gm->Point;
    // The enemy without points dies first, so the list of texts is still empty when it is checked.
    free.TakeDamage(1, {0, 0}, &player());
    EXPECT_EQ(e.w.level.gm->Point, before);
    EXPECT_TRUE(e.w.floatingTexts().empty());
    paying.TakeDamage(1, {0, 0}, &player());
    EXPECT_EQ(e.w.level.gm->Point, before + 100);
    const auto texts = e.w.floatingTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "+100");
    EXPECT_EQ(texts[0].color, Color::bytes(255, 235, 4));
}

TEST_F(WalkersTest, ADeadWalkerHopsFallsThroughTheGroundAndLeavesItsItem) {
    e.ground(-20, 20, 0);
    // Registered before the enemy is made, whose field refers to it as @Gem.
    e.w.addTemplate("Gem", R"({"name": "Gem", "components": []})");
    auto& m = e.enemy(Vec2{6, 0.4f}, R"("spawnItemWhenDead": "@Gem", "DestroyEffect": "@Puff")");
    e.frames(2);
    m.TakeDamage(1, {0, 0}, &player());
    EXPECT_EQ(m.velocity, (Vec3{0, 5, 0}));
    // With its collider off, nothing holds the body up, which is what lets it drop through the
    // floor further down.
    EXPECT_FALSE(m.get<BoxCollider>()->enabled());
    ASSERT_EQ(e.w.named("Gem").size(), 1u);
    EXPECT_FLOAT_EQ(e.w.named("Gem")[0]->transform().position().x, e.x(m) - 0.6f) << "at PointSpawn";
    EXPECT_EQ(e.w.named("Puff").size(), 1u);
    e.frames(6);
    // Rising at 5 units/s for 6 frames would take it from 0.4 to 0.9 without gravity. Asking for
    // 0.5 leaves room for the slowdown.
    EXPECT_GT(e.y(m), 0.5f);
    e.frames(120);
    EXPECT_LT(e.y(m), -5) << "fell through the floor";
}

TEST_F(WalkersTest, ADeadWalkerOrPlayerFallingOutOfTheLevelStopsBelowIt) {
    e.ground(-20, 20, 0);
    BoxCollider& limits = e.w.box("Bounds", {0, 5}, 5, {100, 20});  // the level: y from -5 to 15
    // A trigger, so the box marks the level's extent without being a solid obstacle.
    limits.isTrigger = true;
    e.w.level.camera->Bounds = &limits;
    Player& hero = e.w.player();
    hero.controller = &hero.gameObject().add<Controller2D>();
    hero.controller->collisionMask = LayerMask::of(0);
    auto& m = e.enemy(Vec2{6, 0.4f});
    e.frames(2);
    m.TakeDamage(1, {0, 0}, &player());
    e.w.level.lm->KillPlayer();
    e.frames(240);
    EXPECT_FALSE(m.gameObject().activeSelf()) << "ended below the level";
    // The level's bottom is at -5, so both bodies must end within 2 units below it instead of
    // falling on.
    EXPECT_GT(e.y(m), -7);
    const float heroAt = hero.transform().position().y;
    EXPECT_LT(heroAt, -5);
    EXPECT_GT(heroAt, -7);
    e.frames(60);
    EXPECT_EQ(hero.transform().position().y, heroAt) << "the player's body rests there";

    // The reference is still good here: falling out of the level deactivated the enemy's object
    // and did not destroy it. Respawning has to activate it again.
    m.OnPlayerRespawnInThisCheckPoint(*e.w.level.checkpoints[0], hero);
    EXPECT_TRUE(m.gameObject().activeSelf());
}

TEST_F(WalkersTest, RespawnBringsItBackToItsStartFacingAndWalkingLeft) {
    e.ground(2, 12, 0);
    e.wall(3, 0, 3);
    auto& m = e.enemy(Vec2{6, 0.4f}, R"("maxHitToKill": 2)");
    // The enemy meets the wall when its centre is near 3.65, so it covers about 2.35 units and
    // turns within this second.
    e.frames(60);
    ASSERT_EQ(m.direction.x, 1) << "turned at the wall";
    m.TakeDamage(1, {0, 0}, &player());
    // Lands in the same frame as the first hit and still counts: the knock-back gives no
    // protection.
    m.TakeDamage(1, {0, 0}, &player());
    e.frames(120);
    ASSERT_TRUE(m.isDead());

    // Called directly, and the checks up to the collider follow with no frame in between, so they
    // see what the respawn itself restored.
    m.OnPlayerRespawnInThisCheckPoint(*e.w.level.checkpoints[0], e.w.player());
    EXPECT_FALSE(m.isDead());
    EXPECT_TRUE(m.isPlaying());
    EXPECT_EQ(m.currentHitLeft, 2);
    EXPECT_FLOAT_EQ(e.x(m), 6);
    EXPECT_FLOAT_EQ(e.y(m), 0.4f);
    // A positive x scale faces left, matching the walk to the left checked below.
    EXPECT_EQ(m.transform().localScale().x, 1);
    EXPECT_TRUE(m.get<BoxCollider>()->enabled());
    e.frames(20);
    EXPECT_LT(e.x(m), 6 - 0.5f) << "walking left";
    EXPECT_NEAR(e.y(m), 0.4f, 0.02f) << "standing on the ground again";
}

TEST(ShootersTest, AShooterFiresOncePerRateNotBeforeTheFirstRateAndNotThroughWalls) {
    for (const bool walled : {false, true}) {
        EnemyWorld e;  // the player stands at x 0, in reach of the shooter's ray
        e.ground(2, 20, 0.5f);
        // Stands at 2.5, between the player at 0 and the shooter at 5, so the ray meets it first.
        if (walled) { e.wall(2.5f, 0.5f, 3); }
        // With no move speed the shooter stays at x 5, and the spawn point can be compared after
        // the loop.
        auto& m = e.enemy(Vec2{5, 0.9f}, R"("moveSpeed": 0, "isUseProjectile": true,
            "shootableLayer": "Default|Player", "projectile": "@Shot", "fireRate": 1)");
        std::vector<int> shotFrames;
        size_t shots = 0;
        // 210 frames are 3.5 s. With one shot a second and none in the first second, that makes
        // three.
        for (int f = 1; f <= 210; ++f) {
            e.frames(1);
            const size_t now = e.w.named("Shot").size();
            // A shot shows as a rise in the number of Shot objects, and the frame of the rise is
            // noted.
            if (now > shots) { shotFrames.push_back(f); }
            shots = now;
        }
        if (walled) {
            EXPECT_TRUE(shotFrames.empty()) << "the wall is nearer than the player";
            continue;
        }
        ASSERT_EQ(shotFrames.size(), 3u);
        EXPECT_GE(shotFrames[0], 60) << "no shot before one rate has passed";
        // 59 instead of 60 allows one frame of rounding in the timer.
        for (size_t i = 1; i < shotFrames.size(); ++i) { EXPECT_GE(shotFrames[i] - shotFrames[i - 1], 59); }
        for (SceneObject* s : e.w.named("Shot")) {
            EXPECT_NEAR(s->transform().position().x, e.x(m) - 0.6f, 1e-4f) << "from PointSpawn";
        }
    }
}

TEST_F(WalkersTest, EveryEnemyFreezesWhenTheLevelIsWon) {
    e.ground(-20, 20, 0);
    auto& m = e.enemy(Vec2{6, 0.4f});
    e.frames(10);
    e.w.level.gm->State = GameState::Finish;
    // The enemy switches itself off within the first frame after the state changes, so its
    // position is recorded only after that.
    e.frames(1);
    EXPECT_FALSE(m.enabled());
    const Vec3 at = m.transform().position();
    e.frames(60);
    EXPECT_EQ(m.transform().position(), at);
}
