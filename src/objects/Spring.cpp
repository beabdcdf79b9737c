/*
 * Turns a trigger contact into a bounce: onTriggerEnter() drops anything that is not a player
 * above the spring, then sets the player's speed and starts the animation and the sound.
 */
#include "objects/Spring.h"

#include "audio/SoundManager.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "movement/Player.h"

namespace cloudhop {

void Spring::describe(Describe<Spring>& d) {
    d.field("pushUp", &Spring::pushUp)
        .field("centerOffset", &Spring::centerOffset)
        .field("soundEffect", &Spring::soundEffect)
        .field("soundEffectVolume", &Spring::soundEffectVolume);
}

void Spring::start() { anim_ = get<Animator>(); }

void Spring::onTriggerEnter(Collider& other) {
    Player* player = other.gameObject().get<Player>();
    if (!player) { return; }
    // Only a player above the spring is thrown; one coming up from below passes.
    if (player->transform().position().y <= transform().position().y + centerOffset) { return; }
    // The sideways speed is kept: a velocity of (3, -12) with pushUp 15 is handed on as (3, 15).
    player->SetForce({player->velocity.x, pushUp});
    // A spring without an animator still throws.
    if (Animator* a = anim_.get()) { a->setTrigger("push"); }
    SoundManager::PlaySfx(soundEffect, soundEffectVolume);
}

CLOUDHOP_COMPONENT(Spring)

}  // namespace cloudhop
