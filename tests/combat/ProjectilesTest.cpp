/*
 * Drives projectiles and their spawner inside a CombatWorld and checks what each contact, damage
 * call or stretch of time leaves behind: pending destruction, Boom objects, sounds, points and
 * floating text. The fixture registers its templates before each test, and two helpers spawn
 * projectiles from them. Tests that call onTriggerEnter or TakeDamage directly can read the
 * outcome at once, because destruction stays pending until the loop runs; the flight, lifetime and
 * spawner tests step the loop instead. Counts pile up within a test, so the table-driven tests
 * compare with values taken just before the act.
 */
#include <gtest/gtest.h>

#include <functional>

#include "combat/PathedProjectile.h"
#include "combat/PathedProjectileSpawner.h"
#include "combat/SimpleProjectile.h"
#include "support/CombatWorld.h"

using namespace cloudhop;
using cloudhop::test::CombatWorld;
using cloudhop::test::DamageReceiver;
using cloudhop::test::kEnemyLayer;
using cloudhop::test::kPlayerLayer;

namespace {

// LayerCollision lists Default and Enemies and leaves out the player's layer, which the
// ignored-layer row relies on. The two sounds differ so that a hit on a receiver can be told from
// every other ending, and the 5 points differ from the Saw's 7 so that a test can tell which of
// them paid.
constexpr const char* kShot = R"({"name": "Shot", "layer": "Projectile", "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [0.3, 0.2]},
    {"type": "Rigidbody", "bodyType": "Kinematic", "gravityScale": 0},
    {"type": "SimpleProjectile", "Speed": 10, "LayerCollision": "Default|Enemies", "Damage": 2, "timeToLive": 5,
     "pointToGivePlayer": 5, "DestroyEffect": "@Boom", "soundHitEnemy": "hit", "soundHitNothing": "miss"}]})";
constexpr const char* kSaw = R"({"name": "Saw", "components": [
    {"type": "PathedProjectile", "canBeKill": true, "pointToGivePlayer": 7, "DestroyEffect": "@Boom",
     "soundDestroy": "boom"}]})";

// gtest builds a new fixture for every TEST_F, so points, sounds and objects never carry over from
// one test to the next, only from row to row inside one.
class ProjectilesTest : public ::testing::Test {
protected:
    CombatWorld w;

    void SetUp() override {
        w.addTemplate("Boom", R"({"name": "Boom"})");
        w.addTemplate("Shot", kShot);
        w.addTemplate("Saw", kSaw);
    }

    // The default height of 10 keeps the shot away from the targets, which are built along y = 0,
    // so contacts come from the test's own calls. A null owner is allowed. The reference is good
    // only until the loop removes a destroyed shot.
    SimpleProjectile& shot(SceneObject* owner, Vec2 at = {0, 10}) {
        auto* p = w.spawn("Shot", at).get<SimpleProjectile>();
        p->Initialize(owner, {1, 0}, {0, 0});
        return *p;
    }

    // The saw has no destination yet. A test that steps the loop calls Initalize first, since a
    // saw with nowhere to go ends on its next frame.
    PathedProjectile& saw(Vec2 at = {0, 12}) { return *w.spawn("Saw", at).get<PathedProjectile>(); }
};

}  // namespace

TEST_F(ProjectilesTest, ContactsAreSortedIntoIgnoredOwnerReceiverAndAnythingElse) {
    // One shooter, far to the left, owns the shot of every row. Its hits are therefore compared
    // with an earlier count and not with zero.
    DamageReceiver& shooter = w.receiver("Shooter", {-50, 0});
    struct Case {
        const char* name;
        // Builds the thing to fly into only when its row runs. It points hurt at the receiver
        // whose hits matter, or leaves it null when there is none to check.
        std::function<Collider&(DamageReceiver*& hurt, Vec2 at)> target;
        bool ends;
        const char* sound;
    };
    const Case cases[] = {
        {"owner",
         [&](DamageReceiver*& hurt, Vec2) -> Collider& {
             // The shooter has the same default layer as the Enemy row's receiver, which is hurt,
             // so only being the owner spares it here.
             hurt = &shooter;
             return *shooter.get<Collider>();
         },
         false, nullptr},
        {"ignored layer",
         [&](DamageReceiver*& hurt, Vec2 at) -> Collider& {
             hurt = &w.receiver("Hero", at, kPlayerLayer);
             return *hurt->get<Collider>();
         },
         false, nullptr},
        {"receiver",
         [&](DamageReceiver*& hurt, Vec2 at) -> Collider& {
             hurt = &w.receiver("Enemy", at);
             return *hurt->get<Collider>();
         },
         true, "hit"},
        {"wall", [&](DamageReceiver*&, Vec2 at) -> Collider& { return w.box("Wall", at); }, true, "miss"},
        {"another projectile",
         [&](DamageReceiver*&, Vec2 at) -> Collider& {
             // A projectile can take damage too, so being hurt would end this one with a Boom and
             // a "miss" of its own, and the counts below would be one too high.
             SimpleProjectile& other = shot(nullptr, at);
             other.gameObject().setLayer(kEnemyLayer);  // a layer the shot reacts to
             return *other.get<Collider>();
         },
         true, "miss"},
    };
    // Raised by 10 before each use, so the rows are offered x = 50, 60, 70, 80 and 90 and their
    // targets never overlap. The owner row ignores its place.
    float x = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimpleProjectile& p = shot(&shooter.gameObject());
        DamageReceiver* hurt = nullptr;
        Collider& other = c.target(hurt, {x += 10, 0});
        // The baselines are read after the target exists and before the contact, so nothing done
        // while building a row is counted as its result.
        const size_t hitsBefore = hurt ? hurt->hits.size() : 0;
        const size_t hitSounds = w.t.played("hit").size(), missSounds = w.t.played("miss").size();
        const size_t booms = w.named("Boom").size();

        p.onTriggerEnter(other);

        EXPECT_EQ(p.gameObject().isPendingDestroy(), c.ends);
        EXPECT_EQ(w.named("Boom").size(), booms + (c.ends ? 1 : 0));
        // c.ends has to be tested first: rows that do not end have a null sound, and comparing a
        // null pointer with a std::string is undefined.
        const bool hurtsReceiver = c.ends && c.sound == std::string("hit");
        if (hurt) {
            ASSERT_EQ(hurt->hits.size(), hitsBefore + (hurtsReceiver ? 1 : 0));
            if (hurtsReceiver) {
                EXPECT_EQ(hurt->hits.back().damage, 2);
                EXPECT_EQ(hurt->hits.back().force, Vec2(0, 0));
                EXPECT_EQ(hurt->hits.back().instigator, &p.gameObject());
            }
        }
        EXPECT_EQ(w.t.played("hit").size(), hitSounds + (hurtsReceiver ? 1 : 0));
        EXPECT_EQ(w.t.played("miss").size(), missSounds + (c.ends && !hurtsReceiver ? 1 : 0));
        // The projectile that was flown into was not hurt by it.
        EXPECT_EQ(static_cast<int>(w.named("Shot").size()),
                  c.ends ? (c.name == std::string("another projectile") ? 1 : 0) : 1);
        w.t.loop.run(1);  // let the ended ones go
        // The shots of the two ignored rows are still alive. The count of "Shot" above expects an
        // exact number and skips objects already pending destruction, so a survivor would spoil
        // the next row. The second step then removes what was destroyed here.
        for (SceneObject* s : w.named("Shot")) { w.t.world.destroy(*s); }
        w.t.loop.run(1);
    }
}

TEST_F(ProjectilesTest, AShotWithNoLifetimeLeftEndsOnItsFirstFrameThroughItsDestroyEffect) {
    SimpleProjectile& p = shot(nullptr);
    // Overrides the template's 5 seconds after spawning but before the first frame, so the shot
    // has nothing left to count down.
    p.timeToLive = 0;
    w.t.loop.run(1);
    EXPECT_TRUE(p.gameObject().isPendingDestroy());
    EXPECT_EQ(w.named("Boom").size(), 1u);
    EXPECT_TRUE(w.t.played("miss").empty());
}

TEST_F(ProjectilesTest, OnlyThePlayersOwnProjectilesEarnPointsForShootingThingsDown) {
    SceneObject& hero = w.player().gameObject();
    SceneObject& enemy = w.receiver("Enemy", {-50, 0}).gameObject();
    struct Case {
        const char* name;
        // A function and not a pointer, because every run needs a newly spawned shot as its
        // instigator.
        std::function<SceneObject*()> instigator;
        bool pays;
    };
    const Case cases[] = {
        {"the player's punch", [&] { return &hero; }, false},
        {"the player's shot",
         [&] {
             return &shot(&hero, {60, 0}).gameObject();
         },
         true},
        {"an enemy's shot",
         [&] {
             return &shot(&enemy, {60, 0}).gameObject();
         },
         false},
        {"nobody", [] { return nullptr; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool pathed : {false, true}) {
            SCOPED_TRACE(pathed ? "pathed" : "simple");
            // Only the chosen branch runs, so just one target is spawned. The cast gives both
            // branches the common type Component&.
            Component& target = pathed ? static_cast<Component&>(saw()) : shot(&enemy);
            const int points = w.level.gm->Point;
            const size_t texts = w.floatingTexts().size();
            const size_t sounds = w.t.played(pathed ? "boom" : "miss").size();
            SceneObject* by = c.instigator();
            // Both kinds are hit through the damage interface. A cast to a reference throws
            // std::bad_cast if a kind stops implementing it, which fails the test.
            dynamic_cast<ICanTakeDamage&>(target).TakeDamage(1, {0, 0}, by);

            EXPECT_TRUE(target.gameObject().isPendingDestroy());
            EXPECT_EQ(w.t.played(pathed ? "boom" : "miss").size(), sounds + 1);
            // With the player's shot, a saw pays 7 and shows "+7", a simple shot pays 5 and shows
            // "+5". Every other instigator gives 0 and no text.
            const int paid = c.pays ? (pathed ? 7 : 5) : 0;
            EXPECT_EQ(w.level.gm->Point, points + paid);
            ASSERT_EQ(w.floatingTexts().size(), texts + (c.pays ? 1 : 0));
            if (c.pays) {
                EXPECT_EQ(w.floatingTexts().back().text, "+" + std::to_string(paid));
                EXPECT_EQ(w.floatingTexts().back().color, Color::bytes(255, 235, 4));
            }
        }
    }
}

TEST_F(ProjectilesTest, APathedProjectileThatCannotBeKilledIgnoresAllDamage) {
    PathedProjectile& s = saw();
    s.canBeKill = false;
    SimpleProjectile& mine = shot(&w.player().gameObject(), {60, 0});
    // The instigator is the player's own shot, which would earn 7 points from a killable saw, so a
    // score of 0 shows that the refusal comes before any reward.
    s.TakeDamage(100, {1, 1}, &mine.gameObject());
    EXPECT_FALSE(s.gameObject().isPendingDestroy());
    EXPECT_TRUE(w.t.played("boom").empty());
    EXPECT_EQ(w.level.gm->Point, 0);
}

TEST_F(ProjectilesTest, APathedProjectileFliesStraightToItsDestinationAndVanishesThere) {
    SceneObject& dest = w.t.world.create("Dest");
    // From (0, 12) this is 3 across and 4 up, a distance of 5. Half the time should therefore give
    // the midpoint (1.5, 14).
    dest.transform().setPosition({3, 16});
    PathedProjectile& s = saw({0, 12});
    s.Initalize(&dest.transform(), 5);  // 5 units to go: 1 s
    w.t.runSeconds(0.5);
    EXPECT_NEAR(s.transform().position().x, 1.5f, 1e-3);
    EXPECT_NEAR(s.transform().position().y, 14, 1e-3);
    EXPECT_FALSE(s.gameObject().isPendingDestroy());
    w.t.runSeconds(0.49);  // 0.05 short: within 0.1 already
    EXPECT_TRUE(s.gameObject().isPendingDestroy());
    EXPECT_EQ(w.named("Boom").size(), 1u);
    EXPECT_TRUE(w.t.played("boom").empty());  // only damage makes its sound
}

TEST_F(ProjectilesTest, ASpawnerEmitsOnlyWhilePlayingAndNeverInABurst) {
    SceneObject& dest = w.t.world.create("Dest");
    dest.transform().setPosition({30, 20});
    SceneObject& o = w.t.world.create("Spawner");
    o.transform().setPosition({0, 20});
    auto& spawner = o.add<PathedProjectileSpawner>();
    spawner.Projectile = w.assets.findTemplate("Saw");
    spawner.Destination = &dest;
    spawner.SpawnEffect = w.assets.findTemplate("Boom");
    spawner.spawnSound = w.assets.findSound("spawn");
    spawner.speed = 6;
    spawner.fireRate = 1;

    // Three seconds pass out of play with a fireRate of 1, enough for several emissions. None may
    // appear now, nor be made up for later.
    w.level.gm->State = GameState::Menu;
    w.t.runSeconds(3);
    EXPECT_TRUE(w.named("Saw").empty());

    w.level.gm->State = GameState::Playing;
    w.t.loop.run(1);
    ASSERT_EQ(w.named("Saw").size(), 1u);  // at once, and only one for the missed seconds
    // Boom is also the saw's own DestroyEffect, so exactly one means the spawn effect appeared and
    // no saw has ended.
    EXPECT_EQ(w.named("Boom").size(), 1u);
    EXPECT_EQ(w.t.played("spawn").size(), 1u);
    w.t.runSeconds(0.9);
    EXPECT_EQ(w.named("Saw").size(), 1u);
    EXPECT_NEAR(w.named("Saw")[0]->transform().position().x, 6 * 0.9f, 0.15f);  // handed the speed
    // About 1.05 s after the first saw, just past the one-second interval. The first still has
    // most of its 30 units to fly, so both are counted.
    w.t.runSeconds(0.15);
    EXPECT_EQ(w.named("Saw").size(), 2u);
}

TEST_F(ProjectilesTest, AProjectileEndsOnceThoughSeveralThingsTouchItInOneStep) {
    SimpleProjectile& p = shot(nullptr);
    DamageReceiver& enemy = w.receiver("Enemy", {70, 0});
    // The three calls come without a loop step between them, as several contacts in one physics
    // step would. The wall comes first and ends the shot, so the enemy must stay unhurt.
    p.onTriggerEnter(w.box("Wall", {75, 0}));
    p.onTriggerEnter(*enemy.get<Collider>());
    p.TakeDamage(1, {0, 0}, nullptr);
    w.t.loop.run(1);
    EXPECT_TRUE(enemy.hits.empty());
    EXPECT_EQ(w.named("Boom").size(), 1u);
    // Hitting a wall and being shot down both play "miss", so a single one shows that the later
    // calls did nothing.
    EXPECT_EQ(w.t.played("miss").size(), 1u);
}

TEST_F(ProjectilesTest, APathedProjectileWithNowhereToGoEndsWhereItIs) {
    PathedProjectile& s = saw({4, 12});
    s.Initalize(nullptr, 5);
    w.t.loop.run(1);
    EXPECT_TRUE(s.gameObject().isPendingDestroy());
    // Stops the test here if no effect appeared, because the next line indexes the list.
    ASSERT_EQ(w.named("Boom").size(), 1u);
    EXPECT_EQ(w.named("Boom")[0]->transform().position(), Vec3(4, 12, 0));
}
