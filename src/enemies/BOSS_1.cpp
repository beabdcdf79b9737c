/*
 * Runs a boss frame by frame around the isFighting flag: Play sets it, update walks only while it
 * is set, and a strike starts one routine that lands the hit and another that clears the flag for
 * a random pause. start has to find the Player, because update does nothing without one. Hits go
 * through the BossHealth helpers, and once isDead is set both update and TakeDamage return at
 * once.
 */
#include "enemies/BOSS_1.h"

#include <cmath>

#include "enemies/BossHealth.h"
#include "enemies/BossTouch.h"
#include "enemies/HealthBarEnemy.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "movement/Player.h"

namespace cloudhop {

void BOSS_1::describe(Describe<BOSS_1>& d) {
    using B = BOSS_1;
    d.field("speed", &B::speed)
        .field("health", &B::health)
        .field("damagePerHit", &B::damagePerHit)
        .field("attackSound", &B::attackSound)
        .field("deadSound", &B::deadSound)
        .field("HealthBar", &B::HealthBar)
        .field("distanceDetectPlayer", &B::distanceDetectPlayer)
        .field("playerLayer", &B::playerLayer)
        .field("centerPoint", &B::centerPoint)
        .required()
        .field("rangeAttack", &B::rangeAttack)
        .field("attackZone", &B::attackZone)
        .field("givePlayerDamage", &B::givePlayerDamage)
        .field("delayHit", &B::delayHit)
        .field("coolDown", &B::coolDown)
        .field("DamageToPlayer", &B::DamageToPlayer)
        .field("rateDamage", &B::rateDamage)
        .field("pushPlayer", &B::pushPlayer)
        .field("canBeKillOnHead", &B::canBeKillOnHead)
        .state("rigidBody", &B::rigidBody_)
        .state("animator", &B::animator_)
        .state("player", &B::player_)
        .state("lastDamageTime", &B::lastDamageTime)
        .state("lastRayHit", &B::lastRayHit)
        .state("isFighting", &B::isFighting)
        .state("startScaleX", &B::startScaleX)
        .state("isDead", &B::isDead)
        .requiresComponent("Animator", "animator")
        .op("Play", &B::Play);
}

void BOSS_1::start() {
    rigidBody_ = get<Rigidbody>();
    animator_ = get<Animator>();
    player_ = Ref<Player>(world().findObjectOfType<Player>());
    if (!player_) { logLine("BOSS_1 on '" + gameObject().path() + "' found no Player in the scene: it stands still"); }
    // The x scale as placed, sign included, is the one used for walking left; walking right uses
    // its negative.
    startScaleX = transform().localScale().x;
    BossHealth::FillBar(HealthBar.get(), health);
}

void BOSS_1::Play() { isFighting = true; }

// Looks along one horizontal ray that starts 0.5 above the boss's position; direction is -1 for
// left and 1 for right. Only playerLayer is tested, so objects on other layers do not block the
// view.
bool BOSS_1::SeesPlayer(float direction) const {
    const Vec3 p = transform().position();
    return static_cast<bool>(
        world().physics().raycast({p.x, p.y + 0.5f}, {direction, 0}, distanceDetectPlayer, playerLayer));
}

// Being on playerLayer is not enough: one of the colliders found must belong to an object with a
// Player component. Without a centerPoint the answer is always false, so the boss never strikes.
bool BOSS_1::PlayerInZone() {
    const SceneObject* centre = centerPoint.get();
    if (!centre) { return false; }
    world().physics().overlapCircleAll(centre->transform().position().xy(), attackZone, playerLayer, inZone_);
    for (Collider* c : inZone_) {
        if (c->gameObject().get<Player>()) { return true; }
    }
    return false;
}

void BOSS_1::update() {
    Player* player = player_.get();
    if (isDead || !player || player->isFinish()) { return; }
    Animator* anim = animator_.get();

    if (isFighting) {
        // Walking is along the boss's own x axis; facing is the sign of its scale.
        const float a = transform().rotation() * kDeg2Rad;
        // The step is split over both axes by the rotation: at 30 degrees a step of 0.02 to the
        // left becomes about (-0.017, -0.01).
        const float step = speed * world().time().deltaTime;
        const Vec3 scale = transform().localScale();
        // Left is tried first and wins if both rays hit. The right ray is cast only after a miss
        // and overwrites lastRayHit, so the flag ends false only when both sides miss.
        lastRayHit = SeesPlayer(-1);
        if (lastRayHit) {
            transform().translate({-step * std::cos(a), -step * std::sin(a), 0});
            transform().setLocalScale({startScaleX, scale.y, scale.z});
        } else if ((lastRayHit = SeesPlayer(1))) {
            transform().setLocalScale({-startScaleX, scale.y, scale.z});
            transform().translate({step * std::cos(a), step * std::sin(a), 0});
        }
    }

    if (PlayerInZone()) {
        // During the pause, or before Play, a player in the zone starts no strike; the boss just
        // stands.
        if (!isFighting) {
            if (anim) { anim->setBool("walk", false); }
            return;
        }
        startRoutine(AttackRoutine());
        // The pause runs independently of the strike, so a delayHit longer than the pause would
        // still land its hit. Clearing isFighting is what stops the following frames from starting
        // another strike while the player stays in the zone.
        startRoutine(PauseRoutine(1, 3));
    }

    // lastRayHit is refreshed only while fighting and can be stale during a pause, so isFighting
    // must be tested with it.
    if (anim) { anim->setBool("walk", isFighting && lastRayHit); }
}

Routine BOSS_1::AttackRoutine() {
    // The animator and the player are each looked up from their Ref when needed, since a raw
    // pointer kept across the wait could outlive its object.
    if (Animator* anim = animator_.get()) { anim->setTrigger("attack"); }
    co_await wait(delayHit);
    // A player who got out of reach during the wind-up is missed.
    Player* player = player_.get();
    if (player && PlayerInZone()) { player->TakeDamage(givePlayerDamage, {0, 3}, &gameObject()); }
}

Routine BOSS_1::PauseRoutine(float min, float max) {
    // This routine does not look at isDead: the flag can come back on after death, and update's
    // own isDead check keeps the boss still.
    isFighting = false;
    co_await wait(Random::range(min, max));
    isFighting = true;
}

void BOSS_1::onTriggerStay(Collider& other) {
    BossTouch::Touch(*this, other, {DamageToPlayer, rateDamage, pushPlayer, canBeKillOnHead, damagePerHit},
                     lastDamageTime);
}

// The amount, force and instigator are ignored; the cost of a hit comes from damagePerHit. The
// killing hit sets the hit trigger as well, before the die trigger.
void BOSS_1::TakeDamage(float, Vec2, SceneObject*) {
    if (isDead) { return; }
    Animator* anim = animator_.get();
    if (anim) { anim->setTrigger("hit"); }
    if (!BossHealth::TakeHit(health, damagePerHit, isDead, HealthBar.get())) { return; }
    if (anim) {
        anim->setTrigger("die");
        anim->setBool("isDead", true);
    }
    BossHealth::Fall(gameObject(), deadSound, HealthBar.get());
    // It dies where it stands.
    if (Rigidbody* body = rigidBody_.get()) { body->setKinematic(true); }
    BossHealth::WinLevel();
}

CLOUDHOP_COMPONENT(BOSS_1)

}  // namespace cloudhop
