/*
 * Lets go of a monster held in place by a kinematic body when an object tagged "Player" enters.
 */
#include "enemies/DetectMonsterFalling.h"

#include "audio/SoundManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace cloudhop {

void DetectMonsterFalling::describe(Describe<DetectMonsterFalling>& d) {
    d.field("monsterIV", &DetectMonsterFalling::monsterIV)
        .required()
        .field("soundShowUp", &DetectMonsterFalling::soundShowUp);
}

void DetectMonsterFalling::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) { return; }
    // Plays on each entry, even when monsterIV is empty or its body was released earlier.
    SoundManager::PlaySfx(soundShowUp);
    if (Rigidbody* body = monsterIV.get()) { body->setKinematic(false); }
}

CLOUDHOP_COMPONENT(DetectMonsterFalling)

}  // namespace cloudhop
