// Plays the shipped combat-lab level headless: collecting on the way to the flag, dying on the spikes
// and continuing, and shooting the gun dry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenarios/ScenarioRun.h"

using cloudhop::Value;
using cloudhop::test::ScenarioRun;

namespace {

const std::filesystem::path kInputs = std::filesystem::path(CLOUDHOP_SOURCE_DIR) / "tests/scenarios/inputs";

int fieldInt(const Value* fields, const char* name) { return static_cast<int>(fields->find(name)->asInt()); }
bool active(const ScenarioRun& run, const std::string& path) {
    const Value* o = run.object(path);
    EXPECT_NE(o, nullptr) << path;
    return o && o->find("active")->asBool();
}

// The fields of component `type` on one dumped object, or null.
const Value* componentOf(const Value& object, const std::string& type) {
    for (const Value& c : object.find("components")->asArray()) {
        if (c.find("type")->asString() == type) { return c.find("fields"); }
    }
    return nullptr;
}

// What the level's collected pickups paid, read from each hidden pickup's own values.
struct Takings {
    int coins = 0, points = 0, bullets = 0, taken = 0;
};
Takings takings(const Value& state) {
    Takings t;
    for (const Value& o : state.find("objects")->asArray()) {
        if (o.find("active")->asBool()) { continue; }
        if (const Value* c = componentOf(o, "Coin")) {
            t.coins += fieldInt(c, "coinToAdd");
            t.points += fieldInt(c, "pointToAdd");
        } else if (const Value* p = componentOf(o, "ItemAddPoint")) {
            t.points += fieldInt(p, "pointToAdd");
        } else if (const Value* b = componentOf(o, "GiveBullet")) {
            t.bullets += fieldInt(b, "bulletToAdd");
            t.points += fieldInt(b, "pointToAdd");
        } else if (!componentOf(o, "GiveHealth")) {
            continue;
        }
        ++t.taken;
    }
    return t;
}

std::vector<std::string> named(const std::string& stem, int first, int last) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) { names.push_back(stem + std::to_string(i)); }
    return names;
}

}  // namespace

TEST(CombatLabScenario, CollectingOnTheWayToTheFlagStoresExactlyWhatWasTaken) {
    ScenarioRun run("combat-win");
    run.seed("Coins", 40);
    run.seed("Points", 1200);
    run.seed("Bullets", 2);
    ASSERT_EQ(run.run("combat-lab", kInputs / "combat-lab-win.in", 1300), 0) << run.output();

    const Value* gm = run.fields("GameManager");
    ASSERT_NE(gm, nullptr) << run.output();
    EXPECT_EQ(gm->find("State")->asString(), "Finish");
    EXPECT_TRUE(run.logged("Unlock new level"));

    // Every pickup on the route was taken: the rows on the floor, past checkpoint 2 and on the ledge
    // the spring throws the hero up to.
    std::vector<std::string> route = named("Coin", 1, 11);
    for (const auto& more : {named("Gem", 1, 4), named("LedgeCoin", 1, 5)}) {
        route.insert(route.end(), more.begin(), more.end());
    }
    for (const char* one : {"LedgeGem", "Heart1", "Ammo1"}) { route.emplace_back(one); }
    for (const std::string& name : route) { EXPECT_FALSE(active(run, name)) << name << " was not collected"; }
    EXPECT_EQ(run.soundsOf("spring"), 1);

    const Takings t = takings(run.state());
    EXPECT_EQ(t.taken, static_cast<int>(route.size()));
    EXPECT_EQ(run.pref("Coins", -1), 40 + t.coins);
    EXPECT_EQ(run.pref("Points", -1), 1200 + t.points);
    EXPECT_EQ(run.pref("Bullets", -1), 2 + t.bullets);
    EXPECT_GT(t.coins, 0);
    EXPECT_GT(t.bullets, 0);
    EXPECT_EQ(fieldInt(run.fields("Player"), "Health"), fieldInt(run.fields("Player"), "maxHealth"));
}

TEST(CombatLabScenario, DyingOnTheSpikesBringsBackOnlyThePickupsOfTheCheckpointReturnedTo) {
    ScenarioRun run("combat-spikes");
    ASSERT_EQ(run.run("combat-lab", kInputs / "combat-lab-spikes.in", 900), 0) << run.output();

    // Three knocks from the spikes took the three hearts; continue returned to checkpoint 2.
    EXPECT_EQ(run.soundsOf("hurt"), 3);
    EXPECT_EQ(run.soundsOf("dead"), 1);
    EXPECT_EQ(run.pref("Lives", -1), 9);
    const Value* gm = run.fields("GameManager");
    ASSERT_NE(gm, nullptr) << run.output();
    EXPECT_EQ(gm->find("State")->asString(), "Playing");
    EXPECT_EQ(fieldInt(run.fields("LevelManager"), "currentCheckpointIndex"), 1);
    EXPECT_NEAR(run.object("Player")->find("position")->asArray()[0].asNumber(), 38.5, 1e-3);

    // The coins and the gem taken after checkpoint 2 are back; everything before it stays taken,
    // and the counters are back to what they were at the checkpoint.
    for (const char* name : {"Coin9", "Coin10", "Coin11", "Gem4"}) { EXPECT_TRUE(active(run, name)) << name; }
    std::vector<std::string> before = named("Coin", 1, 8);
    for (const auto& more : named("Gem", 1, 3)) { before.push_back(more); }
    for (const char* one : {"Heart1", "Ammo1"}) { before.emplace_back(one); }
    for (const std::string& name : before) { EXPECT_FALSE(active(run, name)) << name; }
    const Takings t = takings(run.state());
    EXPECT_EQ(fieldInt(gm, "Coin"), t.coins);
    EXPECT_EQ(fieldInt(gm, "Point"), t.points);
}

TEST(CombatLabScenario, TheFourthShotOfThreeBulletsIsRefused) {
    ScenarioRun run("combat-shoot");
    run.seed("Bullets", 3);
    ASSERT_EQ(run.run("combat-lab", kInputs / "combat-lab-shoot.in", 260), 0) << run.output();

    const Value* gm = run.fields("GameManager");
    ASSERT_NE(gm, nullptr) << run.output();
    EXPECT_EQ(fieldInt(gm, "Bullet"), 0);
    EXPECT_EQ(run.soundsOf("shoot"), 3);
    int lastShot = -1;
    for (const Value& s : run.state().find("sounds")->asArray()) {
        if (s.find("clip")->asString() == "shoot") { lastShot = static_cast<int>(s.find("frame")->asInt()); }
    }
    EXPECT_EQ(lastShot, 200) << "the press at frame 230 must not fire";
}
