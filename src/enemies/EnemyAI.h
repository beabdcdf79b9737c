#pragma once
// The walking monster: falls under its own gravity, walks through the level with a Controller2D,
// turns at walls and (unless told not to) at platform edges, may shoot at a player straight ahead,
// and is hurt through ICanTakeDamage. Killing it pays points and may leave an item. Variants
// override the hit, the death and the respawn reset. It returns to its starting state, alive, when
// the player respawns at its checkpoint.
#include <string>

#include "enemies/HealthType.h"
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "flow/IPlayerRespawnListener.h"
#include "movement/ICanTakeDamage.h"

namespace cloudhop {

class AudioClip;
class Controller2D;
class Template;

class EnemyAI : public Component, public ICanTakeDamage, public IPlayerRespawnListener {
public:
    /// How long a hit knocks an enemy back (and holds it still) before it walks on or dies.
    static constexpr float kPushSeconds = 0.35f;

    float gravity = 35;
    /// Kept for the level data; the knock-back on a hit happens whatever its value.
    bool pushEnemyBack = true;
    const Template* spawnItemWhenDead = nullptr;
    float moveSpeed = 3;
    bool ignoreCheckGroundAhead = false;
    const Template* DestroyEffect = nullptr;
    HealthType healthType = HealthType::HitToKill;
    int maxHitToKill = 1;
    float health = 0;
    int pointToGivePlayer = 0;
    const Template* HurtEffect = nullptr;
    const AudioClip* hurtSound = nullptr;
    float hurtSoundVolume = 0.5f;
    const AudioClip* deadSound = nullptr;
    float deadSoundVolume = 0.5f;
    bool isUseProjectile = false;
    LayerMask shootableLayer;
    /// Origin of the detection ray and of shots, and where the death item appears.
    Ref<SceneObject> PointSpawn;
    float fireRate = 1;
    float detectDistance = 10;

    const Template* projectile() const { return projectile_; }
    /// Content naming a template without a projectile is refused.
    void setProjectile(const Template* t);

    bool isPlaying() const { return isPlaying_; }
    void setIsPlaying(bool v) { isPlaying_ = v; }
    bool isSocking() const { return isSocking_; }
    void setIsSocking(bool v) { isSocking_ = v; }
    bool isDead() const { return isDead_; }
    void setIsDead(bool v) { isDead_ = v; }

    int currentHitLeft = 0;
    float currentHealth = 0;
    float shootTimer = 0;
    Vec2 hitForce;
    Vec3 velocity;
    Vec2 direction{-1, 0};
    Vec2 startPosition;
    Vec2 startScale;
    Ref<Controller2D> controller;

    void TakeDamage(float damage, Vec2 force, SceneObject* instigator) override;
    void OnPlayerRespawnInThisCheckPoint(CheckPoint& checkpoint, Player& player) override;
    void SetForce(float x, float y) { velocity = {x, y, 0}; }
    /// The knock-back: still (or sliding with the hit's force) for `duration`, then on or dead.
    Routine PushBack(float duration);

    static void describe(Describe<EnemyAI>& d);
    void start() override;
    void update() override;
    void lateUpdate() override;

protected:
    virtual void OnHit();
    virtual void Die();
    virtual void OnRespawnReset() {}

    /// Turns the enemy round: the walking direction and the horizontal scale flip.
    void Flip();
    void Shoot();
    /// Every box and circle collider on the object, on or off.
    void SetCollidersEnabled(bool on);

private:
    void LookForPlayer();

    const Template* projectile_ = nullptr;
    bool isPlaying_ = false;
    bool isSocking_ = false;
    bool isDead_ = false;
};

}  // namespace cloudhop
