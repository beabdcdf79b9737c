/*
 * Adds animator triggers and a falling death to EnemyAI. OnHit() calls Die() itself as soon as
 * isDead() holds; Die() switches HandlePhysic off on the controller, and OnRespawnReset() must
 * switch it on again for the next life.
 */
#include "enemies/MonsterSimpleAI.h"

#include "engine/anim/Animator.h"
#include "movement/Controller2D.h"

namespace cloudhop {

void MonsterSimpleAI::describe(Describe<MonsterSimpleAI>& d) {
    using M = MonsterSimpleAI;
    d.base<EnemyAI>()
        .field("animator", &M::animator)
        .field("hitEventName", &M::hitEventName)
        .field("deadEventName", &M::deadEventName);
}

void MonsterSimpleAI::OnHit() {
    EnemyAI::OnHit();
    // The death does not wait for the push; its trigger is set before the hit's.
    if (isDead()) { Die(); }
    if (Animator* a = animator.get(); a && hitEventName != kNoTrigger) { a->setTrigger(hitEventName); }
}

void MonsterSimpleAI::Die() {
    EnemyAI::Die();
    if (Animator* a = animator.get(); a && deadEventName != kNoTrigger) { a->setTrigger(deadEventName); }
    // Set after the base Die(), so this upward force replaces whatever force was left there.
    SetForce(0, 5);
    if (Controller2D* c = controller.get()) { c->HandlePhysic = false; }
}

void MonsterSimpleAI::OnRespawnReset() {
    if (Controller2D* c = controller.get()) { c->HandlePhysic = true; }
}

CLOUDHOP_COMPONENT(MonsterSimpleAI)

}  // namespace cloudhop
