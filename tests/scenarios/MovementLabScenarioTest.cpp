// Plays the shipped movement-lab level headless and checks how a run ends.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "scenarios/ScenarioRun.h"

using cloudhop::Value;
using cloudhop::test::ScenarioRun;

namespace {

const std::filesystem::path kSource = CLOUDHOP_SOURCE_DIR;

float number(const Value* fields, const char* name) { return static_cast<float>(fields->find(name)->asNumber()); }
Value field(const Value* fields, const char* name) { return *fields->find(name); }
bool active(const ScenarioRun& run, const std::string& path) { return run.object(path)->find("active")->asBool(); }

}  // namespace

TEST(MovementLabScenario, RunningToTheFlagWinsTheLevelAndStoresTheProgress) {
    ScenarioRun run("win");
    run.seed("Coins", 40);
    run.seed("Points", 1200);
    run.seed("Bullets", 5);
    ASSERT_EQ(run.run("movement-lab", kSource / "tests/scenarios/inputs/movement-lab-win.in", 2100), 0) << run.output();

    const Value* gm = run.fields("GameManager");
    ASSERT_NE(gm, nullptr) << run.output();
    EXPECT_EQ(field(gm, "State").asString(), "Finish");
    EXPECT_EQ(run.pref("Coins", -1), 40);
    EXPECT_EQ(run.pref("Points", -1), 1200);
    EXPECT_EQ(run.pref("Bullets", -1), 5);
    EXPECT_EQ(run.pref("1", -1), 2);       // level 1 of world 1 was the frontier
    EXPECT_EQ(run.pref("Lives", -1), -1);  // nobody died
    EXPECT_TRUE(run.logged("Unlock new level"));
    EXPECT_EQ(run.soundsOf("levelwon"), 1);

    // On the way: the second checkpoint was passed and the bound reset moved the camera's limit.
    const Value* lm = run.fields("LevelManager");
    EXPECT_EQ(field(lm, "currentCheckpointIndex").asInt(), 1);
    EXPECT_EQ(run.soundsOf("checkpoint"), 1);
    EXPECT_FALSE(active(run, "ResetBoundCamera"));
    const Value* cam = run.fields("CameraFollow");
    EXPECT_FLOAT_EQ(static_cast<float>(field(cam, "_min").asArray()[0].asNumber()), 43.5f);  // the bound point

    // The finished panel counted every second left into its score and offers its buttons.
    EXPECT_TRUE(active(run, "Level/Canvas/GameFinish"));
    EXPECT_TRUE(active(run, "Level/Canvas/GameFinish/Buttons"));
    const Value* panel = run.fields("Menu_Gamefinish");
    const int left = static_cast<int>(field(lm, "currentTimer").asInt());
    EXPECT_GT(left, 250);
    EXPECT_EQ(field(panel, "shownTimer").asInt(), 0);
    EXPECT_EQ(field(panel, "shownScore").asInt(), 1200 + left);
    EXPECT_FALSE(active(run, "Level/Canvas/GUI"));
}

TEST(MovementLabScenario, TimeRunningOutKillsAndContinueRespawnsAtTheCheckpoint) {
    ScenarioRun run("timeup");
    run.seed("Coins", 40);
    run.seed("Points", 1200);
    run.seed("Bullets", 5);

    // The shipped map with a 15-second clock, its tileset found from wherever the copy lives.
    std::ifstream in(kSource / "assets/levels/movement-lab.tmx");
    std::stringstream text;
    text << in.rdbuf();
    std::string map = std::regex_replace(text.str(), std::regex(R"(<property name="timer" type="int" value="\d+"/>)"),
                                         R"(<property name="timer" type="int" value="15"/>)");
    map = std::regex_replace(map, std::regex(R"(source="../tiles/tiles.tsx")"),
                             "source=\"" + (kSource / "assets/tiles/tiles.tsx").string() + "\"");
    ASSERT_NE(map.find("value=\"15\""), std::string::npos);
    const auto level = run.dir() / "timeup-lab.tmx";
    std::ofstream(level) << map;

    // Run past the second checkpoint (about 5 s left there), stand still until the time is up,
    // then press continue once the game-over panel offers it.
    const auto input = run.dir() / "input.txt";
    std::ofstream(input) << "160 down Right\n680 down Space\n710 up Space\n780 up Right\n1160 click Continue\n";
    ASSERT_EQ(run.run(level.string(), input, 1175), 0) << run.output();

    const Value* lm = run.fields("LevelManager");
    ASSERT_NE(lm, nullptr) << run.output();
    EXPECT_EQ(run.soundsOf("timeup"), 1);
    EXPECT_EQ(run.soundsOf("gameover"), 1);
    EXPECT_EQ(run.pref("Lives", -1), 9);
    EXPECT_FALSE(
        run.logged("Scripted click on 'Level/Canvas/Gameover/Frame/Buttons/Continue' ignored: the button is hidden "
                   "or not interactable"));

    const Value* gm = run.fields("GameManager");
    EXPECT_EQ(field(gm, "State").asString(), "Playing");
    EXPECT_EQ(field(gm, "Coin").asInt(), 40);
    EXPECT_EQ(field(gm, "Point").asInt(), 1200);
    EXPECT_EQ(field(gm, "Bullet").asInt(), 5);
    EXPECT_EQ(field(lm, "currentCheckpointIndex").asInt(), 1);
    const int atCheckpoint = static_cast<int>(field(lm, "timerAtCheckpoint").asInt());
    EXPECT_GE(atCheckpoint, 4);
    EXPECT_LE(atCheckpoint, 6);
    EXPECT_EQ(field(lm, "currentTimer").asInt(), atCheckpoint);

    const Value* player = run.object("Player");
    EXPECT_NEAR(player->find("position")->asArray()[0].asNumber(), 61.5, 1e-3);
    EXPECT_NEAR(player->find("position")->asArray()[1].asNumber(), -24, 0.1);
    EXPECT_EQ(number(run.fields("Player"), "Health"), 3);
    EXPECT_TRUE(field(run.fields("CameraFollow"), "isFollowing").asBool());
    EXPECT_TRUE(active(run, "Level/Canvas/GUI"));
    EXPECT_FALSE(active(run, "Level/Canvas/Gameover"));
}
