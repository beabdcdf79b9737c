// Soak: a seeded bot plays every shipped level for a bounded number of frames, twice with the same
// seed. Both runs must end cleanly (no crash, no refusal, no sanitizer report under sanitizer builds)
// in the same state. CLOUDHOP_SOAK_FRAMES and CLOUDHOP_SOAK_SEEDS lengthen it, and
// CLOUDHOP_SOAK_FIRST_SEED picks where the seeds start (scripts/soak runs one seed a process).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "scenarios/ScenarioRun.h"
#include "scenarios/SoakBot.h"

using namespace cloudhop;

namespace {

int envOr(const char* name, int fallback, int least = 1) {
    const char* v = std::getenv(name);
    return v ? std::max(least, std::atoi(v)) : fallback;
}

std::vector<std::string> shippedLevels() {
    std::ifstream in(std::string(CLOUDHOP_SOURCE_DIR) + "/assets/project.json");
    std::stringstream text;
    text << in.rdbuf();
    Value project;
    std::string error;
    std::vector<std::string> levels;
    if (!json::parse(text.str(), project, error)) { return levels; }
    for (const Value& s : project.find("scenes")->asArray()) {
        const std::string file = s.find("file")->asString();
        if (file.size() > 4 && file.compare(file.size() - 4, 4, ".tmx") == 0) {
            levels.push_back(s.find("name")->asString());
        }
    }
    return levels;
}

/// The state hash, when the run printed it last and nothing else but the script's notes on presses
/// at buttons that were not up; "" otherwise. Anything more (an error at exit, a content warning) is
/// a fault the soak found, wherever it lands around the hash.
std::string onlyHashIn(const std::string& output) {
    std::istringstream in(output);
    std::string line, hash;
    while (std::getline(in, line)) {
        if (!hash.empty()) { return {}; }
        // The bot presses and clicks whether or not a button is up; the script notes each miss.
        if (line.rfind("Scripted ", 0) == 0) { continue; }
        if (line.size() != 16 || line.find_first_not_of("0123456789abcdef") != std::string::npos) { return {}; }
        hash = line;
    }
    return hash;
}

}  // namespace

TEST(Soak, TheBotPlaysEveryShippedLevelTheSameWayTwice) {
    const int frames = envOr("CLOUDHOP_SOAK_FRAMES", 6000);
    const int seeds = envOr("CLOUDHOP_SOAK_SEEDS", 1);
    const int firstSeed = envOr("CLOUDHOP_SOAK_FIRST_SEED", 0, 0);
    const std::vector<std::string> levels = shippedLevels();
    ASSERT_FALSE(levels.empty());
    int livesLost = 0, wins = 0;
    for (const std::string& level : levels) {
        for (int s = 0; s < seeds; ++s) {
            const uint64_t seed = 1000 + static_cast<uint64_t>(firstSeed + s);
            std::string hashes[2];
            for (int run = 0; run < 2; ++run) {
                test::ScenarioRun r("soak-" + level + "-" + std::to_string(run));
                const auto input = r.dir() / "bot.txt";
                std::ofstream(input) << test::SoakBot::script(seed, frames);
                const int code = r.run(level, input, frames, "--seed " + std::to_string(seed) + " --state-hash");
                ASSERT_EQ(code, 0) << level << " seed " << seed << ":\n" << r.output();
                hashes[run] = onlyHashIn(r.output());
                ASSERT_FALSE(hashes[run].empty()) << level << " seed " << seed << " printed more than its state hash:\n"
                                                  << r.output();
                if (run == 0) {
                    livesLost += 10 - r.pref("Lives", 10);
                    if (const Value* log = r.state().find("log")) {
                        for (const Value& l : log->asArray()) { wins += l.asString() == "Unlock new level"; }
                    }
                }
            }
            EXPECT_EQ(hashes[0], hashes[1]) << level << " seed " << seed << " played differently the second time";
        }
    }
    // What the bot got up to, for the soak's report (scripts/soak prints it).
    RecordProperty("lives_lost", livesLost);
    RecordProperty("wins", wins);
    std::printf("soak: %zu levels x %d seeds x %d frames, twice each: %d wins, %d lives lost\n", levels.size(), seeds,
                frames, wins, livesLost);
}
