#include "enemies/BossHealth.h"

#include "audio/SoundManager.h"
#include "enemies/HealthBarEnemy.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "flow/GameManager.h"

namespace cloudhop {

void BossHealth::FillBar(HealthBarEnemy* bar, float health) {
    if (!bar) { return; }
    bar->maxHealth = health;
    bar->currentHealth = health;
}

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
    for (const auto& c : boss.components()) {
        if (dynamic_cast<BoxCollider*>(c.get()) || dynamic_cast<CircleCollider*>(c.get())) { c->setEnabled(false); }
    }
}

void BossHealth::WinLevel() {
    if (GameManager* gm = GameManager::Instance) { gm->GameFinish(); }
}

}  // namespace cloudhop
