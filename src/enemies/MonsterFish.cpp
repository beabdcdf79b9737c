#include "enemies/MonsterFish.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundManager.h"
#include "engine/assets/SpawnCopy.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "flow/GameManager.h"

namespace cloudhop {

namespace {
// Off after a death, so nothing can hit (or kill) the fish twice.
void setAmbushCollidersEnabled(SceneObject& o, bool on) {
    for (const auto& c : o.components()) {
        if (dynamic_cast<BoxCollider*>(c.get()) || dynamic_cast<CircleCollider*>(c.get())) { c->setEnabled(on); }
    }
}
}  // namespace

void MonsterFish::describe(Describe<MonsterFish>& d) {
    using M = MonsterFish;
    d.field("Attackdirection", &M::Attackdirection)
        .field("AttackForce", &M::AttackForce)
        .field("delayAttack", &M::delayAttack)
        .field("soundAttack", &M::soundAttack)
        .field("soundDead", &M::soundDead)
        .field("deadFx", &M::deadFx)
        .field("scoreRewarded", &M::scoreRewarded)
        .state("startPosition", &M::startPosition)
        .state("attackAngle", &M::attackAngle)
        .state("rigidBody", &M::rigidBody)
        .op("Attack", &M::Attack)
        .op("Dead", &M::Dead);
}

void MonsterFish::start() {
    rigidBody = get<Rigidbody>();
    if (!rigidBody) { logLine("MonsterFish on '" + gameObject().path() + "' has no Rigidbody: it never leaps"); }
    startPosition = transform().position();
    // The unsigned angle to (-1, 0), taken negative: the fish's own -x axis then points up along
    // the direction (a downward direction gives its mirror image, still a leap upward).
    const float len = Attackdirection.length();
    const float cosine = len > 0 ? std::clamp(-Attackdirection.x / len, -1.f, 1.f) : 1.f;
    attackAngle = -std::acos(cosine) / kDeg2Rad;
}

void MonsterFish::Attack() {
    transform().setRotation(transform().rotation() + attackAngle);
    startRoutine(LeapAfter(delayAttack));
}

Routine MonsterFish::LeapAfter(float seconds) {
    co_await wait(seconds);
    SoundManager::PlaySfx(soundAttack);
    if (Rigidbody* body = rigidBody.get()) {
        body->setKinematic(false);
        body->addRelativeForce({-AttackForce, 0});
    }
}

void MonsterFish::Dead() {
    SoundManager::PlaySfx(soundDead);
    if (GameManager* gm = GameManager::Instance) { gm->AddPoint(scoreRewarded); }
    spawnCopy(world(), deadFx, transform().position(), 0);
    if (Rigidbody* body = rigidBody.get()) { body->setVelocity({0, 0}); }
    setAmbushCollidersEnabled(gameObject(), false);
}

void MonsterFish::TakeDamage(float, Vec2, SceneObject*) { Dead(); }

void MonsterFish::OnPlayerRespawnInThisCheckPoint(CheckPoint&, Player&) {
    // Back to waiting, at rest: a fish that had leapt would otherwise go on falling from its start,
    // and a leap still pending would fire after the reset.
    stopAllRoutines();
    if (Rigidbody* body = rigidBody.get()) {
        body->setKinematic(true);
        body->setVelocity({0, 0});
        body->setAngularVelocity(0);
    }
    transform().setPosition(startPosition);
    transform().setRotation(0);
    gameObject().setActive(true);
    setAmbushCollidersEnabled(gameObject(), true);
}

CLOUDHOP_COMPONENT(MonsterFish)

}  // namespace cloudhop
