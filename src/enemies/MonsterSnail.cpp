/*
 * Adds a shell stage to EnemyAI, steered by currentHitLeft. A hit that leaves exactly 1 hides the
 * snail and starts BackToAlive(), which refills the count only at its end, so a hit during the
 * wait still finds the last one. Die() cancels that routine.
 */
#include "enemies/MonsterSnail.h"

#include "audio/SoundManager.h"
#include "engine/anim/Animator.h"
#include "engine/assets/SpawnCopy.h"
#include "engine/core/World.h"
#include "movement/Controller2D.h"

namespace cloudhop {

void MonsterSnail::describe(Describe<MonsterSnail>& d) {
    d.base<EnemyAI>()
        .field("anim", &MonsterSnail::anim)
        .required()
        .field("timeBackToAlive", &MonsterSnail::timeBackToAlive);
}

void MonsterSnail::start() {
    // A snail always counts hits, whatever the level says.
    healthType = HealthType::HitToKill;
    EnemyAI::start();
}

void MonsterSnail::OnHit() {
    EnemyAI::OnHit();
    // With a maxHitToKill of 3, the second hit hides the snail and the third kills it.
    if (currentHitLeft == 1) {
        if (Animator* a = anim.get()) { a->setBool("hit", true); }
        setIsPlaying(false);
        SoundManager::PlaySfx(hurtSound, hurtSoundVolume);
        spawnCopy(world(), HurtEffect, transform().position(), transform().rotation());
        startRoutine(BackToAlive(timeBackToAlive));
    } else if (isDead()) {
        Die();
    }
}

Routine MonsterSnail::BackToAlive(float seconds) {
    // The knock-back beside this sets isPlaying again after a moment; the shell holds the snail still.
    setIsSocking(true);
    // The shaking second is part of the total: 3 gives 2 seconds still and 1 shaking.
    co_await wait(seconds - 1);
    if (Animator* a = anim.get()) { a->setTrigger("shake"); }
    co_await wait(1);
    if (Animator* a = anim.get()) { a->setBool("hit", false); }
    setIsSocking(false);
    currentHitLeft = maxHitToKill;
}

void MonsterSnail::Die() {
    // A pending BackToAlive() would otherwise refill the hits of a dead snail.
    stopAllRoutines();
    EnemyAI::Die();
    SetForce(0, 5);
    if (Controller2D* c = controller.get()) { c->HandlePhysic = false; }
}

void MonsterSnail::OnRespawnReset() {
    if (Animator* a = anim.get()) { a->setBool("hit", false); }
    if (Controller2D* c = controller.get()) { c->HandlePhysic = true; }
}

CLOUDHOP_COMPONENT(MonsterSnail)

}  // namespace cloudhop
