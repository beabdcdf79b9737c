#pragma once
// The HUD's health bar: the fill sprite's width follows the player's health.
#include "engine/core/Component.h"

namespace cloudhop {

class Player;

class HealthBar : public Component {
public:
    Ref<SceneObject> forceGroundSprite;
    Ref<Player> player;

    static void describe(Describe<HealthBar>& d);
    void start() override;
    void update() override;
};

}  // namespace cloudhop
