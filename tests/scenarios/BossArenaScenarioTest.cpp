// Plays the three boss arenas headless from written input files: each fight is won, which opens the
// next world, with the gate shut behind the player for good; and a player beaten by the brute
// continues and still wins.
#include <gtest/gtest.h>

#include <string>

#include "scenarios/ScenarioRun.h"

using cloudhop::Value;
using cloudhop::test::ScenarioRun;

namespace {

const std::filesystem::path kInputs = std::filesystem::path(CLOUDHOP_SOURCE_DIR) / "tests/scenarios/inputs";
const char* const kLastLevelLine =
    "Completed the last level, if this is not the final level, please uncheck isLastLevelOfWorld in LevelManager "
    "script";

const Value* componentOf(const Value* object, const std::string& type) {
    if (!object) { return nullptr; }
    for (const Value& c : object->find("components")->asArray()) {
        if (c.find("type")->asString() == type) { return c.find("fields"); }
    }
    return nullptr;
}

double coord(const ScenarioRun& run, const std::string& path, size_t axis) {
    return run.object(path)->find("position")->asArray()[axis].asNumber();
}

// What every won arena must show: the level won once, the next world stored, the boss dead with its
// bar gone, and the gate at its closed place.
void expectWon(const ScenarioRun& run, const std::string& bossType) {
    EXPECT_EQ(run.fields("GameManager")->find("State")->asString(), "Finish");
    EXPECT_EQ(run.pref("WorldReached", -1), 2) << "winning the last level of world 1 opens world 2";
    EXPECT_TRUE(run.logged(kLastLevelLine));
    EXPECT_FALSE(run.logged("Unlock new level")) << "the last level of a world opens a world, not a level";
    const Value* boss = componentOf(run.object("Boss"), bossType);
    ASSERT_NE(boss, nullptr) << bossType;
    EXPECT_TRUE(boss->find("isDead")->asBool());
    EXPECT_LE(boss->find("health")->asNumber(), 0);
    EXPECT_FALSE(run.object("BossBar")->find("active")->asBool()) << "the bar goes with the boss";
    EXPECT_EQ(run.soundsOf("boss_dead"), 1);
    EXPECT_EQ(run.soundsOf("levelwon"), 1);
    EXPECT_GE(run.soundsOf("boss"), 1) << "the arena plays the boss theme";
    for (size_t axis : {0u, 1u}) {
        EXPECT_DOUBLE_EQ(coord(run, "ArenaGate/Gate", axis), coord(run, "ArenaGate", axis)) << "the gate shut";
    }
    // The last checkpoint reached lies inside the gate, so a continue from it finds the player shut in
    // with the boss rather than locked out.
    EXPECT_EQ(run.fields("LevelManager")->find("currentCheckpointIndex")->asInt(), 1);
    EXPECT_GT(coord(run, "CheckPoint2", 0), coord(run, "ArenaGate", 0));
}

}  // namespace

TEST(BossArenaScenario, EachArenaIsWonFromItsInputAndOpensTheNextWorld) {
    struct Case {
        const char* level;
        const char* input;
        int frames;
        const char* boss;
    };
    const Case cases[] = {
        {"boss-1", "boss-1-win.in", 1000, "BOSS_1"},
        {"boss-2", "boss-2-win.in", 1000, "BOSS_2"},
        {"boss-3", "boss-3-win.in", 1400, "BOSS_3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ScenarioRun run(c.level);
        ASSERT_EQ(run.run(c.level, kInputs / c.input, c.frames), 0) << run.output();
        expectWon(run, c.boss);
        EXPECT_EQ(run.soundsOf("dead"), 0);
        EXPECT_GT(coord(run, "Player", 0), coord(run, "ArenaGate", 0)) << "the player fought inside the gate";
    }
}

TEST(BossArenaScenario, APlayerBeatenByTheBruteContinuesAndStillWins) {
    ScenarioRun run("boss-continue");
    ASSERT_EQ(run.run("boss-1", kInputs / "boss-1-die-continue-win.in", 2450), 0) << run.output();
    expectWon(run, "BOSS_1");
    EXPECT_EQ(run.soundsOf("dead"), 1);
    EXPECT_EQ(run.soundsOf("hurt"), 3) << "the brute took the three hearts";
    EXPECT_EQ(run.pref("Lives", -1), run.fields("GameManager")->find("defaultLive")->asInt() - 1);
}
