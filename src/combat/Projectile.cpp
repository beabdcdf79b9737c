/*
 * Keeps the launch data of a shot and hands each trigger contact to one handler, testing layer,
 * owner and damage receiver in that order. The spawner calls Initialize after making the copy, as
 * RangeAttack does. The handlers here are empty, so the effect of a contact is up to the subclass.
 */
#include "combat/Projectile.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "movement/ICanTakeDamage.h"
#include "movement/Player.h"

namespace cloudhop {

void Projectile::describe(Describe<Projectile>& d) {
    using P = Projectile;
    d.field("Speed", &P::Speed)
        .field("LayerCollision", &P::LayerCollision)
        .stateProperty("Owner", &P::ownerRef)
        .stateProperty("Direction", &P::Direction)
        .stateProperty("InitialVelocity", &P::InitialVelocity);
}

void Projectile::Initialize(SceneObject* owner, Vec2 direction, Vec2 initialVelocity) {
    // Only the angle of the direction counts, not its length: (0, 1) turns the shot to 90 degrees,
    // (-1, 0) to 180.
    transform().setRotation(std::atan2(direction.y, direction.x) * kRad2Deg);
    owner_ = owner;
    direction_ = direction;
    initialVelocity_ = initialVelocity;
    // Runs last so that an override can already read owner, direction and velocity.
    OnInitialized();
}

void Projectile::onTriggerEnter(Collider& other) {
    // A projectile that has already ended this frame reacts to nothing more: one end, one effect.
    if (gameObject().isPendingDestroy()) { return; }
    SceneObject& obj = other.gameObject();
    // Comes before the owner test, so an owner on a layer outside the mask is reported as ignored.
    if (!LayerCollision.contains(obj.layer())) {
        HandleIgnoredContact(other);
        return;
    }
    if (&obj == owner_.get()) {
        HandleOwnerContact();
        return;
    }
    auto* receiver = obj.getInterface<ICanTakeDamage>();
    if (!receiver) {
        HandleOtherContact(other);
        return;
    }
    // Projectiles never hurt one another by flying into each other.
    if (obj.get<Projectile>()) {
        HandleOtherContact(other);
    } else {
        // PathedProjectile does not derive from Projectile, so a shot can still hit one here.
        HandleDamageableContact(other, *receiver);
    }
}

bool Projectile::IsPlayersProjectile(const SceneObject* instigator) {
    if (!instigator) { return false; }
    const Projectile* shot = instigator->get<Projectile>();
    // Null once the owner no longer exists, and such a shot earns nothing.
    const SceneObject* owner = shot ? shot->Owner() : nullptr;
    return owner && owner->get<Player>();
}

CLOUDHOP_COMPONENT(Projectile)

}  // namespace cloudhop
