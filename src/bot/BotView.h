#pragma once
// What the bot reads of a running level: what a player sees on the screen (where the hero is, the
// HUD's counters, the boss's bar, the checkpoint flags passed), read after a frame.
#include <cstdint>

namespace cloudhop::bot {

enum class Outcome : uint8_t { Playing, Died, Won };

struct BotView {
    float x = 0, y = 0;
    Outcome outcome = Outcome::Playing;
    bool hasPlayer = false;
    bool playing = false;  ///< the level takes input (the start panel has gone)
    int checkpoint = -1;
    int coins = 0;
    int bullets = 0;
    int health = 0;
    float bossHealth = 0;  ///< every boss's health added up (0 without bosses)
};

}  // namespace cloudhop::bot
