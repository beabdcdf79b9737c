#pragma once
// Plays rollouts of one level, in this process or spread over forked worker processes (each a
// copy of this one after the assets are loaded, so none loads them again). A batch's results come
// back in the order of its requests whatever the number of workers, so the search built on them
// does the same with one core or many.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bot/Rollout.h"
#include "engine/core/Math.h"

namespace cloudhop {
class AssetCache;
}

namespace cloudhop::bot {

class RolloutPlayer {
public:
    /// `firstFrame`: the frame the plans' first step starts at. `workers` > 1 forks that many.
    /// `keepIn`: the level's bounds; a hero past their sides or bottom has left the level, which
    /// ends the rollout like a death (nothing out there comes back).
    RolloutPlayer(std::shared_ptr<AssetCache> assets, std::string assetsRoot, std::string level, uint64_t firstFrame,
                  int workers, std::optional<Bounds> keepIn);
    ~RolloutPlayer();
    RolloutPlayer(const RolloutPlayer&) = delete;
    RolloutPlayer& operator=(const RolloutPlayer&) = delete;

    /// Plays every request; a rollout still running at `deadline` comes back aborted.
    std::vector<RolloutResult> play(const std::vector<RolloutRequest>& batch, Clock::time_point deadline);

    /// One rollout, here and now.
    RolloutResult playOne(const RolloutRequest& request, Clock::time_point deadline) const;

private:
    struct Worker {
        int pid = -1;
        int toWorker = -1;
        int fromWorker = -1;
    };
    void startWorkers(int count);
    [[noreturn]] void serve(int in, int out) const;
    void stopWorkers();

    std::shared_ptr<AssetCache> assets_;
    std::string assetsRoot_, level_;
    uint64_t firstFrame_;
    std::optional<Bounds> keepIn_;
    std::vector<Worker> workers_;
};

}  // namespace cloudhop::bot
