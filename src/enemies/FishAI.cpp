/*
 * A hit of any strength spawns the effect, plays the sound and switches the object off instead of
 * destroying it, so the respawn call can bring the same object back at the position start()
 * recorded.
 */
#include "enemies/FishAI.h"

#include "audio/SoundManager.h"
#include "engine/assets/SpawnCopy.h"
#include "engine/core/World.h"

namespace cloudhop {

void FishAI::describe(Describe<FishAI>& d) {
    d.field("DestroyEffect", &FishAI::DestroyEffect)
        .field("deadSound", &FishAI::deadSound)
        .field("deadSoundVolume", &FishAI::deadSoundVolume)
        .state("startPosition", &FishAI::startPosition);
}

void FishAI::start() { startPosition = transform().position(); }

void FishAI::TakeDamage(float, Vec2, SceneObject*) {
    spawnCopy(world(), DestroyEffect, transform().position(), transform().rotation());
    SoundManager::PlaySfx(deadSound, deadSoundVolume);
    gameObject().setActive(false);
}

void FishAI::OnPlayerRespawnInThisCheckPoint(CheckPoint&, Player&) {
    // Moved before it is switched on, so a fish that died elsewhere does not reappear there.
    transform().setPosition(startPosition);
    gameObject().setActive(true);
}

CLOUDHOP_COMPONENT(FishAI)

}  // namespace cloudhop
