// Plays the shipped enemy-lab level headless: stomping a walker, shooting the snail twice, dying to a
// shooter and continuing, and winning past the walkers, the shooters and the spawner's drop.
#include <gtest/gtest.h>

#include <string>

#include "scenarios/ScenarioRun.h"

using cloudhop::Value;
using cloudhop::test::ScenarioRun;

namespace {

// Built on the source directory macro, so the recorded inputs are found whatever directory the
// tests start in.
const std::filesystem::path kInputs = std::filesystem::path(CLOUDHOP_SOURCE_DIR) / "tests/scenarios/inputs";

// Searches the object's component list in order and returns the fields of the first component of
// that type. A null object or a missing component both give null, so a lookup by name can be
// passed straight in. The result points into the dumped tree and copies nothing.
const Value* componentOf(const Value* object, const std::string& type) {
    if (!object) { return nullptr; }
    for (const Value& c : object->find("components")->asArray()) {
        if (c.find("type")->asString() == type) { return c.find("fields"); }
    }
    return nullptr;
}

/// The dumped enemy component of a placed monster (a walker, a shooter or the snail).
const Value* enemy(const ScenarioRun& run, const std::string& name) {
    const Value* o = run.object(name);
    // Not fatal: a missing object goes on to the loop, where componentOf turns null into null, and
    // so ends in the second failure below as well.
    EXPECT_NE(o, nullptr) << name;
    // An enemy is dumped under its own component type, so a new kind of monster has to be added
    // here before these helpers can see it.
    for (const char* type : {"MonsterSimpleAI", "MonsterSnail"}) {
        if (const Value* f = componentOf(o, type)) { return f; }
    }
    ADD_FAILURE() << name << " carries no enemy";
    return nullptr;
}
// An object without an enemy counts as not dead, but enemy() has already recorded a failure by
// then, so an EXPECT_FALSE on this cannot pass unnoticed.
bool dead(const ScenarioRun& run, const std::string& name) {
    const Value* e = enemy(run, name);
    return e && e->find("isDead")->asBool();
}
// Axis 0 is x and 1 is y. The object must be in the dump, as its pointer is used unchecked.
double coord(const ScenarioRun& run, const std::string& name, size_t axis) {
    return run.object(name)->find("position")->asArray()[axis].asNumber();
}
double scaleX(const ScenarioRun& run, const std::string& name) {
    return run.object(name)->find("scale")->asArray()[0].asNumber();
}
int gmInt(const ScenarioRun& run, const char* field) {
    return static_cast<int>(run.fields("GameManager")->find(field)->asInt());
}

}  // namespace

TEST(EnemyLabScenario, JumpingOnTheFirstWalkerKillsItAndPaysItsPoints) {
    ScenarioRun run("enemy-stomp");
    ASSERT_EQ(run.run("enemy-lab", kInputs / "enemy-lab-stomp.in", 330), 0) << run.output();
    EXPECT_TRUE(dead(run, "Walker"));
    EXPECT_LT(coord(run, "Walker", 1), -20) << "the body fell through the ground";
    EXPECT_EQ(componentOf(run.object("Walker"), "Animator")->find("state")->asString(), "die");
    EXPECT_EQ(run.soundsOf("monster_death"), 1);
    EXPECT_EQ(run.soundsOf("hurt"), 0) << "a stomp does not hurt the player";
    EXPECT_EQ(gmInt(run, "Point"), 100);
    // The neighbour still being alive shows that the stomp killed one walker and not every enemy.
    EXPECT_FALSE(dead(run, "LedgeWalker"));
}

TEST(EnemyLabScenario, TwoShotsShutTheSnailInItsShellAndThenKillIt) {
    ScenarioRun run("enemy-snail");
    ASSERT_EQ(run.run("enemy-lab", kInputs / "enemy-lab-snail.in", 690), 0) << run.output();
    const Value* snail = enemy(run, "Snail");
    ASSERT_NE(snail, nullptr);
    EXPECT_TRUE(snail->find("isSocking")->asBool()) << "one shot: in its shell";
    EXPECT_FALSE(snail->find("isDead")->asBool());
    EXPECT_EQ(componentOf(run.object("Snail"), "Animator")->find("state")->asString(), "shell");

    // The same script is played to a later end frame, 760 instead of 690, which takes in the
    // second shot. The counts below are totals for the script, not for the last 70 frames.
    ASSERT_EQ(run.run("enemy-lab", kInputs / "enemy-lab-snail.in", 760), 0) << run.output();
    // dead() looks the snail up again, so the pointer taken from the earlier dump is not used
    // here.
    EXPECT_TRUE(dead(run, "Snail")) << "the second shot kills";
    EXPECT_EQ(run.soundsOf("shoot"), 2);
    EXPECT_EQ(run.soundsOf("monster_death"), 4) << "the three walkers on the way and the snail";
    // Three walkers at 100 and the snail at 150 make 450.
    EXPECT_EQ(gmInt(run, "Point"), 3 * 100 + 150);
}

TEST(EnemyLabScenario, ContinuingAfterAShooterKillsBringsBackOnlyTheEnemiesOfThatCheckpoint) {
    ScenarioRun run("enemy-shooter");
    ASSERT_EQ(run.run("enemy-lab", kInputs / "enemy-lab-shooter.in", 1210), 0) << run.output();
    // Before continuing the walled shooter had turned at its post and walked on.
    const double startX = 55.5;
    EXPECT_EQ(run.soundsOf("dead"), 1);
    EXPECT_EQ(run.soundsOf("hurt"), 3) << "its shots took the three hearts";
    EXPECT_EQ(run.fields("GameManager")->find("State")->asString(), "Playing");
    // The index counts from 0, so 1 is the second checkpoint.
    EXPECT_EQ(run.fields("LevelManager")->find("currentCheckpointIndex")->asInt(), 1);

    // The shooters belong to checkpoint 2: back at their start, facing and walking left.
    for (const char* name : {"ShooterWalled", "ShooterOpen"}) {
        const Value* e = enemy(run, name);
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->find("isDead")->asBool()) << name;
        EXPECT_EQ(e->find("direction")->asArray()[0].asNumber(), -1) << name;
        // A positive x scale goes with direction -1 here; checking both catches a shooter that
        // walks one way and faces the other.
        EXPECT_GT(scaleX(run, name), 0) << name;
    }
    // At 1.5 units a second and 60 frames a second, ten frames cover 0.25, so the shooter should
    // be near 55.25. The tolerance of 0.05 is two frames of walking.
    EXPECT_NEAR(coord(run, "ShooterWalled", 0), startX - 1.5 * 10 / 60.0, 0.05) << "ten frames after the continue";
    // The walkers of checkpoint 1 stay dead.
    for (const char* name : {"Walker", "LedgeWalker", "FallWalker"}) { EXPECT_TRUE(dead(run, name)) << name; }
}

TEST(EnemyLabScenario, TheLevelIsWonPastEveryKindAndTheEnemiesFreeze) {
    ScenarioRun run("enemy-win");
    ASSERT_EQ(run.run("enemy-lab", kInputs / "enemy-lab-win.in", 2050), 0) << run.output();
    EXPECT_EQ(run.fields("GameManager")->find("State")->asString(), "Finish");
    EXPECT_TRUE(run.logged("Unlock new level"));
    for (const char* name : {"Walker", "LedgeWalker", "FallWalker"}) { EXPECT_TRUE(dead(run, name)) << name; }
    // The default of -1 makes a score that was never stored fail the comparison.
    EXPECT_EQ(run.pref("Points", -1), gmInt(run, "Point"));
    // The trigger on the way started the spawner, which dropped its three walkers from the hatch.
    EXPECT_EQ(componentOf(run.object("Spawner"), "AutoSpawn")->find("spawnedCount")->asInt(), 3);
    const double shooterX = coord(run, "ShooterOpen", 0);
    // A dead shooter would make the comparison after the second run say nothing about the freeze.
    ASSERT_FALSE(dead(run, "ShooterOpen"));

    ASSERT_EQ(run.run("enemy-lab", kInputs / "enemy-lab-win.in", 2150), 0) << run.output();
    // Compared exactly, since a hundred more frames must not move it at all.
    EXPECT_EQ(coord(run, "ShooterOpen", 0), shooterX) << "a won level stops its enemies";
}
