#pragma once
// A trigger volume that hurts and knocks back the player standing in it, at most once per
// rateDamage seconds; optionally defeated from above (the player bounces off and the zone's own
// object is hurt) and optionally spent after its first hit.
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace cloudhop {

class Template;

class GiveDamageToPlayer : public Component {
public:
    bool isDestroyWhenHitPlayer = false;
    const Template* DestroyFx = nullptr;
    int DamageToPlayer = 0;
    Vec2 pushPlayer{0, 10};
    bool canBeKillOnHead = false;
    float damageOnHead = 0;
    /// Before any contact: so long ago that the first one is always accepted, however early in
    /// the level it comes.
    static constexpr float kNoContactYet = std::numeric_limits<float>::lowest();
    /// Game time of the last accepted contact, shared by everything inside the zone.
    float lastDamageTime = kNoContactYet;

    float rateDamage() const { return rateDamage_; }
    /// Content with a negative rate is refused: the wait between hits cannot run backwards.
    void setRateDamage(float seconds);

    void onTriggerStay(Collider& other) override;

    static void describe(Describe<GiveDamageToPlayer>& d);

private:
    float rateDamage_ = 0.2f;
};

}  // namespace cloudhop
