/*
 * Measures game time since the last spawn and, while the game state is Playing, spawns a copy of
 * Projectile once fireRate has passed. The copy is given its destination and speed through
 * Initalize straight after spawning, before its own update needs them.
 */
#include "combat/PathedProjectileSpawner.h"

#include "audio/SoundManager.h"
#include "combat/PathedProjectile.h"
#include "combat/TemplateCheck.h"
#include "engine/assets/SpawnCopy.h"
#include "engine/core/World.h"
#include "flow/GameManager.h"

namespace cloudhop {

void PathedProjectileSpawner::describe(Describe<PathedProjectileSpawner>& d) {
    using S = PathedProjectileSpawner;
    d.field("Destination", &S::Destination)
        .required()
        .property("Projectile", &S::projectileTemplate, &S::setProjectileTemplate)
        .required()
        .field("SpawnEffect", &S::SpawnEffect)
        .field("spawnSound", &S::spawnSound)
        .field("spawnSoundVolume", &S::spawnSoundVolume)
        .field("speed", &S::speed)
        .field("fireRate", &S::fireRate)
        .state("lastSpawnTime", &S::lastSpawnTime);
}

void PathedProjectileSpawner::setProjectileTemplate(const Template* t) {
    // Checked before the assignment, so a refused template never replaces the current one.
    requireTemplateCarries(t, "PathedProjectile", world().services().assets);
    Projectile = t;
}

// Makes the first shot wait a full fireRate instead of leaving at once.
void PathedProjectileSpawner::start() { lastSpawnTime = static_cast<float>(world().time().time); }

void PathedProjectileSpawner::update() {
    const GameManager* gm = GameManager::Instance;
    if (!gm || gm->State != GameState::Playing) { return; }
    const float now = static_cast<float>(world().time().time);
    // With a fireRate of 2 and a last spawn at 10.0, an update at 12.03 fires and the next shot is
    // due at 14.03, so gaps can run long but not short.
    if (now < lastSpawnTime + fireRate) { return; }
    // Restarting the count at now, not at the missed spawn time, so a pause never ends in a burst.
    lastSpawnTime = now;
    const Vec3 here = transform().position();
    if (SceneObject* shot = spawnCopy(world(), Projectile, here, 0)) {
        SceneObject* dest = Destination.get();
        // If the destination is gone, the null makes the projectile count as arrived and end on
        // its first update.
        if (auto* p = shot->get<PathedProjectile>()) { p->Initalize(dest ? &dest->transform() : nullptr, speed); }
    }
    spawnCopy(world(), SpawnEffect, here, 0);
    SoundManager::PlaySfx(spawnSound, spawnSoundVolume);
}

CLOUDHOP_COMPONENT(PathedProjectileSpawner)

}  // namespace cloudhop
