#pragma once
// The punch: an accepted attack waits a short wind-up, then hurts the damage receivers (all, or only
// the first) inside a circle around the melee point.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "movement/IAttack.h"

namespace cloudhop {

class Collider;
class ICanTakeDamage;

class MeleeAttack : public Component, public IAttack {
public:
    LayerMask CollisionMask;
    bool multiDamage = false;
    float damageToGive = 0;
    Vec2 pushObject;
    Ref<SceneObject> MeleePoint;
    float areaSize = 0;
    float attackRate = 0.2f;
    float attackAfterTime = 0.15f;
    /// Game time before which Attack is refused (an attack exactly at it is refused too).
    float nextAttackTime = 0;

    /// True when the attack was accepted; the hit test follows attackAfterTime later.
    bool Attack() override;

    static void describe(Describe<MeleeAttack>& d);

private:
    Routine CheckAttack();

    std::vector<Collider*> hits_;  // reused by every hit test
    std::vector<ICanTakeDamage*> hurt_;
};

}  // namespace cloudhop
