// The pieces of movement-lab a player must be able to use: one-way planks and both moving platforms.
#include <gtest/gtest.h>

#include <fstream>
#include <utility>

#include "scenarios/ScenarioRun.h"

using cloudhop::Value;
using cloudhop::test::ScenarioRun;

namespace {

const std::filesystem::path kSource = CLOUDHOP_SOURCE_DIR;

std::pair<double, double> position(const ScenarioRun& run, const std::string& path) {
    const Value* o = run.object(path);
    if (!o) { return {0, 0}; }
    const auto& p = o->find("position")->asArray();
    return {p[0].asNumber(), p[1].asNumber()};
}

bool grounded(const ScenarioRun& run) {
    const Value* f = run.fields("Controller2D");
    return f && f->find("collisions.below")->asBool();
}

}  // namespace

TEST(MovementLabFeatures, ThePlanksAreJumpedThroughAndDroppedThrough) {
    ScenarioRun run("planks");
    const auto input = run.dir() / "input.txt";
    // Stop under the planks at x 36..41, jump up through them, then drop back down.
    std::ofstream(input) << "160 down Right\n497 up Right\n520 down Space\n545 up Space\n600 down S\n610 up S\n";

    ASSERT_EQ(run.run("movement-lab", input, 590), 0) << run.output();
    auto [x, y] = position(run, "Player");
    EXPECT_GT(x, 36.5);
    EXPECT_LT(x, 40.5);
    EXPECT_NEAR(y, -21, 0.05);  // standing on the planks, three units up
    EXPECT_TRUE(grounded(run));

    ASSERT_EQ(run.run("movement-lab", input, 660), 0) << run.output();
    EXPECT_NEAR(position(run, "Player").second, -24, 0.05);  // back on the ground beneath
    EXPECT_TRUE(grounded(run));
}

TEST(MovementLabFeatures, BothMovingPlatformsCarryThePlayer) {
    ScenarioRun run("platforms");
    const auto input = kSource / "tests/scenarios/inputs/movement-lab-platforms.in";

    // Aboard the back-and-forth platform over the pool, halfway across.
    ASSERT_EQ(run.run("movement-lab", input, 1300), 0) << run.output();
    auto [px, py] = position(run, "PoolPlatform");
    auto [x, y] = position(run, "Player");
    EXPECT_GT(px, 82);
    EXPECT_NEAR(y, py, 0.05);
    EXPECT_NEAR(x, px, 1.5);
    EXPECT_TRUE(grounded(run));

    // Lifted by the cyclic platform to its top side.
    ASSERT_EQ(run.run("movement-lab", input, 1950), 0) << run.output();
    std::tie(px, py) = position(run, "LoopPlatform");
    std::tie(x, y) = position(run, "Player");
    EXPECT_NEAR(py, -16.5, 0.05);
    EXPECT_NEAR(y, py, 0.05);
    EXPECT_NEAR(x, px, 1.5);

    // And off it onto the floating ledge it serves.
    ASSERT_EQ(run.run("movement-lab", input, 2200), 0) << run.output();
    std::tie(x, y) = position(run, "Player");
    EXPECT_GT(x, 103);
    EXPECT_LT(x, 111);
    EXPECT_NEAR(y, -16, 0.05);
    EXPECT_TRUE(grounded(run));
}
