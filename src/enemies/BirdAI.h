#pragma once
// A flying enemy: it patrols like any walker until its detection volume sees the player, then flies
// straight at the player (through walls) and hovers once close. Killed, it hops and drops through
// the floor; after a respawn it floats on patrol again.
#include <string>

#include "enemies/EnemyAI.h"

namespace cloudhop {

class Animator;

class BirdAI : public EnemyAI {
public:
    bool chasePlayer = true;
    float chaseSpeed = 3;
    float offsetPlayerY = 0.5f;
    float finishDistance = 0.5f;
    Ref<Animator> animator;
    /// "n/a" sets no trigger.
    std::string hitEventName = "n/a";
    std::string deadEventName = "n/a";

    bool isChasing() const { return isChasing_; }
    void setIsChasing(bool v) { isChasing_ = v; }
    float faceSign() const { return faceSign_; }

    static void describe(Describe<BirdAI>& d);
    void lateUpdate() override;

protected:
    void OnHit() override;
    void Die() override;
    void OnRespawnReset() override;

private:
    void Chase();
    void SetTrigger(const std::string& name);

    bool isChasing_ = false;
    float faceSign_ = 1;
};

}  // namespace cloudhop
