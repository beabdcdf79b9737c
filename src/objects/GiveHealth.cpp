/*
 * Gives health straight to the player that touched it, without going through GameManager, then
 * spawns the effect, plays the sound and hides itself. The checkpoint callback shows it again if
 * its flag allows.
 */
#include "objects/GiveHealth.h"

#include "audio/SoundManager.h"
#include "engine/assets/SpawnCopy.h"
#include "engine/physics/Collider.h"
#include "movement/Player.h"

namespace cloudhop {

void GiveHealth::describe(Describe<GiveHealth>& d) {
    d.field("healthToGive", &GiveHealth::healthToGive)
        .field("Effect", &GiveHealth::Effect)
        .field("isRespawnCheckPoint", &GiveHealth::isRespawnCheckPoint)
        .field("soundEffect", &GiveHealth::soundEffect)
        .field("soundEffectVolume", &GiveHealth::soundEffectVolume);
}

void GiveHealth::onTriggerEnter(Collider& other) {
    Player* player = other.gameObject().get<Player>();
    if (!player) { return; }
    // The pickup's own object goes along with the amount. healthToGive defaults to 0, so content
    // has to set it.
    player->GiveHealth(healthToGive, &gameObject());
    spawnCopy(world(), Effect, transform().position(), 0);
    SoundManager::PlaySfx(soundEffect, soundEffectVolume);
    gameObject().setActive(false);
}

void GiveHealth::OnPlayerRespawnInThisCheckPoint(CheckPoint&, Player&) {
    if (isRespawnCheckPoint) { gameObject().setActive(true); }
}

CLOUDHOP_COMPONENT(GiveHealth)

}  // namespace cloudhop
