#pragma once
// A rollout: a plan played from the level's start. Steps before `observeFrom` only bring the game
// back to a state found earlier (the game is deterministic, so replaying the same steps gets there
// again); after it the bot looks at the game at the end of every step.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "bot/BotStep.h"
#include "bot/BotView.h"

namespace cloudhop::bot {

using Clock = std::chrono::steady_clock;

struct RolloutRequest {
    BotPlan plan;
    uint32_t observeFrom = 0;
};

/// The game as seen at the end of one observed step.
struct StepSample {
    float x = 0, y = 0;
    float bossHealth = 0;
    uint32_t frame = 0;  ///< frames played since the plan began
    int16_t checkpoint = -1;
    int16_t health = 0;
    int16_t bullets = 0;
    int16_t coins = 0;

    /// What a rollout keeps of what the player sees at `frame`.
    static StepSample of(const BotView& v, uint32_t frame) {
        StepSample s;
        s.x = v.x;
        s.y = v.y;
        s.bossHealth = v.bossHealth;
        s.frame = frame;
        s.checkpoint = static_cast<int16_t>(v.checkpoint);
        s.health = static_cast<int16_t>(v.health);
        s.bullets = static_cast<int16_t>(v.bullets);
        s.coins = static_cast<int16_t>(v.coins);
        return s;
    }
};

struct RolloutResult {
    bool aborted = false;  ///< the deadline came first: the rollout tells nothing
    Outcome outcome = Outcome::Playing;
    /// Steps played when the rollout ended: a death or win happened during the last of them.
    uint32_t stepsPlayed = 0;
    std::vector<StepSample> samples;  ///< one per observed step played to its end
    float deathX = 0, deathY = 0;
    std::string deathCause;
    std::vector<uint16_t> taken;  ///< placed pickups taken (survey order)
    uint32_t frames = 0;
    int32_t coins = 0;  ///< the HUD's coins when the rollout ended
};

}  // namespace cloudhop::bot
