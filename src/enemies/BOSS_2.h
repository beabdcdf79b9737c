#pragma once
// The second world's boss: it stands and, once something starts its attack loop (the level's named
// message StartAttacking), plays its attack on a random rhythm while the game is played; the attack
// animation throws a Stone at attackPoint through its ThrowStone event. Every hit costs
// damagePerHit, and its death wins the level.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "movement/ICanTakeDamage.h"

namespace cloudhop {

class Animator;
class AudioClip;
class HealthBarEnemy;
class Rigidbody;
class Template;

class BOSS_2 : public Component, public ICanTakeDamage {
public:
    float health = 100;
    float damagePerHit = 10;
    const AudioClip* deadSound = nullptr;
    Ref<HealthBarEnemy> HealthBar;
    const Template* Stone = nullptr;
    Ref<SceneObject> attackPoint;
    float MinAttackTime = 2;
    float MaxAttackTime = 4;

    bool isDead = false;

    void StartAttacking();
    void ThrowStone();

    static void describe(Describe<BOSS_2>& d);
    void start() override;
    void TakeDamage(float damage, Vec2 force, SceneObject* instigator) override;

private:
    Routine AttackLoop(float seconds);

    Ref<Animator> animator_;
    Ref<Rigidbody> rigidBody_;
};

}  // namespace cloudhop
