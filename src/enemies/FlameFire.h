#pragma once
// A flame jet: every fireRate seconds it sets its animator's "fire" trigger and burns; a player in
// the flame is hurt once per burn. The flame's animation calls Stopped when the burning ends.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace cloudhop {

class Animator;

class FlameFire : public Component {
public:
    float fireRate = 3;
    float damageToPlayer = 50;

    bool isFiring() const { return isFiring_; }
    void Fire();
    void Stopped();

    static void describe(Describe<FlameFire>& d);
    void start() override;
    void onTriggerStay(Collider& other) override;

private:
    Routine FireLoop(float seconds);

    Ref<Animator> animator_;
    bool isFiring_ = false;
};

}  // namespace cloudhop
