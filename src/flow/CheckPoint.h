#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace cloudhop {

class IPlayerRespawnListener;
class Player;

/// A respawn position; owns the respawn listeners between it and the next checkpoint.
class CheckPoint : public Component {
public:
    /// Listeners are components; kept as handles so a destroyed one is skipped, in assignment order.
    std::vector<Ref<Component>> respawnListeners;

    void SpawnPlayer(Player& player);
    void AssignOnjectToCheckPoint(IPlayerRespawnListener& listener);
    void PlayerHitCheckPoint() {}
    void PlayerLeftCheckPoint() {}

    /// The listeners' objects, for the state dump.
    std::vector<Ref<SceneObject>> listenerObjects() const;

    static void describe(Describe<CheckPoint>& d);
    void awake() override { respawnListeners.clear(); }
};

}  // namespace cloudhop
