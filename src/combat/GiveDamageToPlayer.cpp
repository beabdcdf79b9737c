/*
 * Puts each trigger-stay call through a row of gates in onTriggerStay: the zone not yet destroyed,
 * a player who is playing, and the wait since lastDamageTime. An accepted contact is then either a
 * stomp, which bounces the player and hurts the zone's own object, or a hit with knockback that
 * may use the zone up.
 */
#include "combat/GiveDamageToPlayer.h"

#include <cmath>
#include <string>

#include "engine/assets/SpawnCopy.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "movement/ICanTakeDamage.h"
#include "movement/Player.h"

namespace cloudhop {

void GiveDamageToPlayer::describe(Describe<GiveDamageToPlayer>& d) {
    using G = GiveDamageToPlayer;
    d.field("isDestroyWhenHitPlayer", &G::isDestroyWhenHitPlayer)
        .field("DestroyFx", &G::DestroyFx)
        .field("DamageToPlayer", &G::DamageToPlayer)
        .property("rateDamage", &G::rateDamage, &G::setRateDamage)
        .field("pushPlayer", &G::pushPlayer)
        .state("lastDamageTime", &G::lastDamageTime)
        .field("canBeKillOnHead", &G::canBeKillOnHead)
        .field("damageOnHead", &G::damageOnHead);
}

void GiveDamageToPlayer::setRateDamage(float seconds) {
    // Written as a negated test so that NaN is refused as well. Zero passes and leaves no wait
    // between contacts.
    if (!(seconds >= 0)) { throw FieldError("must be 0 or more seconds, got " + std::to_string(seconds)); }
    rateDamage_ = seconds;
}

void GiveDamageToPlayer::onTriggerStay(Collider& other) {
    if (gameObject().isPendingDestroy()) { return; }
    Player* player = other.gameObject().get<Player>();
    if (!player || !player->isPlaying()) { return; }

    const float now = static_cast<float>(world().time().time);
    // With a rate of 0.2 and a last contact at 3.0, a call at 3.1 is refused and one at 3.25
    // accepted.
    if (now < lastDamageTime + rateDamage_) { return; }
    // The wait starts even when this contact ends up doing nothing.
    lastDamageTime = now;

    const Vec3 zone = transform().position();
    const Vec3 at = player->transform().position();
    // Compares the two origins, and equal height is not a stomp. Standing before the zero-damage
    // exit, it lets a zone that deals no damage still be stomped.
    if (canBeKillOnHead && at.y > zone.y) {
        player->SetForce(pushPlayer);
        if (auto* self = gameObject().getInterface<ICanTakeDamage>()) {
            self->TakeDamage(damageOnHead, Vec2{0, 0}, &gameObject());
        }
        return;
    }

    if (DamageToPlayer == 0) { return; }

    // Away from the zone sideways, against the current vertical motion (sign of 0 is +1).
    const Vec3 v = player->velocity;
    const float dx = at.x - zone.x;
    // The clamps give a slow player a real shove and cap a fast one. With dx -2 and velocity (4,
    // -20) the force is (-10, 15); a player at rest with dx 0 gets (10, -5).
    player->SetForce({Mathf::Sign(dx) * Mathf::Clamp(std::fabs(v.x), 10.f, 15.f),
                      -Mathf::Sign(v.y) * Mathf::Clamp(std::fabs(v.y), 5.f, 15.f)});
    player->TakeDamage(static_cast<float>(DamageToPlayer), Vec2{0, 0}, &gameObject());

    if (isDestroyWhenHitPlayer) {
        spawnCopy(world(), DestroyFx, zone, 0);
        world().destroy(gameObject());
    }
}

CLOUDHOP_COMPONENT(GiveDamageToPlayer)

}  // namespace cloudhop
