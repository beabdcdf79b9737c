/*
 * Mirrors the fireball vertically by comparing its height with that of the previous frame, kept in
 * lastY.
 */
#include "enemies/FireBallAI.h"

#include "combat/Projectile.h"
#include "engine/core/SceneObject.h"

namespace cloudhop {

void FireBallAI::describe(Describe<FireBallAI>& d) {
    d.field("isKillByProjectile", &FireBallAI::isKillByProjectile).state("lastY", &FireBallAI::lastY);
}

void FireBallAI::start() { lastY = transform().position().y; }

void FireBallAI::update() {
    // Rising from 2 to 3 gives scale 1; staying at 3 on the next frame gives -1.
    const float y = transform().position().y;
    // Standing still counts as falling: a resting fireball points down.
    transform().setLocalScale({1, y > lastY ? 1.f : -1.f, 1});
    lastY = y;
}

void FireBallAI::TakeDamage(float, Vec2, SceneObject* instigator) {
    if (isKillByProjectile && instigator && instigator->get<Projectile>()) { gameObject().setActive(false); }
}

void FireBallAI::OnPlayerRespawnInThisCheckPoint(CheckPoint&, Player&) {
    // Makes the next comparison start from the present height, not from the one before it was put
    // out.
    lastY = transform().position().y;
    gameObject().setActive(true);
}

CLOUDHOP_COMPONENT(FireBallAI)

}  // namespace cloudhop
