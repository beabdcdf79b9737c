#pragma once
// Shuts the player in with a boss: once the player enters its volume, TheGate slides 0.1 units a
// frame to this object's position and stays there; nothing opens it again.
#include "engine/core/Component.h"

namespace cloudhop {

class CloseGateBoss : public Component {
public:
    Ref<SceneObject> TheGate;

    bool isClosing = false;

    static void describe(Describe<CloseGateBoss>& d);
    void update() override;
    void onTriggerEnter(Collider& other) override;
};

}  // namespace cloudhop
