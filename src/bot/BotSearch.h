#pragma once
// The search for a win, from nothing: Go-Explore over cells. Each round picks cells (the ones
// nearest the goal more often, and the ones tried least), plays each one's plan again from the
// level's start and then a few random steps a player could take, and keeps every new or cheaper
// way to a cell. The goal is what a player sees: the finish flag's place, or the boss's bar.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bot/BotStep.h"
#include "bot/LevelRun.h"

namespace cloudhop::bot {

struct SearchOptions {
    std::string level;
    std::string assetsRoot = "assets";
    double budgetSeconds = 600;
    uint64_t seed = 0;
    int jobs = 1;
    /// Rollouts after the first win (for a shorter win, the pickups not yet taken and traps);
    /// negative: half as many as the first win took, at least 96.
    int64_t afterWin = -1;
};

struct DeathRecord {
    float x = 0, y = 0;
    int checkpoint = -1;
    std::string cause;
};

struct WinRecord {
    BotPlan plan;
    uint32_t frames = 0;  ///< frames from the first step to the win
    double seconds = 0;   ///< search time when found
    uint64_t rollouts = 0;
    int coins = 0;
    std::vector<uint16_t> taken;
};

/// A place play got into and never out of: where the trap starts, how many cells it holds and
/// how many rollouts tried to get out of them.
struct SoftLock {
    float x = 0, y = 0;
    int checkpoint = -1;
    uint32_t tries = 0;
    uint32_t cells = 1;
};

enum class Verdict { Won, BudgetRanOut, Exhausted, Unwinnable };

struct SearchResult {
    Verdict verdict = Verdict::BudgetRanOut;
    std::string cause;  ///< why there is no win, in a sentence
    LevelSurvey survey;
    uint64_t firstFrame = 0;  ///< the frame the plans start at
    std::optional<WinRecord> firstWin, bestWin;
    uint64_t wins = 0;
    uint64_t rollouts = 0;
    double seconds = 0;
    size_t cells = 0;
    std::vector<DeathRecord> deaths;
    std::vector<bool> everTaken;
    int bestCheckpoint = -1;
    std::vector<SoftLock> softLocks;
    float closest = -1;  ///< nearest any rollout came to the goal
    float closestX = 0, closestY = 0;
    float lowestBossHealth = 0;  ///< the least health any rollout left the bosses with
};

class BotSearch {
public:
    /// Throws ContentError when the level is refused.
    static SearchResult run(const SearchOptions& options);
    /// The input file of a win, with the frames a replay needs in its header.
    static std::string winScript(const SearchResult& result, const WinRecord& win, const std::string& level);
    /// Frames a replay of the win needs to reach it.
    static uint64_t replayFrames(const SearchResult& result, const WinRecord& win);
};

}  // namespace cloudhop::bot
