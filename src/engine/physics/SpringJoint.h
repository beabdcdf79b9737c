#pragma once
// A spring pulling the object's body towards a world anchor (or another body).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace cloudhop {

class Rigidbody;

class SpringJoint : public Component {
public:
    Vec2 connectedAnchor;        ///< world point, when no body is connected
    Ref<Rigidbody> connectedBody;
    float distance = 0;          ///< rest length; autoConfigure takes it from the start placement
    bool autoConfigureDistance = true;
    float frequency = 1;         ///< Hz
    float dampingRatio = 0;

    void* physicsJoint = nullptr;  // owned by Physics
    static void describe(Describe<SpringJoint>& d);
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
};

}  // namespace cloudhop
