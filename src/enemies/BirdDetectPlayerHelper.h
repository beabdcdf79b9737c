#pragma once
// The volume beside a bird: the player entering it starts the bird's chase. Leaving it does not end
// the chase; only the bird's death or a respawn does.
#include "engine/core/Component.h"

namespace cloudhop {

class BirdAI;

class BirdDetectPlayerHelper : public Component {
public:
    Ref<BirdAI> bird;

    static void describe(Describe<BirdDetectPlayerHelper>& d);
    void onTriggerEnter(Collider& other) override;
};

}  // namespace cloudhop
