#pragma once
// A boss's health bar: the foreground sprite is scaled along x to the share of health left. The
// owner writes both values.
#include "engine/core/Component.h"

namespace cloudhop {

class HealthBarEnemy : public Component {
public:
    Ref<SceneObject> forceGroundSprite;
    float maxHealth = 1;
    float currentHealth = 1;

    static void describe(Describe<HealthBarEnemy>& d);
    void update() override;

private:
    bool toldZero_ = false;
};

}  // namespace cloudhop
