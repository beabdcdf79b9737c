#pragma once
// The places the search has reached, each kept with the cheapest plan found that gets there. A
// place (a cell) is what a player would call "where I am": which checkpoint is behind, the tile
// the hero stands in, and on a boss level how hurt the boss is and whether the gun is loaded.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "bot/BotStep.h"
#include "bot/Rollout.h"

namespace cloudhop::bot {

struct Cell {
    uint64_t key = 0;
    BotPlan plan;
    StepSample sample;   ///< the game as the plan leaves it
    float cost = 0;      ///< lower is better: frames taken, less for health kept
    float progress = 0;  ///< higher is nearer the goal
    uint32_t chosen = 0;
    uint32_t movedOn = 0;  ///< rollouts from here that reached another cell or won
    uint32_t stuck = 0;    ///< rollouts from here that ended alive without leaving it
};

class CellArchive {
public:
    /// `bossLevel`: cells also tell apart how hurt the boss is and whether any bullet is left.
    explicit CellArchive(bool bossLevel) : bossLevel_(bossLevel) {}

    uint64_t keyOf(const StepSample& s) const;
    /// Keeps `plan` for the sample's cell when the cell is new or the plan is cheaper; true when new.
    bool offer(const StepSample& s, float progress, BotPlan&& plan);
    const Cell* find(uint64_t key) const;
    /// The cell's place in cells(); size() when there is none.
    size_t indexOf(uint64_t key) const;
    Cell& at(size_t i) { return cells_[i]; }
    const std::vector<Cell>& cells() const { return cells_; }
    size_t size() const { return cells_.size(); }

    static float costOf(const StepSample& s) { return static_cast<float>(s.frame) - 60.0f * s.health; }

private:
    bool bossLevel_;
    std::vector<Cell> cells_;
    std::unordered_map<uint64_t, size_t> index_;
};

}  // namespace cloudhop::bot
