#include "combat/MeleeAttack.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "movement/ICanTakeDamage.h"

namespace cloudhop {

void MeleeAttack::describe(Describe<MeleeAttack>& d) {
    using M = MeleeAttack;
    d.field("CollisionMask", &M::CollisionMask)
        .field("multiDamage", &M::multiDamage)
        .field("damageToGive", &M::damageToGive)
        .field("pushObject", &M::pushObject)
        .field("MeleePoint", &M::MeleePoint)
        .field("areaSize", &M::areaSize)
        .field("attackRate", &M::attackRate)
        .field("attackAfterTime", &M::attackAfterTime)
        .state("nextAttackTime", &M::nextAttackTime);
}

bool MeleeAttack::Attack() {
    // Game time is compared in float, as it is stored, so an attack at exactly nextAttackTime is
    // refused whatever the double clock's last bits say.
    const float now = static_cast<float>(world().time().time);
    if (!(now > nextAttackTime)) { return false; }
    nextAttackTime = now + attackRate;
    startRoutine(CheckAttack());
    return true;
}

Routine MeleeAttack::CheckAttack() {
    co_await wait(attackAfterTime);
    Physics* physics = world().services().physics;
    if (!physics) { co_return; }
    const SceneObject* point = MeleePoint.get();
    const Vec3 centre = point ? point->transform().position() : transform().position();
    physics->overlapCircleAll(centre.xy(), areaSize, CollisionMask, hits_);
    // Receivers may destroy or move things; the list was copied out of the physics world already.
    // A receiver with several colliders in the circle is hurt once per punch.
    hurt_.clear();
    for (Collider* hit : hits_) {
        auto* receiver = hit->gameObject().getInterface<ICanTakeDamage>();
        if (!receiver || std::find(hurt_.begin(), hurt_.end(), receiver) != hurt_.end()) { continue; }
        hurt_.push_back(receiver);
        receiver->TakeDamage(damageToGive, pushObject, &gameObject());
        if (!multiDamage) { break; }
    }
}

CLOUDHOP_COMPONENT(MeleeAttack)

}  // namespace cloudhop
