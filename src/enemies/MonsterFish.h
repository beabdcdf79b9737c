#pragma once
// An ambush fish: it waits still (a kinematic body) until set off, turns toward its attack
// direction and leaps out under physics. Any hit kills it. A respawn puts it back waiting at rest,
// turned straight, but its detector is gone: each fish leaps once per level.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "flow/IPlayerRespawnListener.h"
#include "movement/ICanTakeDamage.h"

namespace cloudhop {

class AudioClip;
class Rigidbody;
class Template;

class MonsterFish : public Component, public ICanTakeDamage, public IPlayerRespawnListener {
public:
    Vec2 Attackdirection;
    float AttackForce = 750;
    float delayAttack = 0.35f;
    const AudioClip* soundAttack = nullptr;
    const AudioClip* soundDead = nullptr;
    const Template* deadFx = nullptr;
    int scoreRewarded = 200;

    Vec3 startPosition;
    float attackAngle = 0;
    Ref<Rigidbody> rigidBody;

    void Attack();
    void Dead();

    static void describe(Describe<MonsterFish>& d);
    void start() override;
    void TakeDamage(float damage, Vec2 force, SceneObject* instigator) override;
    void OnPlayerRespawnInThisCheckPoint(CheckPoint& checkpoint, Player& player) override;

private:
    Routine LeapAfter(float seconds);
};

}  // namespace cloudhop
