#include "combat/RangeAttack.h"

#include "combat/Projectile.h"
#include "combat/TemplateCheck.h"
#include "engine/assets/SpawnCopy.h"
#include "engine/core/World.h"
#include "flow/GameManager.h"

namespace cloudhop {

void RangeAttack::describe(Describe<RangeAttack>& d) {
    using R = RangeAttack;
    d.field("FirePoint", &R::FirePoint)
        .property("Projectile", &R::projectileTemplate, &R::setProjectileTemplate)
        .required()  // a gun without shots would spend bullets for nothing
        .field("fireDelay", &R::fireDelay)
        .field("fireRate", &R::fireRate)
        .field("inverseDirection", &R::inverseDirection)
        .state("nextFireTime", &R::nextFireTime);
}

void RangeAttack::setProjectileTemplate(const Template* t) {
    requireTemplateCarries(t, "Projectile", world().services().assets);
    Projectile = t;
}

bool RangeAttack::Fire() {
    GameManager* gm = GameManager::Instance;
    if (!gm || gm->Bullet < 1) { return false; }
    // Compared in float, as stored, so a shot at exactly nextFireTime is refused.
    const float now = static_cast<float>(world().time().time);
    if (!(now > nextFireTime)) { return false; }
    nextFireTime = now + fireRate;
    gm->Bullet -= 1;
    startRoutine(DelayAttack());
    return true;
}

Routine RangeAttack::DelayAttack() {
    co_await wait(fireDelay);
    // Facing right only at a positive scale: a flattened attacker (scale 0) shoots left.
    Vec2 direction = transform().localScale().x > 0 ? Vec2{1, 0} : Vec2{-1, 0};
    if (inverseDirection) { direction.x = -direction.x; }
    const SceneObject* point = FirePoint.get();
    const Vec3 at = point ? point->transform().position() : transform().position();
    SceneObject* shot = spawnCopy(world(), Projectile, at, 0);
    if (!shot) { co_return; }
    if (auto* p = shot->get<cloudhop::Projectile>()) { p->Initialize(&gameObject(), direction, Vec2{0, 0}); }
}

CLOUDHOP_COMPONENT(RangeAttack)

}  // namespace cloudhop
