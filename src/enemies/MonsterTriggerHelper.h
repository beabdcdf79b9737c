#pragma once
// Keeps a group of monsters hidden until the player enters its volume. They hide a moment after the
// level starts (after the level manager has seen them) and again after every respawn.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "flow/IPlayerRespawnListener.h"

namespace cloudhop {

class MonsterTriggerHelper : public Component, public IPlayerRespawnListener {
public:
    static constexpr float kHideDelay = 0.1f;

    /// Empty entries are skipped.
    std::vector<Ref<SceneObject>> Monsters;

    static void describe(Describe<MonsterTriggerHelper>& d);
    void start() override;
    void onTriggerEnter(Collider& other) override;
    void OnPlayerRespawnInThisCheckPoint(CheckPoint& checkpoint, Player& player) override;

private:
    Routine HideMonsters(float seconds);
};

}  // namespace cloudhop
