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

    /// The player back here after a death, with the objects of this checkpoint as they started.
    void SpawnPlayer(Player& player);
    /// The player here and nothing else: the level's start, where everything already is as it began.
    void PlacePlayer(Player& player);
    void AssignOnjectToCheckPoint(IPlayerRespawnListener& listener);
    void PlayerHitCheckPoint() {}
    void PlayerLeftCheckPoint() {}

    /// The listeners' objects, for the state dump.
    std::vector<Ref<SceneObject>> listenerObjects() const;

    static void describe(Describe<CheckPoint>& d);
    void awake() override { respawnListeners.clear(); }
};

}  // namespace cloudhop
