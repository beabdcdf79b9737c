// Plays the second section of the shipped enemy-lab level headless: the hidden group waits out of
// sight and the one-shot trigger stays armed until the player arrives; a run to the flag wakes the
// bird, spends the trigger, sets off the ambush fish and shows the group.
#include <gtest/gtest.h>

#include <string>

#include "scenarios/ScenarioRun.h"

using cloudhop::Value;
using cloudhop::test::ScenarioRun;

namespace {

const std::filesystem::path kInputs = std::filesystem::path(CLOUDHOP_SOURCE_DIR) / "tests/scenarios/inputs";

bool active(const ScenarioRun& run, const std::string& name) {
    const Value* o = run.object(name);
    EXPECT_NE(o, nullptr) << name;
    return o && o->find("active")->asBool();
}

const Value* birdOf(const ScenarioRun& run) {
    const Value* o = run.object("Bird");
    if (!o) { return nullptr; }
    for (const Value& c : o->find("components")->asArray()) {
        if (c.find("type")->asString() == "BirdAI") { return c.find("fields"); }
    }
    return nullptr;
}

}  // namespace

TEST(EnemyLabAmbushScenario, TheRunToTheFlagSetsOffEveryAmbushOnce) {
    ScenarioRun run("enemy-ambush");
    ASSERT_EQ(run.run("enemy-lab", kInputs / "enemy-lab-win.in", 60), 0) << run.output();
    EXPECT_FALSE(active(run, "HiddenFish")) << "hidden a moment after the start";
    EXPECT_FALSE(active(run, "HiddenFireBall"));
    EXPECT_TRUE(active(run, "FireTrigger"));
    const double fishY = run.object("AmbushFish")->find("position")->asArray()[1].asNumber();

    ASSERT_EQ(run.run("enemy-lab", kInputs / "enemy-lab-win.in", 2050), 0) << run.output();
    EXPECT_EQ(run.fields("GameManager")->find("State")->asString(), "Finish");
    const Value* bird = birdOf(run);
    ASSERT_NE(bird, nullptr);
    EXPECT_TRUE(bird->find("isChasing")->asBool()) << "the bird saw the player go by";
    EXPECT_FALSE(active(run, "FireTrigger")) << "spent";
    EXPECT_LT(run.object("AmbushFish")->find("position")->asArray()[1].asNumber(), fishY - 5)
        << "leapt and fell out of the level";
    EXPECT_TRUE(active(run, "HiddenFish")) << "shown when the player entered the group's volume";
    EXPECT_TRUE(active(run, "HiddenFireBall"));
    for (const char* jet : {"FlameA", "FlameB"}) {
        EXPECT_FALSE(run.logged(std::string("DetectPlayerAndSendMessage on 'FireTrigger': '") + jet +
                                "' has no operation 'Fire'"))
            << "the trigger's message reaches " << jet;
    }
}
