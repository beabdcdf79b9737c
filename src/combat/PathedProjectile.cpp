/*
 * Steps toward the destination on every update and ends in one of two ways, by arriving or by
 * taking damage while canBeKill is set. Both spawn DestroyEffect and destroy the object, but only
 * damage plays the sound and can pay points. Initalize has to be called before the first update,
 * which otherwise finds no destination and counts as arrival.
 */
#include "combat/PathedProjectile.h"

#include <string>

#include "audio/SoundManager.h"
#include "combat/Projectile.h"
#include "engine/assets/SpawnCopy.h"
#include "engine/core/World.h"
#include "flow/GameManager.h"

namespace cloudhop {

void PathedProjectile::describe(Describe<PathedProjectile>& d) {
    using P = PathedProjectile;
    d.stateProperty("destination", &P::destinationRef)
        .stateProperty("travelSpeed", &P::travelSpeed)
        .field("canBeKill", &P::canBeKill)
        .field("DestroyEffect", &P::DestroyEffect)
        .field("pointToGivePlayer", &P::pointToGivePlayer)
        .field("soundDestroy", &P::soundDestroy)
        .field("soundDestroyVolume", &P::soundDestroyVolume);
}

void PathedProjectile::Initalize(Transform* destination, float speed) {
    // Holds a reference to the object, not the Transform pointer, so update can ask each time
    // whether the destination still exists.
    destination_ = destination ? &destination->gameObject() : nullptr;
    travelSpeed_ = speed;
}

void PathedProjectile::update() {
    if (gameObject().isPendingDestroy()) { return; }
    const SceneObject* dest = destination_.get();
    const Vec2 here = transform().position().xy();
    // Nowhere to go (a spawner without a destination, or it was removed): it has arrived, rather
    // than piling up where it was spawned.
    const Vec2 target = dest ? dest->transform().position().xy() : here;
    const Vec2 toTarget = target - here;
    const float maxStep = travelSpeed_ * world().time().deltaTime;
    const float distance = toTarget.length();
    // Lands on the target when one step reaches it, so it never overshoots. From (0, 0) to (3, 4)
    // with a step of 1 the next point is (0.6, 0.8). The zero test matters for a negative step,
    // where the division would otherwise be by zero.
    const Vec2 next = (distance <= maxStep || distance == 0) ? target : here + toTarget * (maxStep / distance);
    Vec3 p = transform().position();
    transform().setPosition({next.x, next.y, p.z});
    // The bound is a squared length, so anything within 0.1 units of the target after the step has
    // arrived.
    if ((target - next).sqrLength() > 0.01f) { return; }
    spawnCopy(world(), DestroyEffect, transform().position(), 0);
    world().destroy(gameObject());
}

void PathedProjectile::TakeDamage(float /*damage*/, Vec2 /*force*/, SceneObject* instigator) {
    // The amount of damage is ignored: one accepted hit is enough. The pending check stops a
    // second hit in the same frame from paying twice.
    if (!canBeKill || gameObject().isPendingDestroy()) { return; }
    spawnCopy(world(), DestroyEffect, transform().position(), 0);
    world().destroy(gameObject());
    SoundManager::PlaySfx(soundDestroy, soundDestroyVolume);
    // A punch from MeleeAttack passes the attacker itself as instigator, not a shot, so it
    // destroys without paying.
    if (Projectile::IsPlayersProjectile(instigator) && pointToGivePlayer != 0 && GameManager::Instance) {
        GameManager::Instance->AddPoint(pointToGivePlayer);
        GameManager::Instance->ShowFloatingText("+" + std::to_string(pointToGivePlayer), transform().position().xy(),
                                                Color::bytes(255, 235, 4));
    }
}

CLOUDHOP_COMPONENT(PathedProjectile)

}  // namespace cloudhop
