/*
 * Passes a Player's entry into this volume on to the linked bird as its chase flag.
 */
#include "enemies/BirdDetectPlayerHelper.h"

#include "enemies/BirdAI.h"
#include "engine/physics/Collider.h"
#include "movement/Player.h"

namespace cloudhop {

void BirdDetectPlayerHelper::describe(Describe<BirdDetectPlayerHelper>& d) {
    d.field("bird", &BirdDetectPlayerHelper::bird).required();
}

void BirdDetectPlayerHelper::onTriggerEnter(Collider& other) {
    BirdAI* b = bird.get();
    if (!b || !other.gameObject().get<Player>()) { return; }
    // With chasePlayer off the bird ignores the contact; a dead bird must not start chasing.
    if (!b->isDead() && b->chasePlayer) { b->setIsChasing(true); }
}

CLOUDHOP_COMPONENT(BirdDetectPlayerHelper)

}  // namespace cloudhop
