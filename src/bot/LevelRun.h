#pragma once
// One play of a level from its start, headless and undrawn, exactly as `cloudhop --headless` plays
// it: the same engine options, the same frame loop, input fed from the same script form. The bot
// plays every rollout through one of these.
#include <memory>
#include <string>
#include <vector>

#include "bot/BotView.h"
#include "engine/core/Math.h"
#include "engine/input/InputScript.h"

namespace cloudhop {
class AssetCache;
class Engine;
class SceneObject;
}  // namespace cloudhop

namespace cloudhop::bot {

/// A pickup placed in the level, by its place in creation order.
struct PlacedPickup {
    std::string name;  ///< the object's path in the scene
    std::string kind;  ///< Coin, ItemAddPoint, GiveHealth, GiveBullet
    Vec2 position;
};

/// What a level holds that a player can see from the start.
struct LevelSurvey {
    std::vector<Vec2> flags;
    std::vector<Vec2> bosses;
    std::vector<PlacedPickup> pickups;
    int checkpoints = 0;
    float bossHealth = 0;
    /// What the camera may show (the level's camera bounds); `hasBounds` false when the level has none.
    Bounds bounds;
    bool hasBounds = false;
};

class LevelRun {
public:
    /// Loads `level` (a scene name or a .tmx path); throws ContentError as the game refuses it.
    /// `assets` may be null: the run then loads its own from `assetsRoot`, as the game does.
    LevelRun(std::shared_ptr<AssetCache> assets, const std::string& assetsRoot, const std::string& level);
    ~LevelRun();
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    /// Plays one frame with the script's events for it.
    void step(InputScript& script);
    /// The frame the next step plays (what an input file names it).
    uint64_t nextFrame() const;
    BotView view() const;
    /// Cheap: whether the player is still at it, dead or has won.
    Outcome outcome() const;
    LevelSurvey survey() const;
    /// Which placed pickups (survey order) have been taken so far.
    void takenPickups(std::vector<bool>& taken) const;
    /// The likeliest cause of a death just seen: the clock, or the nearest thing that hurts.
    std::string deathCause() const;

private:
    void findPickups();

    std::unique_ptr<Engine> engine_;
    std::vector<SceneObject*> pickups_;
};

}  // namespace cloudhop::bot
