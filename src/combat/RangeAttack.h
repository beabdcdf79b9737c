#pragma once
// The gun: an accepted shot spends one of the player's bullets at once, waits fireDelay and spawns
// a projectile that flies toward the side the attacker faces.
#include "engine/core/Component.h"
#include "movement/IAttack.h"

namespace cloudhop {

class Template;

class RangeAttack : public Component, public IAttack {
public:
    Ref<SceneObject> FirePoint;
    /// What is fired (required); content naming a template without a projectile component is refused.
    const Template* Projectile = nullptr;
    float fireDelay = 0;
    float fireRate = 0;
    bool inverseDirection = false;
    /// Game time before which Fire is refused (a shot exactly at it is refused too).
    float nextFireTime = 0;

    /// True when the shot was accepted (a bullet is spent); the projectile follows fireDelay later.
    bool Fire();
    bool Attack() override { return Fire(); }

    const Template* projectileTemplate() const { return Projectile; }
    void setProjectileTemplate(const Template* t);

    static void describe(Describe<RangeAttack>& d);

private:
    Routine DelayAttack();
};

}  // namespace cloudhop
