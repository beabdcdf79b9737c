#include "enemies/BossTouch.h"

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "movement/ICanTakeDamage.h"
#include "movement/Player.h"

namespace cloudhop {

void BossTouch::Touch(Component& boss, Collider& other, const Rule& rule, float& lastDamageTime) {
    Player* player = other.gameObject().get<Player>();
    if (!player || !player->isPlaying()) { return; }

    const float now = static_cast<float>(boss.world().time().time);
    if (now < lastDamageTime + rule.rateDamage) { return; }
    lastDamageTime = now;

    SceneObject& self = boss.gameObject();
    const Vec3 at = player->transform().position();
    const Vec3 bossAt = boss.transform().position();
    if (rule.canBeKillOnHead && at.y > bossAt.y) {
        // Bounced back the way the boss faces (it faces left at a positive scale).
        const float x = boss.transform().localScale().x > 0 ? -rule.pushPlayer.x : rule.pushPlayer.x;
        player->SetForce({x, rule.pushPlayer.y});
        if (auto* hurt = self.getInterface<ICanTakeDamage>()) { hurt->TakeDamage(rule.damagePerHit, {0, 0}, &self); }
        return;
    }

    // Away sideways, against the vertical motion; unlike a damage zone, a harmless boss still pushes.
    const Vec3 v = player->velocity;
    player->SetForce({Mathf::Sign(at.x - bossAt.x) * Mathf::Clamp(std::fabs(v.x), 10.f, 15.f),
                      -Mathf::Sign(v.y) * Mathf::Clamp(std::fabs(v.y), 5.f, 15.f)});
    if (rule.DamageToPlayer != 0) { player->TakeDamage(static_cast<float>(rule.DamageToPlayer), {0, 0}, &self); }
}

}  // namespace cloudhop
