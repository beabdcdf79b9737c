/*
 * Moves a shot each frame until its lifetime runs out, it touches something or it is shot down;
 * all three ends go through DestroyProjectile, which leaves the effect and removes the object. The
 * pending-destroy checks keep a shot that has already ended from moving, scoring or leaving its
 * effect a second time.
 */
#include "combat/SimpleProjectile.h"

#include <string>

#include "audio/SoundManager.h"
#include "engine/assets/SpawnCopy.h"
#include "engine/core/World.h"
#include "flow/GameManager.h"

namespace cloudhop {

void SimpleProjectile::describe(Describe<SimpleProjectile>& d) {
    using P = SimpleProjectile;
    d.base<Projectile>()
        .field("Damage", &P::Damage)
        .field("DestroyEffect", &P::DestroyEffect)
        .field("pointToGivePlayer", &P::pointToGivePlayer)
        .field("timeToLive", &P::timeToLive)
        .field("soundHitEnemy", &P::soundHitEnemy)
        .field("soundHitEnemyVolume", &P::soundHitEnemyVolume)
        .field("soundHitNothing", &P::soundHitNothing)
        .field("soundHitNothingVolume", &P::soundHitNothingVolume);
}

void SimpleProjectile::update() {
    if (gameObject().isPendingDestroy()) { return; }
    const float dt = world().time().deltaTime;
    timeToLive -= dt;
    // A timeToLive left at 0 ends the shot on its first update, without a sound.
    if (timeToLive <= 0) {
        DestroyProjectile();
        return;
    }
    // Only the launch velocity's x carries a shot along; its y is not used.
    const Vec2 step = (Direction() + Vec2{InitialVelocity().x, 0}) * Speed * dt;
    // With Direction (1, 0), launch x 2, Speed 5 and a frame of 0.02 s the step is 3 * 5 * 0.02 =
    // 0.3 along x.
    transform().translate(Vec3(step));
}

void SimpleProjectile::HandleDamageableContact(Collider& /*other*/, ICanTakeDamage& receiver) {
    // The shot itself is the instigator, so when the receiver is another SimpleProjectile its
    // TakeDamage can ask whether this shot is the player's.
    receiver.TakeDamage(static_cast<float>(Damage), Vec2{0, 0}, &gameObject());
    SoundManager::PlaySfx(soundHitEnemy, soundHitEnemyVolume);
    DestroyProjectile();
}

void SimpleProjectile::HandleOtherContact(Collider& /*other*/) {
    SoundManager::PlaySfx(soundHitNothing, soundHitNothingVolume);
    DestroyProjectile();
}

void SimpleProjectile::TakeDamage(float /*damage*/, Vec2 /*force*/, SceneObject* instigator) {
    if (gameObject().isPendingDestroy()) { return; }
    // Any hit destroys the shot, but only one from the player's projectile scores; 0 points also
    // suppresses the floating text.
    if (pointToGivePlayer != 0 && IsPlayersProjectile(instigator) && GameManager::Instance) {
        GameManager::Instance->AddPoint(pointToGivePlayer);
        GameManager::Instance->ShowFloatingText("+" + std::to_string(pointToGivePlayer), transform().position().xy(),
                                                Color::bytes(255, 235, 4));
    }
    SoundManager::PlaySfx(soundHitNothing, soundHitNothingVolume);
    DestroyProjectile();
}

void SimpleProjectile::DestroyProjectile() {
    if (gameObject().isPendingDestroy()) { return; }
    spawnCopy(world(), DestroyEffect, transform().position(), 0);
    world().destroy(gameObject());
}

CLOUDHOP_COMPONENT(SimpleProjectile)

}  // namespace cloudhop
