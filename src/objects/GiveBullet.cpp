/*
 * Hands bullets and points to the GameManager when a player touches the pickup, then hides it. The
 * sound, the effect and the hiding do not depend on a GameManager being there.
 */
#include "objects/GiveBullet.h"

#include "audio/SoundManager.h"
#include "engine/assets/SpawnCopy.h"
#include "engine/physics/Collider.h"
#include "flow/GameManager.h"
#include "movement/Player.h"

namespace cloudhop {

void GiveBullet::describe(Describe<GiveBullet>& d) {
    d.field("bulletToAdd", &GiveBullet::bulletToAdd)
        .field("pointToAdd", &GiveBullet::pointToAdd)
        .field("Effect", &GiveBullet::Effect)
        .field("isRespawnCheckPoint", &GiveBullet::isRespawnCheckPoint)
        .field("sound", &GiveBullet::sound)
        .field("soundVolume", &GiveBullet::soundVolume);
}

void GiveBullet::onTriggerEnter(Collider& other) {
    if (!other.gameObject().get<Player>()) { return; }
    SoundManager::PlaySfx(sound, soundVolume);
    if (GameManager* gm = GameManager::Instance) {
        gm->AddBullet(bulletToAdd);
        gm->AddPoint(pointToAdd);
    }
    spawnCopy(world(), Effect, transform().position(), transform().rotation());
    gameObject().setActive(false);
}

void GiveBullet::OnPlayerRespawnInThisCheckPoint(CheckPoint&, Player&) {
    // With the flag off, a pickup stays hidden once taken; for one not taken yet, this just keeps
    // it active.
    if (isRespawnCheckPoint) { gameObject().setActive(true); }
}

CLOUDHOP_COMPONENT(GiveBullet)

}  // namespace cloudhop
