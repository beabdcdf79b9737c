#include "enemies/HealthBarEnemy.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace cloudhop {

void HealthBarEnemy::describe(Describe<HealthBarEnemy>& d) {
    d.field("forceGroundSprite", &HealthBarEnemy::forceGroundSprite)
        .required()
        .field("maxHealth", &HealthBarEnemy::maxHealth)
        .field("currentHealth", &HealthBarEnemy::currentHealth);
}

void HealthBarEnemy::update() {
    SceneObject* bar = forceGroundSprite.get();
    if (!bar) { return; }
    // Out of zero there is no share to show: the bar keeps its last length and says why once.
    if (maxHealth == 0) {
        if (!toldZero_) { logLine("HealthBarEnemy on '" + gameObject().path() + "' has a maxHealth of 0"); }
        toldZero_ = true;
        return;
    }
    bar->transform().setLocalScale({currentHealth / maxHealth, 1, 1});
}

CLOUDHOP_COMPONENT(HealthBarEnemy)

}  // namespace cloudhop
