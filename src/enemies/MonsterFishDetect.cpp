/*
 * Passes the touch of an object tagged Player to the linked fish as an attack, then destroys its
 * own object, even when no fish is linked.
 */
#include "enemies/MonsterFishDetect.h"

#include "enemies/MonsterFish.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace cloudhop {

void MonsterFishDetect::describe(Describe<MonsterFishDetect>& d) {
    d.field("monster", &MonsterFishDetect::monster).required();
}

void MonsterFishDetect::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) { return; }
    if (MonsterFish* m = monster.get()) { m->Attack(); }
    world().destroy(gameObject());
}

CLOUDHOP_COMPONENT(MonsterFishDetect)

}  // namespace cloudhop
