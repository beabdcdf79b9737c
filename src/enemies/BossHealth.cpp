/*
 * Keeps the health arithmetic and the end of a boss fight in static functions that hold no state:
 * health and the dead flag belong to the caller and are passed in by reference. A true result from
 * TakeHit marks the one moment to start the death.
 */
#include "enemies/BossHealth.h"

#include "audio/SoundManager.h"
#include "enemies/HealthBarEnemy.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"

namespace cloudhop {

void BossHealth::FillBar(HealthBarEnemy* bar, float health) {
    if (!bar) { return; }
    bar->maxHealth = health;
    bar->currentHealth = health;
}

// With health 20 and damagePerHit 10, the first hit leaves 10 and returns false, the second leaves
// 0 and returns true, and a third returns false untouched. A death therefore starts once.
bool BossHealth::TakeHit(float& health, float damagePerHit, bool& isDead, HealthBarEnemy* bar) {
    if (isDead) { return false; }
    health -= damagePerHit;
    isDead = health <= 0;
    if (bar) { bar->currentHealth = health; }
    return isDead;
}

void BossHealth::Fall(SceneObject& boss, const AudioClip* deadSound, HealthBarEnemy* bar) {
    SoundManager::PlaySfx(deadSound);
    if (bar) { bar->gameObject().setActive(false); }
    // Components of other kinds stay enabled.
    for (const auto& c : boss.components()) {
        if (dynamic_cast<BoxCollider*>(c.get()) || dynamic_cast<CircleCollider*>(c.get())) { c->setEnabled(false); }
    }
}

void BossHealth::WinLevel() {
    GameManager* gm = GameManager::Instance;
    if (!gm) { return; }
    // A boss ends its world: without the mark its win would open a level after the arena, in a world
    // with no such level, instead of the next world.
    if (LevelManager::Instance && !LevelManager::Instance->isLastLevelOfWorld) {
        World& w = gm->world();
        const std::string level = w.services().scenes ? w.scenes().activeSceneName() : std::string("?");
        logLine("Level '" + level + "': a boss was beaten but the map property isLastLevelOfWorld is off, so the " +
                "win opens no new world; set it on a boss arena");
    }
    // Reached with or without the log line above, which is only a notice.
    gm->GameFinish();
}

}  // namespace cloudhop
