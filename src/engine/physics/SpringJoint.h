#pragma once
// A spring pulling the object's body towards a world anchor (or another body). It acts only on a
// dynamic Rigidbody of the same object. A frequency of 0 makes it a rigid rod.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace cloudhop {

class Rigidbody;

class SpringJoint : public Component {
public:
    Vec2 anchor;           ///< point on this object, in its local space
    Vec2 connectedAnchor;  ///< world point when no body is connected; else a point in that body's local space
    Ref<Rigidbody> connectedBody;
    float distance = 0;  ///< rest length; autoConfigure takes it from the placement when enabled
    bool autoConfigureDistance = true;
    float frequency = 1;  ///< Hz
    float dampingRatio = 0;

    void* physicsJoint = nullptr;  // owned by Physics
    static void describe(Describe<SpringJoint>& d);
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
};

}  // namespace cloudhop
