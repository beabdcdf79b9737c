#pragma once
// The plain walker of the levels: an EnemyAI that sets its animator's hit and death triggers and
// whose dead body hops and falls through the ground out of the level.
#include <string>

#include "enemies/EnemyAI.h"

namespace cloudhop {

class Animator;

class MonsterSimpleAI : public EnemyAI {
public:
    /// A trigger name of "n/a" sets nothing.
    static constexpr const char* kNoTrigger = "n/a";

    Ref<Animator> animator;
    std::string hitEventName = kNoTrigger;
    std::string deadEventName = kNoTrigger;

    static void describe(Describe<MonsterSimpleAI>& d);

protected:
    void OnHit() override;
    void Die() override;
    void OnRespawnReset() override;
};

}  // namespace cloudhop
