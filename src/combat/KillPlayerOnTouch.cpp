/*
 * Sorts whatever enters by a fixed priority: killAnything switches off any object, otherwise a
 * player goes to the level manager, and last a damage receiver is switched off if killEnemies is
 * set.
 */
#include "combat/KillPlayerOnTouch.h"

#include "engine/physics/Collider.h"
#include "flow/LevelManager.h"
#include "movement/ICanTakeDamage.h"
#include "movement/Player.h"

namespace cloudhop {

void KillPlayerOnTouch::describe(Describe<KillPlayerOnTouch>& d) {
    d.field("killEnemies", &KillPlayerOnTouch::killEnemies).field("killAnything", &KillPlayerOnTouch::killAnything);
}

void KillPlayerOnTouch::onTriggerEnter(Collider& other) {
    SceneObject& obj = other.gameObject();
    if (killAnything) {
        // Whatever it is, the player included: taken out of the level, not killed.
        obj.setActive(false);
        return;
    }
    if (const Player* player = obj.get<Player>()) {
        if (player->isPlaying() && LevelManager::Instance) { LevelManager::Instance->KillPlayer(); }
        // Returns even when no kill was made, so killEnemies alone never switches a player off.
        return;
    }
    if (killEnemies && obj.getInterface<ICanTakeDamage>()) { obj.setActive(false); }
}

CLOUDHOP_COMPONENT(KillPlayerOnTouch)

}  // namespace cloudhop
