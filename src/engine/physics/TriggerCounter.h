#pragma once
// Counts and logs what passes through a trigger volume: a probe for smoke scenes and tests.
#include <string>

#include "engine/core/Component.h"

namespace cloudhop {

class TriggerCounter : public Component {
public:
    int enters = 0;
    int stays = 0;
    std::string lastEntered;

    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    static void describe(Describe<TriggerCounter>& d);
};

}  // namespace cloudhop
