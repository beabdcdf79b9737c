#pragma once
// The contact rule of the bosses that handle touching the player themselves: at most one contact
// per rateDamage seconds counts; a player strictly above a boss that can be stomped bounces off and
// the boss takes a hit; anyone else is bumped away (and hurt, when the boss deals contact damage).
#include <limits>

#include "engine/core/Math.h"

namespace cloudhop {

class Collider;
class Component;

class BossTouch {
public:
    /// A boss's last contact time before any contact: the first one always counts.
    static constexpr float kNoContactYet = std::numeric_limits<float>::lowest();

    /// The boss's own settings for the rule.
    struct Rule {
        int DamageToPlayer = 0;
        float rateDamage = 0.2f;
        Vec2 pushPlayer{0, 10};
        bool canBeKillOnHead = false;
        float damagePerHit = 10;
    };

    /// One physics step of `other` staying in the trigger volume of `boss`; `lastDamageTime` is the
    /// boss's game time of the last contact that counted.
    static void Touch(Component& boss, Collider& other, const Rule& rule, float& lastDamageTime);
};

}  // namespace cloudhop
