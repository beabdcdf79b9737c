#pragma once
// One stretch of play the bot chooses: which way to run, whether to jump and for how long the jump
// button is held, whether to drop, punch or shoot, and for how many frames. A plan is a list of
// them, played back to back from the moment the level lets the player move.
#include <cstdint>
#include <string>
#include <vector>

namespace cloudhop::bot {

struct BotStep {
    int8_t move = 0;     ///< -1 left, 0 still, +1 right
    uint8_t jump = 0;    ///< frames the jump button is held from the step's start (0: no jump)
    uint8_t frames = 1;  ///< length of the step
    uint8_t drop = 0;    ///< down held through the step (drops through one-way planks)
    uint8_t punch = 0;   ///< punch pressed at the step's start
    uint8_t shoot = 0;   ///< shoot pressed at the step's start
    uint8_t reserved[2] = {0, 0};
};
static_assert(sizeof(BotStep) == 8, "steps go through pipes as plain bytes");

using BotPlan = std::vector<BotStep>;

/// The plan as an input file the game replays (key names, one edge a line), its first step
/// starting at `firstFrame`. `header` lines go first as comments.
std::string planScript(const BotPlan& plan, uint64_t firstFrame, const std::vector<std::string>& header = {});

/// Frames the plan lasts.
uint64_t planFrames(const BotPlan& plan);

}  // namespace cloudhop::bot
