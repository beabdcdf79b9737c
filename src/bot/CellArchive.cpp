/*
 * Packs samples into 64-bit keys and keeps one cell for each key; index_ holds positions in
 * cells_, which stay valid because cells are only ever appended.
 */
#include "bot/CellArchive.h"

#include <cmath>

namespace cloudhop::bot {

// Bits 0-15 hold the x tile, 16-31 the y tile, 32-39 the checkpoint plus one, 40 and up the boss
// state. The masks wrap negatives: x = -0.5 floors to -1 and is stored as 0xFFFF, while checkpoint
// -1 becomes 0.
uint64_t CellArchive::keyOf(const StepSample& s) const {
    const auto xi = static_cast<uint64_t>(static_cast<int64_t>(std::floor(s.x)) & 0xFFFF);
    const auto yi = static_cast<uint64_t>(static_cast<int64_t>(std::floor(s.y)) & 0xFFFF);
    const auto cp = static_cast<uint64_t>((s.checkpoint + 1) & 0xFF);
    uint64_t boss = 0;
    if (bossLevel_) {
        // Rounded health sits above the loaded-gun bit: 12.4 with bullets left gives 12 * 2 + 1 =
        // 25.
        boss = (static_cast<uint64_t>(std::lround(s.bossHealth)) & 0x7FFF) << 1 | (s.bullets > 0 ? 1u : 0u);
    }
    return xi | yi << 16 | cp << 32 | boss << 40;
}

bool CellArchive::offer(const StepSample& s, float progress, BotPlan&& plan) {
    const uint64_t key = keyOf(s);
    const float cost = costOf(s);
    auto it = index_.find(key);
    if (it == index_.end()) {
        index_.emplace(key, cells_.size());
        Cell c;
        c.key = key;
        c.plan = std::move(plan);
        c.sample = s;
        c.cost = cost;
        c.progress = progress;
        cells_.push_back(std::move(c));
        return true;
    }
    Cell& c = cells_[it->second];
    // A tie keeps the older plan. The counters chosen, movedOn and stuck survive a replacement.
    if (cost < c.cost) {
        c.plan = std::move(plan);
        c.sample = s;
        c.cost = cost;
        c.progress = progress;
    }
    return false;
}

const Cell* CellArchive::find(uint64_t key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &cells_[it->second];
}

size_t CellArchive::indexOf(uint64_t key) const {
    auto it = index_.find(key);
    return it == index_.end() ? cells_.size() : it->second;
}

}  // namespace cloudhop::bot
