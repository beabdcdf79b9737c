#include "ui/HealthBar.h"

#include "engine/core/World.h"
#include "movement/Player.h"

namespace cloudhop {

void HealthBar::describe(Describe<HealthBar>& d) {
    d.field("forceGroundSprite", &HealthBar::forceGroundSprite).required().state("player", &HealthBar::player);
}

void HealthBar::start() { player = world().findObjectOfType<Player>(); }

void HealthBar::update() {
    Player* p = player.get();
    SceneObject* fill = forceGroundSprite.get();
    if (!p || !fill) { return; }
    // A character without health shows an empty bar rather than a division by zero.
    const float fraction = p->maxHealth > 0 ? static_cast<float>(p->Health()) / static_cast<float>(p->maxHealth) : 0.f;
    fill->transform().setLocalScale({fraction, 1, 1});
}

CLOUDHOP_COMPONENT(HealthBar)

}  // namespace cloudhop
