#pragma once
// The third world's boss: it flies between its back-up points and, once its fight starts, dives at
// the player after a random wait, retreating at double speed to a back-up point after every dive
// and every hit; each arrival starts the next wait, so waits can overlap. Touching it is the
// stomp-or-bump rule; every hit costs damagePerHit, and its death (it jumps and falls) wins the level.
#include <vector>

#include "enemies/BossTouch.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "movement/ICanTakeDamage.h"

namespace cloudhop {

class Animator;
class AudioClip;
class HealthBarEnemy;
class Player;
class Rigidbody;

class BOSS_3 : public Component, public ICanTakeDamage {
public:
    float health = 100;
    float damagePerHit = 10;
    const AudioClip* attackSound = nullptr;
    const AudioClip* deadSound = nullptr;
    Ref<HealthBarEnemy> HealthBar;
    float speedFly = 3;
    float speedAttack = 0;
    float attackMin = 5;
    float attackMax = 10;
    int DamageToPlayer = 0;
    float rateDamage = 0.2f;
    Vec2 pushPlayer{0, 10};
    bool canBeKillOnHead = false;

    Ref<SceneObject> wanderPoint;
    Ref<SceneObject> backUpPoint;
    bool isAttacking = false;
    bool isBackingUp = false;
    float lastX = 0;
    float currentX = 0;
    bool isDead = false;
    float lastDamageTime = BossTouch::kNoContactYet;

    std::vector<Ref<SceneObject>> PointBackUps() const { return pointBackUps_; }
    /// Every entry must name a point: the boss flies to whichever one it draws.
    void setPointBackUps(std::vector<Ref<SceneObject>> points);

    void Play();
    void EndAttack();

    static void describe(Describe<BOSS_3>& d);
    void start() override;
    void update() override;
    void onTriggerStay(Collider& other) override;
    void TakeDamage(float damage, Vec2 force, SceneObject* instigator) override;

private:
    Routine AttackTimer();
    Ref<SceneObject> RandomPoint() const;
    /// Moves toward `target` by at most `maxStep`; true once within 0.1 of it.
    bool FlyToward(Vec2 target, float maxStep);

    std::vector<Ref<SceneObject>> pointBackUps_;
    Ref<Animator> animator_;
    Ref<Rigidbody> rigidBody_;
    Ref<Player> player_;
};

}  // namespace cloudhop
