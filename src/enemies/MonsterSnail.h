#pragma once
// A walker that hides in its shell when one hit is left: it stops for timeBackToAlive seconds,
// shakes for the last of them and comes out needing every hit again; a hit while hidden kills it.
#include "enemies/EnemyAI.h"

namespace cloudhop {

class Animator;

class MonsterSnail : public EnemyAI {
public:
    Ref<Animator> anim;
    float timeBackToAlive = 3;

    static void describe(Describe<MonsterSnail>& d);
    void start() override;

protected:
    void OnHit() override;
    void Die() override;
    void OnRespawnReset() override;

private:
    Routine BackToAlive(float seconds);
};

}  // namespace cloudhop
