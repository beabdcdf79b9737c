/*
 * Reports the level as finished when an object with a Player touches the trigger; other objects,
 * or a missing GameManager, change nothing.
 */
#include "objects/GameFinishFlag.h"

#include "engine/physics/Collider.h"
#include "flow/GameManager.h"
#include "movement/Player.h"

namespace cloudhop {

void GameFinishFlag::describe(Describe<GameFinishFlag>&) {}

void GameFinishFlag::onTriggerEnter(Collider& other) {
    if (!other.gameObject().get<Player>()) { return; }
    if (GameManager::Instance) { GameManager::Instance->GameFinish(); }
}

CLOUDHOP_COMPONENT(GameFinishFlag)

}  // namespace cloudhop
