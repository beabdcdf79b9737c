#pragma once
// The finish flag: the player touching it wins the level.
#include "engine/core/Component.h"

namespace cloudhop {

class GameFinishFlag : public Component {
public:
    static void describe(Describe<GameFinishFlag>& d);
    void onTriggerEnter(Collider& other) override;
};

}  // namespace cloudhop
