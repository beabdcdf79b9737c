/*
 * Adds a flying chase to EnemyAI: while isChasing_ is set and the game is playing, lateUpdate
 * moves the bird toward the player in place of the base class's own step. Hits and death run the
 * base behaviour and add animator triggers. Death also ends the chase, which hands movement back
 * to the base, and OnRespawnReset restores the flying setup.
 */
#include "enemies/BirdAI.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "flow/GameManager.h"
#include "movement/Controller2D.h"
#include "movement/Player.h"

namespace cloudhop {

void BirdAI::describe(Describe<BirdAI>& d) {
    d.base<EnemyAI>()
        .field("chasePlayer", &BirdAI::chasePlayer)
        .field("chaseSpeed", &BirdAI::chaseSpeed)
        .field("offsetPlayerY", &BirdAI::offsetPlayerY)
        .field("finishDistance", &BirdAI::finishDistance)
        .field("animator", &BirdAI::animator)
        .field("hitEventName", &BirdAI::hitEventName)
        .field("deadEventName", &BirdAI::deadEventName)
        .stateProperty("isChasing", &BirdAI::isChasing)
        .stateProperty("faceSign", &BirdAI::faceSign);
}

void BirdAI::lateUpdate() {
    if (isChasing_ && isPlaying()) {
        Chase();
    } else {
        EnemyAI::lateUpdate();
    }
}

void BirdAI::Chase() {
    // The chase moves the transform itself: the controller never sees walls on the way.
    GameManager* gm = GameManager::Instance;
    const Player* player = gm ? gm->GetPlayer() : nullptr;
    if (!player) { return; }
    const Vec3 here = transform().position();
    const Vec3 target = player->transform().position();
    // The stop test measures to the player's position, while the flight below aims offsetPlayerY
    // away from it.
    if (Vec3::distance(here, target) <= finishDistance) { return; }

    const Vec3 aim = target + Vec3{0, offsetPlayerY, 0};
    const Vec3 offset = aim - here;
    const float step = chaseSpeed * world().time().deltaTime;
    const float length = offset.length();
    // The last step lands exactly on the aim point, never past it: with 5 to go and a step of 0.1
    // the bird moves 0.02 of the offset. A zero length also takes the first branch, which avoids
    // dividing by it.
    const Vec3 next = length <= step || length == 0 ? aim : here + offset * (step / length);
    transform().setPosition(next);

    faceSign_ = next.x > target.x ? 1.f : -1.f;
    const Vec3 s = transform().localScale();
    // fabs drops the old sign, so the size is kept and only the facing changes; x is positive when
    // the bird is to the right of the player.
    transform().setLocalScale({std::fabs(s.x) * faceSign_, s.y, s.z});
}

void BirdAI::OnHit() {
    EnemyAI::OnHit();
    // Asked after the base has handled the hit, so that this hit is counted.
    if (isDead()) { Die(); }
    SetTrigger(hitEventName);
}

void BirdAI::Die() {
    SetTrigger(deadEventName);
    EnemyAI::Die();
    // These values are set after the base Die, so they stand over whatever it assigns.
    gravity = 35;
    isChasing_ = false;
    SetForce(0, 7);
    if (Controller2D* c = controller.get()) { c->HandlePhysic = false; }
}

void BirdAI::OnRespawnReset() {
    isChasing_ = false;
    // Gravity returns to 0, not to a remembered value, so a respawned bird does not keep the 35
    // set by Die.
    gravity = 0;
    if (Controller2D* c = controller.get()) { c->HandlePhysic = true; }
}

void BirdAI::SetTrigger(const std::string& name) {
    Animator* a = animator.get();
    // The name "n/a" means that no trigger is to be set.
    if (a && name != "n/a") { a->setTrigger(name); }
}

CLOUDHOP_COMPONENT(BirdAI)

}  // namespace cloudhop
