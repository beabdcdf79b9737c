/*
 * Respawns the player at this object's position and then calls the assigned listeners in order, so
 * that level objects can reset after a death. LevelManager's start fills the list, which awake has
 * emptied before, and its first spawn uses PlacePlayer alone, which calls no listener.
 */
#include "flow/CheckPoint.h"

#include "engine/core/SceneObject.h"
#include "flow/IPlayerRespawnListener.h"
#include "movement/Player.h"

namespace cloudhop {

void CheckPoint::describe(Describe<CheckPoint>& d) {
    d.stateProperty("respawnListeners", &CheckPoint::listenerObjects)
        .op("PlayerHitCheckPoint", &CheckPoint::PlayerHitCheckPoint)
        .op("PlayerLeftCheckPoint", &CheckPoint::PlayerLeftCheckPoint);
}

void CheckPoint::PlacePlayer(Player& player) { player.RespawnAt(transform().position().xy()); }

void CheckPoint::SpawnPlayer(Player& player) {
    PlacePlayer(player);
    // A listener that was destroyed since it was assigned is skipped; inactive ones are still called.
    for (const Ref<Component>& ref : respawnListeners) {
        if (auto* listener = dynamic_cast<IPlayerRespawnListener*>(ref.get())) {
            listener->OnPlayerRespawnInThisCheckPoint(*this, player);
        }
    }
}

void CheckPoint::AssignOnjectToCheckPoint(IPlayerRespawnListener& listener) {
    // The listener interface is no Component itself, so a cross-cast finds the component to keep
    // as a handle. A listener that isn't one is ignored.
    if (auto* c = dynamic_cast<Component*>(&listener)) { respawnListeners.emplace_back(c); }
}

std::vector<Ref<SceneObject>> CheckPoint::listenerObjects() const {
    std::vector<Ref<SceneObject>> out;
    for (const Ref<Component>& ref : respawnListeners) {
        if (Component* c = ref.get()) { out.emplace_back(&c->gameObject()); }
    }
    return out;
}

CLOUDHOP_COMPONENT(CheckPoint)

}  // namespace cloudhop
