// cloudhop-bot on small fixture levels, through the real programs: it wins what can be won, its
// win replays in the plain game, it says why when there is no win, and lists what it never reached.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include "engine/core/Value.h"
#include "scenarios/ScenarioRun.h"

using cloudhop::Value;
using cloudhop::test::ScenarioRun;

namespace {

// Built from a compile-time macro, so finding the levels does not depend on a relative path typed
// in each test.
const std::filesystem::path kLevels = std::filesystem::path(CLOUDHOP_SOURCE_DIR) / "tests/bot/levels";

// A file that can't be opened reads as an empty string rather than an error. The sealed-flag test
// relies on this: when no win file was written, `win` is empty.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What one bot process left behind: its exit code, parsed report, the text of the win file and its
// console output. The code stays -1 unless the process ended normally.
struct BotRun {
    int code = -1;
    Value report;
    std::string win;
    std::string output;
};

// Runs the bot through the shell and waits for it. `tag` names the three output files, so runs
// sharing one directory need different tags or they would overwrite each other. `extra` goes in
// unquoted, which lets one string carry several arguments.
BotRun runBot(const ScenarioRun& dir, const std::string& level, const std::string& extra, const std::string& tag) {
    const auto out = dir.dir() / (tag + ".in");
    const auto report = dir.dir() / (tag + ".json");
    const auto console = dir.dir() / (tag + ".txt");
    std::ostringstream cmd;
    cmd << '"' << CLOUDHOP_BOT_BINARY << "\" --level \"" << level << "\" --out \"" << out.string() << "\" --report \""
        << report.string() << "\" " << extra << " > \"" << console.string() << "\" 2>&1";
    // The error stream is redirected after the output stream, so both end in the console file and
    // can be printed when a check fails.
    const int status = std::system(cmd.str().c_str());
    BotRun r;
    // The value from std::system is a wait status, not an exit code, and WEXITSTATUS has meaning
    // only after a normal exit. The -1 matches none of the codes 0 to 3 that the tests expect.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::string error;
    // A missing or malformed report becomes an empty value, so nothing half parsed reaches the
    // checks.
    if (!cloudhop::json::parse(readFile(report), r.report, error)) { r.report = Value(); }
    r.win = readFile(out);
    r.output = readFile(console);
    return r;
}

std::string level(const char* name) { return (kLevels / (std::string(name) + ".tmx")).string(); }

// Follows nested keys, as in {"bestWin", "replayFrames"}, and stops at the first one that is
// missing. The result refers into `v`, which must outlive it.
const Value& at(const Value& v, std::initializer_list<const char*> path) {
    // Static, so the reference returned for a missing key stays valid after the call.
    static const Value none;
    const Value* cur = &v;
    for (const char* key : path) {
        cur = cur->find(key);
        if (!cur) { return none; }
    }
    return *cur;
}

class BotWins : public ::testing::TestWithParam<const char*> {};

// A run right over a pit, and a plateau only a climb up a wall reaches: each is won, and the file
// it writes wins the level again in the plain game, from nothing stored.
TEST_P(BotWins, AndItsFileReplaysToAWinInThePlainGame) {
    ScenarioRun dir(std::string("bot-") + GetParam());
    const BotRun bot = runBot(dir, level(GetParam()), "--budget 20", "win");
    ASSERT_EQ(bot.code, 0) << bot.output;
    EXPECT_EQ(at(bot.report, {"verdict"}).asString(), "won");
    // The replay runs for exactly as many frames as the bot reports, so zero would make the second
    // half of the test meaningless.
    const int64_t frames = at(bot.report, {"bestWin", "replayFrames"}).asInt();
    ASSERT_GT(frames, 0) << bot.output;

    const auto input = dir.dir() / "win.in";
    ASSERT_EQ(dir.run(level(GetParam()), input, static_cast<int>(frames)), 0) << dir.output();
    // The win is judged from the game's own state after the replay, not from the bot's verdict.
    const Value* gm = dir.fields("GameManager");
    ASSERT_NE(gm, nullptr) << dir.output();
    EXPECT_EQ(gm->find("State")->asString(), "Finish");
}

INSTANTIATE_TEST_SUITE_P(FixtureLevels, BotWins, ::testing::Values("bot-pit-run", "bot-wall-jump"));

// The runs differ only in --jobs, so a difference between the files would mean that the split of
// work leaks into the result.
TEST(BotProgram, TheSameSeedWritesTheSameFileOnOneCoreOrTwo) {
    ScenarioRun dir("bot-seed");
    const BotRun a = runBot(dir, level("bot-pit-run"), "--budget 20 --seed 5", "a");
    const BotRun b = runBot(dir, level("bot-pit-run"), "--budget 20 --seed 5 --jobs 2", "b");
    ASSERT_EQ(a.code, 0) << a.output;
    ASSERT_EQ(b.code, 0) << b.output;
    // Two missing files would also compare equal, so the first one must hold something.
    EXPECT_FALSE(a.win.empty());
    EXPECT_EQ(a.win, b.win);
}

TEST(BotProgram, ACoinSealedInRockIsListedAsNeverReachedAndOneOnTheWayIsNot) {
    ScenarioRun dir("bot-coins");
    const BotRun bot = runBot(dir, level("bot-pit-run"), "--budget 20", "coins");
    ASSERT_EQ(bot.code, 0) << bot.output;
    // Gathered with |= over the whole list, so neither the order of the entries nor other pickups
    // in it matter.
    bool sealed = false, onTheWay = false;
    for (const Value& p : at(bot.report, {"pickups", "neverReached"}).asArray()) {
        sealed |= p.find("name")->asString() == "SealedCoin";
        onTheWay |= p.find("name")->asString() == "Coin1";
    }
    EXPECT_TRUE(sealed) << bot.output;
    EXPECT_FALSE(onTheWay);
    EXPECT_EQ(at(bot.report, {"pickups", "byKind", "Coin", "placed"}).asInt(), 2);
}

TEST(BotProgram, ASealedFlagEndsWithoutAWinWithinTheBudgetAndSaysWhy) {
    ScenarioRun dir("bot-sealed");
    const BotRun bot = runBot(dir, level("bot-sealed-flag"), "--budget 2", "sealed");
    // Exit code 1 means the run completed without a win, as opposed to 2 for a bad argument and 3
    // for refused content.
    EXPECT_EQ(bot.code, 1) << bot.output;
    EXPECT_TRUE(bot.win.empty());
    EXPECT_NE(at(bot.report, {"verdict"}).asString(), "won");
    EXPECT_NE(at(bot.report, {"cause"}).asString().find("no rollout reached the goal"), std::string::npos)
        << bot.output;
    // One second more than the budget of 2, as leeway for finishing up.
    EXPECT_LE(at(bot.report, {"seconds"}).asNumber(), 3.0);
    EXPECT_GT(at(bot.report, {"goal", "closestDistance"}).asNumber(), 1.0);
    // Deaths are keyed by the object's name followed by the component in brackets, so renaming the
    // pit in the level breaks this lookup.
    EXPECT_GT(at(bot.report, {"deaths", "byCause", "Pit (KillPlayerOnTouch)"}).asInt(), 0);
}

TEST(BotProgram, RefusesWhatTheGameRefusesAndDoesNotSearchALevelWithNothingToWin) {
    ScenarioRun dir("bot-refused");
    const BotRun missing = runBot(dir, (kLevels / "no-such-level.tmx").string(), "--budget 5", "missing");
    EXPECT_EQ(missing.code, 3) << missing.output;
    EXPECT_NE(missing.output.find("Content refused"), std::string::npos) << missing.output;

    // The large budget is never meant to be used: zero rollouts shows that the bot gave its
    // verdict without searching.
    const BotRun noGoal = runBot(dir, level("bot-no-goal"), "--budget 60", "nogoal");
    EXPECT_EQ(noGoal.code, 1) << noGoal.output;
    EXPECT_EQ(at(noGoal.report, {"verdict"}).asString(), "unwinnable");
    EXPECT_EQ(at(noGoal.report, {"rollouts"}).asInt(), 0);

    // The level is a good one, so the budget that isn't a number is what earns code 2.
    EXPECT_EQ(runBot(dir, level("bot-pit-run"), "--budget soon", "bad").code, 2);
}

}  // namespace
