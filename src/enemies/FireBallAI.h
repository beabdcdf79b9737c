#pragma once
// A fireball that leaps out of lava (the leap is its animation's): it points up while rising and
// down otherwise, and only a shot puts it out.
#include "engine/core/Component.h"
#include "flow/IPlayerRespawnListener.h"
#include "movement/ICanTakeDamage.h"

namespace cloudhop {

class FireBallAI : public Component, public ICanTakeDamage, public IPlayerRespawnListener {
public:
    bool isKillByProjectile = true;
    float lastY = 0;

    static void describe(Describe<FireBallAI>& d);
    void start() override;
    void update() override;
    void TakeDamage(float damage, Vec2 force, SceneObject* instigator) override;
    void OnPlayerRespawnInThisCheckPoint(CheckPoint& checkpoint, Player& player) override;
};

}  // namespace cloudhop
