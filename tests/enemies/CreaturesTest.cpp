// The bird's chase, the fireball's facing and what puts it out, the flame jet's timing and the
// running flame.
#include <gtest/gtest.h>

#include "enemies/BirdAI.h"
#include "enemies/BirdDetectPlayerHelper.h"
#include "enemies/EnemyWorld.h"
#include "enemies/FireBallAI.h"
#include "enemies/FireEvil.h"
#include "enemies/FlameFire.h"
#include "engine/physics/BoxCollider.h"
#include "movement/Controller2D.h"
#include "movement/Player.h"

using namespace cloudhop;
using cloudhop::test::EnemyWorld;

namespace {

// A copy, so the tests can go on using it as the starting point after the player has moved.
Vec3 playerAt(EnemyWorld& e) { return e.w.player().transform().position(); }

/// A trigger volume (layer 0) of `size` centred at `at`.
SceneObject& volume(EnemyWorld& e, const std::string& name, Vec2 at, Vec2 size) {
    SceneObject& v = e.w.t.world.create(name);
    v.transform().setPosition(at);
    auto& box = v.add<BoxCollider>();
    box.setSize(size);
    box.setTrigger(true);
    return v;
}

// Without gravity the bird keeps its height on patrol; extra fields follow the two fixed ones
// after a comma.
BirdAI& bird(EnemyWorld& e, Vec2 at, const std::string& fields = "") {
    return e.enemy<BirdAI>(at, R"("gravity": 0, "moveSpeed": 1)" + (fields.empty() ? "" : ", " + fields), "BirdAI",
                           "Bird");
}

// The zone is centred on where the player stands now, so the bird is woken within the next frames
// without anyone moving.
BirdDetectPlayerHelper& detector(EnemyWorld& e, BirdAI& b) {
    const Vec3 p = playerAt(e);
    auto& d = volume(e, "BirdDetect", {p.x, p.y}, {3, 3}).add<BirdDetectPlayerHelper>();
    d.bird = &b;
    return d;
}

}  // namespace

TEST(BirdTest, ChasesThroughAWallStopsCloseKeepingItsFacingAndFollowsAgain) {
    EnemyWorld e;
    const Vec3 p = playerAt(e);
    // Reaches from 2 below the player to 6 above, so the straight line from the bird, 6 to the
    // right and 2 up, runs into it.
    e.wall(p.x + 3, p.y - 2, p.y + 6);
    auto& b = bird(e, {p.x + 6, p.y + 2});
    detector(e, b);
    e.frames(2);
    ASSERT_TRUE(b.isChasing());

    e.frames(60);
    // A face sign of 1 and a positive scale both mean left for this bird.
    EXPECT_EQ(b.faceSign(), 1.f) << "coming from the right it faces left";
    EXPECT_GT(b.transform().localScale().x, 0);
    e.frames(180);  // 4 s in all at 3 units per second: far enough for the 6.3 units
    const Vec3 at = b.transform().position();
    EXPECT_LT(at.x, p.x + 3) << "the chase passes the wall";
    EXPECT_LE(Vec3::distance(at, playerAt(e)), b.finishDistance + 0.01f) << "it stops within finishDistance";
    const float facing = b.transform().localScale().x;
    e.frames(30);
    // Compared exactly: even a small drift or jitter while hovering would fail.
    EXPECT_EQ(b.transform().position(), at) << "hovering close to the player";
    EXPECT_EQ(b.transform().localScale().x, facing) << "and keeping its facing";

    // Four units away puts the player beyond the stopping distance again. In half a second the
    // bird can cover 1.5 units, and 1 is asked for.
    e.w.player().transform().setPosition(p + Vec3{-4, 0, 0});
    e.frames(30);
    EXPECT_LT(b.transform().position().x, at.x - 1) << "follows a player who moved away";
}

TEST(BirdTest, OnlyALiveBirdAllowedToChaseIsWoken) {
    struct Case {
        const char* name;
        const char* fields;
        bool killFirst;
    };
    for (const Case c : {Case{"not allowed", R"("chasePlayer": false)", false}, Case{"dead", "", true}}) {
        EnemyWorld e;
        const Vec3 p = playerAt(e);
        auto& b = bird(e, {p.x + 6, p.y + 2}, c.fields);
        // Gives the bird a frame to start in before it may be killed.
        e.frames(1);
        // Killed before the detector exists, so it has not been chasing: a false below means it
        // was not woken, rather than woken and then stopped.
        if (c.killFirst) { b.TakeDamage(1, {0, 0}, &e.w.player().gameObject()); }
        detector(e, b);
        e.frames(10);
        EXPECT_FALSE(b.isChasing()) << c.name;
    }
}

TEST(BirdTest, AKilledBirdHopsAndFallsThroughTheFloorAndARespawnFloatsItAgain) {
    EnemyWorld e;
    const Vec3 p = playerAt(e);
    auto& b = bird(e, {p.x + 6, p.y + 2});
    // The bird is set chasing first, so that the check after the hit shows the death ending a
    // chase.
    detector(e, b);
    e.frames(2);
    b.TakeDamage(1, {0, 0}, &e.w.player().gameObject());
    EXPECT_TRUE(b.isDead());
    EXPECT_FALSE(b.isChasing());
    EXPECT_FLOAT_EQ(b.gravity, 35);
    EXPECT_EQ(b.velocity, (Vec3{0, 7, 0}));
    EXPECT_FALSE(b.controller->HandlePhysic) << "falls through the floor";

    // Called directly, so only the bird's own reset is tested, not the level's respawn.
    b.OnPlayerRespawnInThisCheckPoint(*e.w.level.checkpoints[0], e.w.player());
    EXPECT_FALSE(b.isDead());
    EXPECT_FLOAT_EQ(b.gravity, 0);
    EXPECT_TRUE(b.controller->HandlePhysic);
    const float y0 = e.y(b);
    // Had the hop's speed of 7 survived the respawn, half a second would lift the bird by 3.5.
    e.frames(30);
    EXPECT_FLOAT_EQ(e.y(b), y0) << "floats on patrol";
}

TEST(FireBallTest, PointsUpOnlyWhileRisingAndOnlyAShotPutsItOut) {
    EnemyWorld e;
    e.w.addTemplate("FireBall", R"({"name": "FireBall", "components": [{"type": "FireBallAI"}]})");
    e.w.addTemplate("Dud", R"({"name": "Dud", "components": [{"type": "FireBallAI", "isKillByProjectile": false}]})");
    auto& f = *e.w.spawn("FireBall", {0, 5, 0}).get<FireBallAI>();
    auto& dud = *e.w.spawn("Dud", {0, 5, 0}).get<FireBallAI>();
    e.frames(2);
    EXPECT_EQ(f.transform().localScale().y, -1) << "still: shown falling";
    // Facing comes from the change in height between frames, so each move by hand is followed by
    // exactly one frame.
    f.transform().translate({0, 0.1f, 0});
    e.frames(1);
    EXPECT_EQ(f.transform().localScale().y, 1) << "rising";
    f.transform().translate({0, -0.1f, 0});
    e.frames(1);
    EXPECT_EQ(f.transform().localScale().y, -1) << "falling";

    // The two instigators differ in what they carry: the shot's object has a projectile component,
    // the player's has none.
    SceneObject& shot = e.w.spawn("Shot", {0, 0, 0});
    SceneObject& punch = e.w.player().gameObject();
    f.TakeDamage(1, {0, 0}, &punch);
    EXPECT_TRUE(f.gameObject().activeSelf()) << "a punch does nothing";
    dud.TakeDamage(1, {0, 0}, &shot);
    EXPECT_TRUE(dud.gameObject().activeSelf()) << "nothing removes it";
    f.TakeDamage(1, {0, 0}, &shot);
    EXPECT_FALSE(f.gameObject().activeSelf());
    // The fireball is inactive by now, and the respawn call has to switch its object back on.
    f.OnPlayerRespawnInThisCheckPoint(*e.w.level.checkpoints[0], e.w.player());
    EXPECT_TRUE(f.gameObject().activeSelf());
}

TEST(FlameFireTest, BurnsOnItsTimerAndHurtsOncePerBurn) {
    EnemyWorld e;
    const Vec3 p = playerAt(e);
    // The limit is raised before the health is given, so the player can take several burns without
    // dying.
    e.w.player().maxHealth = 100;
    e.w.player().GiveHealth(100, nullptr);
    const int full = e.w.player().Health();
    // Centred on the player and wider than a step, so the burns differ only in their timing.
    SceneObject& jet = volume(e, "Flame", {p.x, p.y}, {2, 2});
    auto& flame = jet.add<FlameFire>();
    flame.fireRate = 1;
    flame.damageToPlayer = 3;

    // The checks fall at 0.9, 1.4, 1.8 and 2.3 s, with burns starting about 1 s and 2 s in: before
    // the first, twice within it, and within the second.
    e.w.t.runSeconds(0.9);
    EXPECT_EQ(e.w.player().Health(), full) << "the first flame comes fireRate seconds in";
    e.w.t.runSeconds(0.5);
    EXPECT_EQ(e.w.player().Health(), full - 3);
    EXPECT_FALSE(flame.isFiring()) << "the hit ends this flame's harm";
    e.w.t.runSeconds(0.4);
    EXPECT_EQ(e.w.player().Health(), full - 3) << "standing in the same burn";
    e.w.t.runSeconds(0.5);
    EXPECT_EQ(e.w.player().Health(), full - 6) << "the next burn";
    // Lit and stopped with no frame between, so no contact can happen while it burns. The wait
    // ends at about 2.8 s, ahead of the burn due near 3 s.
    flame.Fire();
    flame.Stopped();
    e.w.t.runSeconds(0.5);
    EXPECT_EQ(e.w.player().Health(), full - 6) << "a stopped flame no longer burns";
}

TEST(FireEvilTest, RunsTheWayItFacesGoesOutOfViewAndComesBackOnRespawn) {
    EnemyWorld e;
    e.w.addTemplate("FireEvil", R"({"name": "FireEvil", "components": [{"type": "FireEvil", "speed": 2}]})");
    SceneObject& left = e.w.spawn("FireEvil", {0, 5, 0});
    SceneObject& right = e.w.spawn("FireEvil", {0, 5, 0});
    // Turned before its first frame, so it runs right from the start. At speed 2 each flame covers
    // 2 units in the second, and the tolerance of 0.1 allows for about three frames.
    right.transform().setLocalScale({-1, 1, 1});
    e.w.t.runSeconds(1);
    EXPECT_NEAR(left.transform().position().x, -2, 0.1f);
    EXPECT_NEAR(right.transform().position().x, 2, 0.1f);
    left.get<FireEvil>()->onBecameInvisible();
    EXPECT_FALSE(left.activeSelf());
    left.get<FireEvil>()->OnPlayerRespawnInThisCheckPoint(*e.w.level.checkpoints[0], e.w.player());
    EXPECT_TRUE(left.activeSelf());
    // Back where it was spawned, not at x -2 where it went out.
    EXPECT_EQ(left.transform().position(), (Vec3{0, 5, 0}));
}
