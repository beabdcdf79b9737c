/*
 * Drives a walking enemy from two per-frame steps and a hit sequence. update decides when to turn
 * and shoot; lateUpdate turns direction and gravity into velocity and moves the body. TakeDamage
 * settles whether a hit kills, then OnHit starts PushBack, which ends by resuming the walk or
 * calling Die. They share isPlaying_: while it is off, update makes no decisions and lateUpdate
 * leaves the horizontal velocity alone, so a knock-back can carry the body.
 */
#include "enemies/EnemyAI.h"

#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "combat/Projectile.h"
#include "combat/TemplateCheck.h"
#include "engine/assets/SpawnCopy.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "movement/Controller2D.h"
#include "movement/Player.h"
#include "objects/Block.h"

namespace cloudhop {

void EnemyAI::describe(Describe<EnemyAI>& d) {
    using E = EnemyAI;
    d.field("gravity", &E::gravity)
        .field("pushEnemyBack", &E::pushEnemyBack)
        .field("spawnItemWhenDead", &E::spawnItemWhenDead)
        .field("moveSpeed", &E::moveSpeed)
        .field("ignoreCheckGroundAhead", &E::ignoreCheckGroundAhead)
        .field("DestroyEffect", &E::DestroyEffect)
        .field("healthType", &E::healthType)
        .field("maxHitToKill", &E::maxHitToKill)
        .state("currentHitLeft", &E::currentHitLeft)
        .field("health", &E::health)
        .field("pointToGivePlayer", &E::pointToGivePlayer)
        .field("HurtEffect", &E::HurtEffect)
        .field("hurtSound", &E::hurtSound)
        .field("hurtSoundVolume", &E::hurtSoundVolume)
        .field("deadSound", &E::deadSound)
        .field("deadSoundVolume", &E::deadSoundVolume)
        .field("isUseProjectile", &E::isUseProjectile)
        .field("shootableLayer", &E::shootableLayer)
        .field("PointSpawn", &E::PointSpawn)
        .property("projectile", &E::projectile, &E::setProjectile)
        .field("fireRate", &E::fireRate)
        .field("detectDistance", &E::detectDistance)
        .state("controller", &E::controller)
        .state("hitForce", &E::hitForce)
        .state("currentHealth", &E::currentHealth)
        .state("shootTimer", &E::shootTimer)
        .stateProperty("isPlaying", &E::isPlaying)
        .stateProperty("isSocking", &E::isSocking)
        .stateProperty("isDead", &E::isDead)
        .state("velocity", &E::velocity)
        .state("direction", &E::direction)
        .state("startPosition", &E::startPosition)
        .state("startScale", &E::startScale);
}

void EnemyAI::setProjectile(const Template* t) {
    requireTemplateCarries(t, "Projectile", world().services().assets);
    projectile_ = t;
}

void EnemyAI::start() {
    controller = get<Controller2D>();
    direction = {-1, 0};
    startPosition = transform().position().xy();
    const Vec3 scale = transform().localScale();
    startScale = {scale.x, scale.y};
    // The first shot has to wait a full fireRate too.
    shootTimer = fireRate;
    currentHealth = health;
    currentHitLeft = maxHitToKill;
    isPlaying_ = true;
    isSocking_ = false;

    // Content that cannot work as placed says so once; the enemy still walks and can be killed.
    const std::string who = "'" + gameObject().path() + "'";
    if (!controller) { logLine(typeName() + " on " + who + " has no Controller2D: it moves through everything"); }
    if (!PointSpawn && (isUseProjectile || spawnItemWhenDead)) {
        logLine(typeName() + " on " + who + " has no PointSpawn: it neither shoots nor leaves an item");
    }
}

void EnemyAI::update() {
    GameManager* gm = GameManager::Instance;
    if (gm && gm->State == GameState::Finish) { setEnabled(false); }
    if (!isPlaying_ || isSocking_) { return; }

    // Runs down only while the enemy is active, so the time spent in a knock-back does not count
    // towards the next shot.
    shootTimer -= world().time().deltaTime;

    if (const Controller2D* c = controller.get()) {
        const CollisionInfo& hit = c->collisions;
        // A wall counts only on the side the enemy is heading for: walking left with a contact on
        // the right does not turn it back. A missing floor ahead counts only while it stands on
        // something, or it would keep turning in mid-air.
        if ((direction.x > 0 && hit.right) || (direction.x < 0 && hit.left) ||
            (!ignoreCheckGroundAhead && !hit.groundAhead && hit.below)) {
            Flip();
        }
    }

    if (isUseProjectile) { LookForPlayer(); }
}

void EnemyAI::Flip() {
    direction = direction * -1.f;
    const Vec3 s = transform().localScale();
    transform().setLocalScale({-s.x, s.y, s.z});
}

void EnemyAI::LookForPlayer() {
    Physics* physics = world().services().physics;
    if (!physics) { return; }
    // Without a PointSpawn the ray starts at the enemy itself, though Shoot then creates nothing.
    const SceneObject* from = PointSpawn ? PointSpawn.get() : &gameObject();
    const RaycastHit hit =
        physics->raycast(from->transform().position().xy(), direction, detectDistance, shootableLayer);
    // The ray reports one hit, so something else on shootableLayer standing in front of the player
    // holds back the shot.
    if (hit && hit.collider->gameObject().get<Player>()) { Shoot(); }
}

void EnemyAI::Shoot() {
    // Called on every frame that sees the player; the timer spaces the shots. With fireRate 1, at
    // least one second of active time passes between two.
    if (shootTimer > 0) { return; }
    shootTimer = fireRate;
    SceneObject* point = PointSpawn.get();
    if (!point) { return; }
    SceneObject* shot = spawnCopy(world(), projectile_, point->transform().position(), 0);
    if (!shot) { return; }
    if (auto* p = shot->get<Projectile>()) { p->Initialize(&gameObject(), direction, Vec2{0, 0}); }
}

void EnemyAI::lateUpdate() {
    const float dt = world().time().deltaTime;
    // Walking overwrites the horizontal speed each frame, so a force set from outside keeps its x
    // part only while isPlaying_ is off or isSocking_ is on.
    if (isPlaying_ && !isSocking_) { velocity.x = direction.x * moveSpeed; }
    velocity.y -= gravity * dt;
    Controller2D* c = controller.get();
    if (!c) {
        transform().translate(velocity * dt);
        return;
    }
    c->Move(velocity * dt, false);
    // Standing on the floor or hitting a ceiling ends the vertical speed. Otherwise gravity would
    // pile up on the ground, at 35 adding 0.7 downwards for every 0.02 seconds.
    if (c->collisions.above || c->collisions.below) { velocity.y = 0; }
    // A dead body that has fallen out of the level is done with: nothing left to move or cast rays
    // for until its checkpoint brings it back.
    const BoxCollider* box = c->boxcollider.get();
    const float top = box ? box->bounds().max().y : transform().position().y;
    if (isDead_ && LevelManager::Instance && LevelManager::Instance->IsBelowLevel(top)) {
        gameObject().setActive(false);
    }
}

// Death is only flagged here; Die follows when the push ends. Hits arriving in between are dropped
// at the first line, so they neither restart the push nor pay points again.
void EnemyAI::TakeDamage(float damage, Vec2 force, SceneObject* instigator) {
    if (isDead_) { return; }
    hitForce = force;
    if (instigator) { spawnCopy(world(), HurtEffect, instigator->transform().position(), 0); }

    // HitToKill ignores the damage amount: maxHitToKill 3 takes three hits of any strength. The
    // other branch subtracts the damage from currentHealth and kills at zero or below.
    if (healthType == HealthType::HitToKill) {
        currentHitLeft -= 1;
        if (currentHitLeft <= 0) { isDead_ = true; }
    } else {
        currentHealth -= damage;
        if (currentHealth <= 0) { isDead_ = true; }
    }
    // A block bumped from below always kills, whatever is left.
    if (instigator && instigator->get<Block>()) { isDead_ = true; }

    OnHit();
}

void EnemyAI::OnHit() {
    SoundManager::PlaySfx(hurtSound, hurtSoundVolume);
    spawnCopy(world(), HurtEffect, transform().position(), transform().rotation());
    // A new hit replaces a push still running; otherwise the older one would end first and cut the
    // new push short.
    stopAllRoutines();
    startRoutine(PushBack(kPushSeconds));
}

Routine EnemyAI::PushBack(float duration) {
    isPlaying_ = false;
    // The push goes the way the player faces, not away from whatever hit.
    float facing = 1;
    if (GameManager* gm = GameManager::Instance) {
        // The scale is used as a factor, size included: hitForce {5, 2} with a player scale of -1
        // gives {-5, 2}.
        if (Player* p = gm->GetPlayer()) { facing = p->transform().localScale().x; }
    }
    velocity = {hitForce.x * facing, hitForce.y, 0};
    co_await wait(duration);
    // Clears what is left of the push before the enemy walks on or dies.
    velocity = {};
    if (isDead_) {
        Die();
    } else {
        isPlaying_ = true;
    }
}

void EnemyAI::Die() {
    isPlaying_ = false;
    stopAllRoutines();
    SoundManager::PlaySfx(deadSound, deadSoundVolume);
    GameManager* gm = GameManager::Instance;
    // An enemy worth 0 points shows no floating text.
    if (pointToGivePlayer != 0 && gm) {
        gm->AddPoint(pointToGivePlayer);
        gm->ShowFloatingText("+" + std::to_string(pointToGivePlayer), transform().position().xy(),
                             Color::bytes(255, 235, 4));
    }
    spawnCopy(world(), DestroyEffect, transform().position(), transform().rotation());
    if (const SceneObject* point = PointSpawn.get()) {
        spawnCopy(world(), spawnItemWhenDead, point->transform().position(), point->transform().rotation());
    }
    // Stays off until the checkpoint respawn turns the colliders back on.
    SetCollidersEnabled(false);
}

void EnemyAI::SetCollidersEnabled(bool on) {
    for (const auto& c : gameObject().components()) {
        if (dynamic_cast<BoxCollider*>(c.get()) || dynamic_cast<CircleCollider*>(c.get())) { c->setEnabled(on); }
    }
}

void EnemyAI::OnPlayerRespawnInThisCheckPoint(CheckPoint&, Player&) {
    currentHealth = health;
    currentHitLeft = maxHitToKill;
    transform().setPosition({startPosition.x, startPosition.y, 0});
    transform().setLocalScale({startScale.x, startScale.y, 0});
    direction = {-1, 0};
    velocity = {};
    isDead_ = false;
    isPlaying_ = true;
    isSocking_ = false;
    gameObject().setActive(true);
    SetCollidersEnabled(true);
    // Comes last, so a variant's reset works on the restored state and can change it.
    OnRespawnReset();
}

CLOUDHOP_COMPONENT(EnemyAI)

}  // namespace cloudhop
