// Every world level with a replay is won by it: each `<level>.in` under tests/scenarios/inputs is
// played headless on its level from nothing stored, and must reach the flag (or beat the boss) with
// at least 30% of the level's time left. A level a change makes unwinnable fails here. The run lasts
// ten seconds past the replay's last line, time enough to reach a flag while still holding a key.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "scenarios/ScenarioRun.h"

using cloudhop::Value;
using cloudhop::test::ScenarioRun;

namespace {

const std::filesystem::path kInputs = std::filesystem::path(CLOUDHOP_SOURCE_DIR) / "tests/scenarios/inputs";
const std::filesystem::path kLevels = std::filesystem::path(CLOUDHOP_SOURCE_DIR) / "assets/levels";

std::vector<std::string> replayedLevels() {
    std::vector<std::string> levels;
    for (const auto& entry : std::filesystem::directory_iterator(kInputs)) {
        // A replay named exactly after a shipped level is that level's win; the others (boss-1-win,
        // combat-lab-spikes) play their own scenarios.
        const std::string stem = entry.path().stem().string();
        const bool namesLevel = std::filesystem::exists(kLevels / (stem + ".tmx"));
        if (entry.path().extension() == ".in" && namesLevel) { levels.push_back(stem); }
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

int lastFrameOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    const std::regex event(R"(^\s*(\d+)\s+\S)");
    std::smatch m;
    int last = 0;
    while (std::getline(in, line)) {
        if (std::regex_search(line, m, event)) { last = std::max(last, std::stoi(m[1])); }
    }
    return last;
}

bool inSceneList(const std::string& scene) {
    std::ifstream in(std::filesystem::path(CLOUDHOP_SOURCE_DIR) / "assets/project.json");
    std::stringstream text;
    text << in.rdbuf();
    Value project;
    std::string error;
    if (!cloudhop::json::parse(text.str(), project, error)) { return false; }
    for (const Value& s : project.find("scenes")->asArray()) {
        if (s.find("name")->asString() == scene) { return true; }
    }
    return false;
}

int countOf(const Value& state, const std::string& type) {
    int n = 0;
    for (const Value& o : state.find("objects")->asArray()) {
        for (const Value& c : o.find("components")->asArray()) { n += c.find("type")->asString() == type; }
    }
    return n;
}

class WorldReplay : public testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(WorldReplay, TheReplayWinsTheLevelWithTimeToSpare) {
    const std::string level = GetParam();
    const auto input = kInputs / (level + ".in");
    const int frames = lastFrameOf(input) + 600;
    ASSERT_GT(frames, 600) << input << " has no input lines";

    ScenarioRun run("replay-" + level);
    ASSERT_EQ(run.run(level, input, frames), 0) << run.output();
    const Value* gm = run.fields("GameManager");
    const Value* lm = run.fields("LevelManager");
    ASSERT_TRUE(gm && lm) << run.output();

    const int timer = static_cast<int>(lm->find("timer")->asInt());
    const int left = static_cast<int>(lm->find("currentTimer")->asInt());
    const int coins = static_cast<int>(gm->find("Coin")->asInt());
    std::printf("[ %s ] won with %d of %d s left (%d%%), %d coins taken\n", level.c_str(), left, timer,
                timer > 0 ? left * 100 / timer : 0, coins);
    EXPECT_EQ(gm->find("State")->asString(), "Finish") << "the replay did not win " << level;
    EXPECT_GE(left * 10, timer * 3) << "less than 30% of the time left";

    // What every world level offers a player, whichever way they play it.
    const int checkpoints = countOf(run.state(), "CheckPoint");
    EXPECT_TRUE(checkpoints >= 2 && checkpoints <= 4) << checkpoints << " checkpoints";
    EXPECT_GE(countOf(run.state(), "Coin"), 40) << "coins to collect";
    const std::string next = lm->find("nextLevelName")->asString();
    EXPECT_TRUE(inSceneList(next)) << "the next level '" << next << "' is not in the scene list";
}

INSTANTIATE_TEST_SUITE_P(Levels, WorldReplay, testing::ValuesIn(replayedLevels()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });
