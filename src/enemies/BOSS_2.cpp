/*
 * Runs a boss that never moves itself: StartAttacking begins a routine that sets the Attack
 * trigger and waits, over and over, while ThrowStone does the actual spawning when it is called by
 * name. The routine and the throw share no state, so the animation decides when a stone appears.
 * Damage goes through the BossHealth helpers, and the rest of the death sequence runs only when
 * TakeHit returns true.
 */
#include "enemies/BOSS_2.h"

#include "enemies/BossHealth.h"
#include "enemies/HealthBarEnemy.h"
#include "engine/anim/Animator.h"
#include "engine/assets/SpawnCopy.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "flow/GameManager.h"

namespace cloudhop {

void BOSS_2::describe(Describe<BOSS_2>& d) {
    using B = BOSS_2;
    d.field("health", &B::health)
        .field("damagePerHit", &B::damagePerHit)
        .field("deadSound", &B::deadSound)
        .field("HealthBar", &B::HealthBar)
        .field("Stone", &B::Stone)
        .field("attackPoint", &B::attackPoint)
        .required()
        .field("MinAttackTime", &B::MinAttackTime)
        .field("MaxAttackTime", &B::MaxAttackTime)
        .state("animator", &B::animator_)
        .state("rigidBody", &B::rigidBody_)
        .state("isDead", &B::isDead)
        .requiresComponent("Animator", "animator")
        .op("StartAttacking", &B::StartAttacking)
        .op("ThrowStone", &B::ThrowStone);
}

void BOSS_2::start() {
    rigidBody_ = get<Rigidbody>();
    animator_ = get<Animator>();
    BossHealth::FillBar(HealthBar.get(), health);
}

// Each call starts a separate loop, so two calls give two overlapping rhythms.
void BOSS_2::StartAttacking() { startRoutine(AttackLoop(Random::range(MinAttackTime, MaxAttackTime))); }

Routine BOSS_2::AttackLoop(float seconds) {
    // The trigger comes before the wait, so the first attack is not delayed. The caller's value
    // serves as the first gap and each later one is drawn anew, between 2 and 4 seconds with the
    // defaults.
    for (float t = seconds;; t = Random::range(MinAttackTime, MaxAttackTime)) {
        if (Animator* anim = animator_.get()) { anim->setTrigger("Attack"); }
        co_await wait(t);
        // Once the game leaves play (won, lost, not begun) the loop is over for good.
        const GameManager* gm = GameManager::Instance;
        // The state is checked only after a wait, so a loop begun outside play still triggers one
        // attack.
        if (!gm || gm->State != GameState::Playing) { co_return; }
    }
}

void BOSS_2::ThrowStone() {
    if (const SceneObject* at = attackPoint.get()) { spawnCopy(world(), Stone, at->transform().position(), 0); }
}

void BOSS_2::TakeDamage(float, Vec2, SceneObject*) {
    if (!BossHealth::TakeHit(health, damagePerHit, isDead, HealthBar.get())) { return; }
    if (Animator* anim = animator_.get()) { anim->setTrigger("Dead"); }
    BossHealth::Fall(gameObject(), deadSound, HealthBar.get());
    if (Rigidbody* body = rigidBody_.get()) { body->setKinematic(true); }
    BossHealth::WinLevel();
}

CLOUDHOP_COMPONENT(BOSS_2)

}  // namespace cloudhop
