#pragma once
// Removes short-lived objects (effects, texts) a fixed time after they are made.
#include "engine/core/Component.h"

namespace cloudhop {

class AutoDestroy : public Component {
public:
    float destroyAfterTime = 3;

    static void describe(Describe<AutoDestroy>& d);
    void awake() override;
};

}  // namespace cloudhop
