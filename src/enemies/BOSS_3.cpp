/*
 * Flies a boss by setting its position directly, with update picking one mode per frame: diving
 * while isAttacking, retreating while isBackingUp, otherwise wandering. Play starts the first
 * AttackTimer, which switches the dive on; reaching the player or taking a hit calls EndAttack,
 * which draws a retreat point, and arriving there starts the next timer. The back-up points must
 * be set before start, which detaches them and draws the first wander target. After death update
 * stops, leaving the body to physics.
 */
#include "enemies/BOSS_3.h"

#include <string>

#include "audio/SoundManager.h"
#include "enemies/BossHealth.h"
#include "enemies/BossTouch.h"
#include "enemies/HealthBarEnemy.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "movement/Player.h"

namespace cloudhop {

namespace {
constexpr float kCloseEnough = 0.1f;
}  // namespace

void BOSS_3::describe(Describe<BOSS_3>& d) {
    using B = BOSS_3;
    d.field("health", &B::health)
        .field("damagePerHit", &B::damagePerHit)
        .field("attackSound", &B::attackSound)
        .field("deadSound", &B::deadSound)
        .field("HealthBar", &B::HealthBar)
        .field("speedFly", &B::speedFly)
        .field("speedAttack", &B::speedAttack)
        .field("attackMin", &B::attackMin)
        .field("attackMax", &B::attackMax)
        .property("PointBackUps", &B::PointBackUps, &B::setPointBackUps)
        .required()
        .field("DamageToPlayer", &B::DamageToPlayer)
        .field("rateDamage", &B::rateDamage)
        .field("pushPlayer", &B::pushPlayer)
        .field("canBeKillOnHead", &B::canBeKillOnHead)
        .state("animator", &B::animator_)
        .state("rigidBody", &B::rigidBody_)
        .state("player", &B::player_)
        .state("wanderPoint", &B::wanderPoint)
        .state("backUpPoint", &B::backUpPoint)
        .state("isAttacking", &B::isAttacking)
        .state("isBackingUp", &B::isBackingUp)
        .state("lastX", &B::lastX)
        .state("currentX", &B::currentX)
        .state("isDead", &B::isDead)
        .state("lastDamageTime", &B::lastDamageTime)
        .requiresComponent("Rigidbody", "rigidBody")
        .op("Play", &B::Play)
        .op("EndAttack", &B::EndAttack);
}

void BOSS_3::setPointBackUps(std::vector<Ref<SceneObject>> points) {
    // The whole list is checked before it is stored, so a refused list leaves the previous points
    // in place. The item number in the message counts from 0.
    for (size_t i = 0; i < points.size(); ++i) {
        if (!points[i]) {
            throw FieldError("item " + std::to_string(i) + " is empty: every back-up point must name an object");
        }
    }
    pointBackUps_ = std::move(points);
}

Ref<SceneObject> BOSS_3::RandomPoint() const {
    // With no points the result is an empty reference: update then skips wandering and treats a
    // retreat as finished at once.
    if (pointBackUps_.empty()) { return {}; }
    return pointBackUps_[static_cast<size_t>(Random::range(0, static_cast<int>(pointBackUps_.size())))];
}

void BOSS_3::start() {
    player_ = Ref<Player>(world().findObjectOfType<Player>());
    if (!player_) { logLine("BOSS_3 on '" + gameObject().path() + "' found no Player in the scene: it never dives"); }
    // Points drawn as the boss's own children would fly along with it: they stay where they were put.
    for (const auto& p : pointBackUps_) {
        SceneObject* point = p.get();
        // The climb goes through all ancestors, so a point nested deeper under the boss is found
        // as well as a direct child.
        for (Transform* up = point ? point->transform().parent() : nullptr; up; up = up->parent()) {
            if (up == &transform()) {
                point->transform().setParent(nullptr, true);
                break;
            }
        }
    }
    wanderPoint = RandomPoint();
    rigidBody_ = get<Rigidbody>();
    animator_ = get<Animator>();
    BossHealth::FillBar(HealthBar.get(), health);
    // Starting both values at the current x keeps the first update from taking the distance from 0
    // for a movement.
    lastX = currentX = transform().position().x;
}

void BOSS_3::Play() { startRoutine(AttackTimer()); }

Routine BOSS_3::AttackTimer() {
    co_await wait(Random::range(attackMin, attackMax));
    // The timer does not ask what the boss is doing. If it ends during a retreat the dive takes
    // over, because update tests isAttacking first.
    isAttacking = true;
    SoundManager::PlaySfx(attackSound);
}

// Also reachable by name from outside. The wander target is kept, so after the retreat the boss
// carries on toward the same point.
void BOSS_3::EndAttack() {
    isAttacking = false;
    isBackingUp = true;
    backUpPoint = RandomPoint();
}

bool BOSS_3::FlyToward(Vec2 target, float maxStep) {
    // The distance is measured after the move: from 0.15 away a step of 0.06 leaves 0.09, which
    // counts as arrived. The position's z is forced to 0 on the way.
    const Vec2 at = Mathf::MoveTowards(transform().position().xy(), target, maxStep);
    transform().setPosition({at.x, at.y, 0});
    return Vec2::distance(at, target) < kCloseEnough;
}

void BOSS_3::update() {
    if (isDead) { return; }
    const float dt = world().time().deltaTime;
    if (isAttacking) {
        // Without a player there is nothing to dive at: the dive ends where it began.
        const Player* player = player_.get();
        // The null test must come first, as the call after it reads the player's position.
        if (!player || FlyToward(player->transform().position().xy(), speedAttack * dt)) { EndAttack(); }
    } else if (isBackingUp) {
        const SceneObject* point = backUpPoint.get();
        // With speedFly 3 and a frame of 0.02 s a retreat covers 0.12 per frame and wandering
        // 0.03.
        if (!point || FlyToward(point->transform().position().xy(), 2 * speedFly * dt)) {
            isBackingUp = false;
            startRoutine(AttackTimer());
        }
    } else if (const SceneObject* point = wanderPoint.get()) {
        if (FlyToward(point->transform().position().xy(), 0.5f * speedFly * dt)) { wanderPoint = RandomPoint(); }
    }

    currentX = transform().position().x;
    // Facing follows the movement just made: scale x is 1 when going left and -1 when going right,
    // and a purely vertical move keeps the last facing. The scale is overwritten in full, so a
    // size set in the scene is lost at the first sideways move.
    if (currentX < lastX) {
        transform().setLocalScale({1, 1, 1});
    } else if (currentX > lastX) {
        transform().setLocalScale({-1, 1, 1});
    }
    lastX = currentX;
}

void BOSS_3::onTriggerStay(Collider& other) {
    BossTouch::Touch(*this, other, {DamageToPlayer, rateDamage, pushPlayer, canBeKillOnHead, damagePerHit},
                     lastDamageTime);
}

void BOSS_3::TakeDamage(float, Vec2, SceneObject*) {
    if (isDead) { return; }
    if (BossHealth::TakeHit(health, damagePerHit, isDead, HealthBar.get())) {
        if (Animator* anim = animator_.get()) { anim->setTrigger("Dead"); }
        BossHealth::Fall(gameObject(), deadSound, HealthBar.get());
        // It jumps and falls out of the arena.
        if (Rigidbody* body = rigidBody_.get()) {
            // Kinematic goes off first, since a kinematic body is not driven by forces.
            body->setKinematic(false);
            body->addForce({0, 200});
        }
        BossHealth::WinLevel();
    }
    // Every hit on a living boss ends here, even one taken while wandering, and the arrival that
    // follows starts a timer whether or not Play has run. After the killing hit this only changes
    // flags, as update already returns on isDead.
    EndAttack();
}

CLOUDHOP_COMPONENT(BOSS_3)

}  // namespace cloudhop
