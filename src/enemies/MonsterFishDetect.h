#pragma once
// The volume that sets off an ambush fish: the player entering it makes the fish attack, and the
// volume is gone for the rest of the level.
#include "engine/core/Component.h"

namespace cloudhop {

class MonsterFish;

class MonsterFishDetect : public Component {
public:
    Ref<MonsterFish> monster;

    static void describe(Describe<MonsterFishDetect>& d);
    void onTriggerEnter(Collider& other) override;
};

}  // namespace cloudhop
