// Spawners drop random templates over time; spawned items pop out and vanish.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "objects/AutoSpawn.h"
#include "support/CombatWorld.h"

using namespace cloudhop;
using cloudhop::test::CombatWorld;

namespace {

// Builds spawners from JSON templates in a combat level and judges them by how many Gem and Star
// objects exist after a number of frames.
class SpawnersTest : public ::testing::Test {
protected:
    CombatWorld w;

    // Both templates are empty, so their copies neither move nor expire by themselves. That lets
    // the tests count them and compare their positions exactly.
    SpawnersTest() {
        w.addTemplate("Gem", R"({"name": "Gem", "components": []})");
        w.addTemplate("Star", R"({"name": "Star", "components": []})");
    }

    // `fields` is raw JSON pasted into the AutoSpawn component; the comma is added only when there
    // is something to paste, so an empty string still gives valid JSON. Each call adds the
    // "Spawner" template again, and tests that make two spawners rely on the second getting its
    // own fields.
    AutoSpawn& spawner(const std::string& fields) {
        w.addTemplate("Spawner", R"({"name": "Spawner", "components": [{"type": "AutoSpawn",
            "SpawnObjects": ["@Gem", "@Star"], "spawnSound": "spawn")" +
                                     (fields.empty() ? "" : ", " + fields) + "}]}");
        return *w.spawn("Spawner", {3, 2, 0}).get<AutoSpawn>();
    }
    size_t made() const { return w.named("Gem").size() + w.named("Star").size(); }
    /// The frames (counted from now) at which the number of spawned objects grew.
    std::vector<int> spawnFrames(int frames) {
        // Holds frames, not objects: two spawns in one frame give one entry. `before` also follows
        // the count downwards, so growth after a removal is still noticed.
        std::vector<int> at;
        size_t before = made();
        for (int f = 1; f <= frames; ++f) {
            w.t.loop.run(1);
            if (made() > before) { at.push_back(f); }
            before = made();
        }
        return at;
    }
};

}  // namespace

TEST_F(SpawnersTest, WithDefaultDelaysTheFirstComesAtOnceAndARunMakesSevenAtTheSpawner) {
    spawner(R"("autoSpawn": true)");
    const std::vector<int> at = spawnFrames(120);
    ASSERT_FALSE(at.empty());
    EXPECT_LE(at[0], 2);
    EXPECT_EQ(made(), 7u);
    EXPECT_EQ(w.t.played("spawn").size(), 7u);
    for (const char* name : {"Gem", "Star"}) {
        for (SceneObject* o : w.named(name)) { EXPECT_EQ(o->transform().position(), (Vec3{3, 2, 0})); }
    }
    EXPECT_FALSE(w.named("Gem").empty());
    EXPECT_FALSE(w.named("Star").empty()) << "both templates are drawn";
}

TEST_F(SpawnersTest, AnAutoSpawnerPlacedDuringTheStartPanelWaitsForPlayAndThenMakesItsWholeRun) {
    // Set before the spawner is made, so the spawner already finds the game in the menu when it
    // starts.
    w.level.gm->State = GameState::Menu;
    AutoSpawn& s = spawner(R"("autoSpawn": true, "TimeMin": 0.1, "TimeMax": 0.1, "maxItemsSpawned": 3)");
    // Called only to run frames. One second is more than enough for three spawns 0.1 s apart, so a
    // count of 0 shows that the spawner is really waiting.
    spawnFrames(60);
    EXPECT_EQ(made(), 0u) << "nothing while the start panel shows";
    w.level.gm->StartGame();
    spawnFrames(60);
    EXPECT_EQ(made(), 3u);
    EXPECT_EQ(s.spawnedCount(), 3);
}

TEST_F(SpawnersTest, AContinueTakesBackWhatASpawnerMadeAndStartsASetOffRunAgain) {
    AutoSpawn& idle = spawner(R"("maxItemsSpawned": 3)");
    AutoSpawn& s = spawner(R"("TimeMin": 0.1, "TimeMax": 0.1, "maxItemsSpawned": 3)");
    s.Play();
    spawnFrames(60);
    ASSERT_EQ(made(), 3u);

    CheckPoint& here = *w.level.checkpoints[0];
    // The respawn handler is called on both spawners, so the only difference between them is that
    // `idle` was never played.
    idle.OnPlayerRespawnInThisCheckPoint(here, w.player());
    s.OnPlayerRespawnInThisCheckPoint(here, w.player());
    // One frame lets the removals take effect, yet is shorter than the 0.1 s (6 frame) delay of
    // the restarted run, so the count is 0 here.
    w.t.loop.run(1);
    EXPECT_EQ(made(), 0u) << "the spawned objects are gone";
    EXPECT_EQ(s.spawnedCount(), 0);
    spawnFrames(60);
    EXPECT_EQ(made(), 3u) << "the run starts over; the spawner never set off stays idle";
    EXPECT_EQ(idle.spawnedCount(), 0);
}

TEST_F(SpawnersTest, EqualDelaysSpaceTheSpawnsEvenly) {
    spawner(R"("autoSpawn": true, "TimeMin": 0.5, "TimeMax": 0.5, "maxItemsSpawned": 4)");
    const std::vector<int> at = spawnFrames(200);
    ASSERT_EQ(at.size(), 4u);
    // 0.5 s is 30 frames at 60 a second. The first spawn waits out the delay too, so four take
    // about 120 of the 200 frames.
    for (size_t i = 1; i < at.size(); ++i) { EXPECT_EQ(at[i] - at[i - 1], 30); }
    EXPECT_GE(at[0], 30);
}

TEST_F(SpawnersTest, NothingComesBeforePlayAndEachPlayAfterTheRunMakesOneMore) {
    // The limit acts after a spawn, not before it, so a limit of 0 still lets one object through.
    AutoSpawn& s = spawner(R"("maxItemsSpawned": 0)");
    spawnFrames(60);
    // sendMessage returns how many components took the message, here just the spawner.
    EXPECT_EQ(made(), 0u);
    // The named operation, the way level triggers and buttons reach it.
    EXPECT_EQ(s.gameObject().sendMessage("Play"), 1);
    spawnFrames(60);
    EXPECT_EQ(made(), 1u) << "a run of at most 0 makes exactly one";

    AutoSpawn& three = spawner(R"("maxItemsSpawned": 3)");
    spawnFrames(2);
    three.Play();
    spawnFrames(30);
    EXPECT_EQ(three.spawnedCount(), 3);
    // The count stands at 3 and is not reset by Play: the run spawns a fourth, finds the limit
    // reached and stops.
    three.Play();
    spawnFrames(30);
    EXPECT_EQ(three.spawnedCount(), 4) << "the count carries on, so the next run stops after one";
}

TEST_F(SpawnersTest, TheRunStopsOneSpawnAfterTheGameStopsBeingPlayed) {
    AutoSpawn& s = spawner(R"("autoSpawn": true, "TimeMin": 0.2, "TimeMax": 0.2, "maxItemsSpawned": 100)");
    spawnFrames(30);
    const int before = s.spawnedCount();
    // The wait already under way still ends in a spawn, and only then does the run stop. With 12
    // frames between spawns, 120 frames would otherwise have added about ten.
    w.level.gm->State = GameState::Dead;
    spawnFrames(120);
    EXPECT_EQ(s.spawnedCount(), before + 1);
}

TEST_F(SpawnersTest, ASpawnedItemIsLaunchedWithinItsBoundsAndRemovedAfterItsTime) {
    // Equal minimum and maximum leave the random launch a single outcome, (2, 6), and zero gravity
    // keeps that velocity unchanged over the frame before it is read.
    w.addTemplate("Drop", R"({"name": "Drop", "components": [
        {"type": "Rigidbody", "bodyType": "Dynamic", "gravityScale": 0},
        {"type": "SpawnItem", "timeToLive": 1, "minForce": [2, 6], "maxForce": [2, 6]}]})");
    w.addTemplate("Scatter", R"({"name": "Scatter", "components": [
        {"type": "Rigidbody", "bodyType": "Dynamic", "gravityScale": 0},
        {"type": "SpawnItem", "minForce": [-3, 1], "maxForce": [3, 4]}]})");
    SceneObject& drop = w.spawn("Drop", {5, 5, 0});
    std::vector<SceneObject*> scatter;
    // Twenty copies give the random launch several chances to leave its bounds, -3 to 3 sideways
    // and 1 to 4 upwards.
    for (int i = 0; i < 20; ++i) { scatter.push_back(&w.spawn("Scatter", {-5, 5, 0})); }
    w.t.loop.run(1);
    EXPECT_EQ(drop.get<Rigidbody>()->velocity(), (Vec2{2, 6}));
    for (SceneObject* o : scatter) {
        const Vec2 v = o->get<Rigidbody>()->velocity();
        EXPECT_TRUE(v.x >= -3 && v.x <= 3 && v.y >= 1 && v.y <= 4) << v.x << ", " << v.y;
    }
    // With the frame already run this makes about 0.92 s, under the 1 s lifetime; the next 0.2 s
    // goes past it.
    w.t.runSeconds(0.9);
    EXPECT_EQ(w.named("Drop").size(), 1u);
    w.t.runSeconds(0.2);
    EXPECT_TRUE(w.named("Drop").empty()) << "gone after its time, collected or not";
}
