#pragma once
// The first world's boss: once its fight starts it walks toward a player it sees level with it,
// strikes a player inside its attack zone (the hit lands delayHit later, only if the player is still
// there) and then stands still for 1 to 3 seconds. Touching it is the stomp-or-bump rule; every hit
// costs damagePerHit, and its death wins the level.
#include <vector>

#include "enemies/BossTouch.h"
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "movement/ICanTakeDamage.h"

namespace cloudhop {

class Animator;
class AudioClip;
class HealthBarEnemy;
class Player;
class Rigidbody;

class BOSS_1 : public Component, public ICanTakeDamage {
public:
    float speed = 1;
    float health = 100;
    float damagePerHit = 10;
    /// Kept for the level data; the strike's own animation carries its sound.
    const AudioClip* attackSound = nullptr;
    const AudioClip* deadSound = nullptr;
    Ref<HealthBarEnemy> HealthBar;
    float distanceDetectPlayer = 10;
    LayerMask playerLayer;
    Ref<SceneObject> centerPoint;
    /// Kept for the level data; the attack zone's radius decides.
    float rangeAttack = 0.77f;
    float attackZone = 2;
    float givePlayerDamage = 30;
    float delayHit = 0.1f;
    /// Kept for the level data; the pause after a strike decides.
    float coolDown = 2;
    int DamageToPlayer = 0;
    float rateDamage = 0.2f;
    Vec2 pushPlayer{0, 10};
    bool canBeKillOnHead = false;

    float lastDamageTime = BossTouch::kNoContactYet;
    bool lastRayHit = false;
    bool isFighting = false;
    float startScaleX = 1;
    bool isDead = false;

    void Play();

    static void describe(Describe<BOSS_1>& d);
    void start() override;
    void update() override;
    void onTriggerStay(Collider& other) override;
    void TakeDamage(float damage, Vec2 force, SceneObject* instigator) override;

private:
    Routine AttackRoutine();
    Routine PauseRoutine(float min, float max);
    bool PlayerInZone();
    bool SeesPlayer(float direction) const;

    Ref<Rigidbody> rigidBody_;
    Ref<Animator> animator_;
    Ref<Player> player_;
    std::vector<Collider*> inZone_;  // reused by every zone check
};

}  // namespace cloudhop
